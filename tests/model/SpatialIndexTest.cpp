// The grid of boxes behind the editor's searches: whatever the boxes (inside the grid's area,
// reaching out of it, far away at the ends of the 32-bit range, over many buckets, empty), a
// point or rectangle search hands out exactly the objects a walk over every box finds, plus the
// live and the appended ones.
#include "model/SpatialIndex.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using TEntry = TBoxGrid::TEntry;
using TIds = std::vector<uint32_t>;

const TBox kArea = TBox::Span(0, 0, 9999, 4999);

// The reference: every object with a box holding the point (or meeting the rectangle), and every
// live or appended one.
TIds Walk(const std::vector<TEntry>& boxes, const TBoxGrid& g, size_t count,
          bool (*hit)(const TBox&, const TBox&), const TBox& q) {
    TIds out;
    for (const TEntry& e : boxes)
        if (e.Id < count && !g.IsLive(e.Id) && hit(e.Box, q)) out.push_back(e.Id);
    for (uint32_t id = 0; id < count; ++id)
        if (g.IsLive(id)) out.push_back(id);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
bool HoldsPoint(const TBox& b, const TBox& p) {
    return b.Contains(p.X1, p.Y1);
}
bool MeetsRect(const TBox& b, const TBox& r) {
    return b.Meets(r);
}

TEST(BoxGrid, BoxesAreFoundWhereverTheyLie) {
    struct TPt {
        int64_t X, Y;
    };
    struct TCase {
        const char* What;
        TBox Box;
        TPt Hit;  // a point that must find it
        TPt Miss; // one that must not
    } cases[] = {
        {"one bucket", TBox::Span(100, 100, 130, 140), {130, 140}, {131, 140}},
        {"on a bucket edge", TBox::Span(63, 63, 64, 64), {64, 63}, {65, 65}},
        {"a vertical trunk a million long",
         TBox::Span(350, 120, 350, 120 + (1 << 20)),
         {350, 4000},
         {351, 4000}},
        {"the same trunk beyond the area",
         TBox::Span(350, 120, 350, 120 + (1 << 20)),
         {350, 900000},
         {350, 121 + (1 << 20)}},
        {"far left and above",
         TBox::Span(INT32_MIN, INT32_MIN, INT32_MIN + 40, INT32_MIN + 40),
         {INT32_MIN + 40, INT32_MIN},
         {INT32_MIN + 41, INT32_MIN}},
        {"far right and below",
         TBox::Span(INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX),
         {INT32_MAX, INT32_MAX},
         {INT32_MAX - 6, INT32_MAX}},
        {"across the whole area", TBox::Span(-50, -50, 20000, 9000), {5000, 2500}, {20001, 2500}},
        {"half in, half out", TBox::Span(9990, 4990, 10010, 5010), {10005, 4995}, {9989, 4995}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TBoxGrid g;
        g.Build(kArea, 2, {{TBox::Span(5000, 100, 5010, 110), 0}, {c.Box, 1}});
        TIds ids;
        g.At(c.Hit.X, c.Hit.Y, 2, ids);
        EXPECT_EQ(ids, TIds{1});
        g.At(c.Miss.X, c.Miss.Y, 2, ids);
        EXPECT_EQ(ids, TIds{});
        g.In(TBox::Span(c.Hit.X - 1, c.Hit.Y - 1, c.Hit.X + 1, c.Hit.Y + 1), 2, ids);
        EXPECT_EQ(ids, TIds{1});
    }
}

TEST(BoxGrid, PointsBeyondThirtyTwoBitsAreClampedWithoutLosingBoxes) {
    TBoxGrid g;
    // A box reaching the end of the range stands for one that reached beyond it.
    g.Build(kArea, 1, {{TBox::Span(INT32_MAX - 10, 0, int64_t(INT32_MAX) + 100, 10), 0}});
    TIds ids;
    g.At(int64_t(INT32_MAX) + 50, 5, 1, ids);
    EXPECT_EQ(ids, TIds{0});
    g.At(int64_t(INT32_MIN) - 50, 5, 1, ids);
    EXPECT_EQ(ids, TIds{});
}

TEST(BoxGrid, LiveAndAppendedObjectsAreAlwaysHandedOutAndTheirBoxesIgnored) {
    TBoxGrid g;
    g.Build(kArea, 3,
            {{TBox::Span(100, 100, 200, 100), 0},
             {TBox::Span(100, 100, 100, 300), 1},
             {TBox::Span(150, 90, 150, 110), 2}});
    TIds ids;
    g.At(100, 100, 3, ids);
    EXPECT_EQ(ids, (TIds{0, 1}));
    ASSERT_TRUE(g.MarkLive(2));
    ASSERT_TRUE(g.MarkLive(2));
    EXPECT_EQ(g.LiveCount(), 1u);
    g.At(7000, 4000, 3, ids);
    EXPECT_EQ(ids, TIds{2});
    g.At(150, 100, 3, ids); // object 2's own box no longer counts; it is handed out as live
    EXPECT_EQ(ids, (TIds{0, 2}));
    // Two objects appended after the build, and a list that is one shorter than that.
    g.At(7000, 4000, 5, ids);
    EXPECT_EQ(ids, (TIds{2, 3, 4}));
    g.In(TBox::Span(0, 0, 9999, 4999), 2, ids);
    EXPECT_EQ(ids, (TIds{0, 1}));
}

TEST(BoxGrid, TheLiveSetIsBounded) {
    TBoxGrid g;
    g.Build(kArea, TBoxGrid::MaxLive + 1, {});
    for (uint32_t id = 0; id < TBoxGrid::MaxLive; ++id)
        ASSERT_TRUE(g.MarkLive(id));
    EXPECT_FALSE(g.MarkLive(uint32_t(TBoxGrid::MaxLive)));
    EXPECT_FALSE(g.IsLive(uint32_t(TBoxGrid::MaxLive)));
    EXPECT_TRUE(g.MarkLive(0)); // already live
}

// Random boxes of every shape, half of them in the area and half anywhere: every search equals
// the walk, for points and rectangles in, around and far outside the area.
TEST(BoxGrid, RandomBoxesSearchLikeAWalkOverAllOfThem) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto in = [&](int64_t lo, int64_t hi) {
            return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
        };
        auto coord = [&](int64_t areaEnd) {
            switch (in(0, 3)) {
            case 0:
                return in(INT32_MIN, INT32_MAX);
            case 1:
                return in(-300, areaEnd + 300);
            default:
                return in(0, areaEnd);
            }
        };
        std::vector<TEntry> boxes;
        const size_t count = 400;
        for (int i = 0; i < 1500; ++i) {
            const int64_t x = coord(9999), y = coord(4999);
            int64_t w = in(0, 3) == 0 ? in(0, 3000) : in(0, 80);
            int64_t h = in(0, 3) == 0 ? in(0, 3000) : in(0, 80);
            if (in(0, 9) == 0) w = -1; // an empty box
            TBox b = TBox::Span(x, y, x + std::max<int64_t>(w, 0), y + h);
            if (w < 0) b.X2 = b.X1 - 1;
            boxes.push_back({b, uint32_t(in(0, int64_t(count) - 1))});
        }
        TBoxGrid g;
        g.Build(kArea, count, boxes);
        for (int k = 0; k < 40; ++k)
            ASSERT_TRUE(g.MarkLive(uint32_t(in(0, int64_t(count) - 1))));
        const size_t now = count + 3;
        TIds ids;
        for (int q = 0; q < 3000; ++q) {
            // Points on box corners and edges find boxes too.
            const TEntry& e = boxes[size_t(in(0, int64_t(boxes.size()) - 1))];
            const int64_t x = q % 2 ? coord(9999) : (in(0, 1) ? e.Box.X1 : e.Box.X2);
            const int64_t y = q % 2 ? coord(4999) : (in(0, 1) ? e.Box.Y1 : e.Box.Y2);
            g.At(x, y, now, ids);
            const TBox p = TBox::Span(x, y, x, y);
            ASSERT_EQ(ids, Walk(boxes, g, now, HoldsPoint, p)) << x << "," << y;
            const TBox r = TBox::Span(x, y, x + in(-500, 500), y + in(-500, 500));
            g.In(r, now, ids);
            ASSERT_EQ(ids, Walk(boxes, g, now, MeetsRect, r))
                << r.X1 << "," << r.Y1 << " - " << r.X2 << "," << r.Y2;
        }
    }
}

} // namespace
