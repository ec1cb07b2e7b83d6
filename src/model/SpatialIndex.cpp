#include "model/SpatialIndex.h"

#include <algorithm>

namespace {
// The bucket of a coordinate relative to the area's start; an arithmetic shift rounds down, so
// points left of or above the area get negative buckets.
int64_t CellOf(int64_t v, int32_t origin) {
    return (v - origin) >> TBoxGrid::CellShift;
}

// Puts ids below `count` in ascending order, each once. Many ids (a search over most of the
// plane) are put in order by marking them, few by sorting.
void SortUnique(std::vector<uint32_t>& v, size_t count) {
    if (v.size() < 64 || v.size() < count / 16) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return;
    }
    std::vector<uint8_t> seen(count, 0);
    for (uint32_t id : v)
        seen[id] = 1;
    v.clear();
    for (size_t id = 0; id < count; ++id)
        if (seen[id]) v.push_back(uint32_t(id));
}
} // namespace

void TBoxGrid::Clear() {
    FArea = TBox();
    FCols = FRows = 0;
    FCount = 0;
    FBoxes.clear();
    FStart.clear();
    FCells.clear();
    FWide.clear();
    FOutside.clear();
    FLive.clear();
    FLiveIds.clear();
}

bool TBoxGrid::Cells(const TBox& b, int32_t& cx1, int32_t& cy1, int32_t& cx2, int32_t& cy2) const {
    if (FCols == 0 || b.Empty() || !b.Meets(FArea)) return false;
    cx1 = int32_t(std::max<int64_t>(CellOf(b.X1, FArea.X1), 0));
    cy1 = int32_t(std::max<int64_t>(CellOf(b.Y1, FArea.Y1), 0));
    cx2 = int32_t(std::min<int64_t>(CellOf(b.X2, FArea.X1), FCols - 1));
    cy2 = int32_t(std::min<int64_t>(CellOf(b.Y2, FArea.Y1), FRows - 1));
    return true;
}

void TBoxGrid::Build(const TBox& area, size_t count, std::vector<TEntry> entries) {
    Clear();
    FArea = area;
    FCount = count;
    FBoxes = std::move(entries);
    FBoxes.erase(
        std::remove_if(FBoxes.begin(), FBoxes.end(),
                       [count](const TEntry& e) { return e.Id >= count || e.Box.Empty(); }),
        FBoxes.end());
    FLive.assign(count, 0);
    if (area.Empty()) return;
    FCols = int32_t(CellOf(area.X2, area.X1) + 1);
    FRows = int32_t(CellOf(area.Y2, area.Y1) + 1);
    const size_t buckets = size_t(FCols) * size_t(FRows);

    // Counted first, then filled: every bucket's boxes lie together in one array.
    std::vector<uint32_t> fill(buckets + 1, 0);
    for (uint32_t b = 0; b < FBoxes.size(); ++b) {
        int32_t cx1, cy1, cx2, cy2;
        if (!Cells(FBoxes[b].Box, cx1, cy1, cx2, cy2)) {
            FOutside.push_back(b);
            continue;
        }
        if (int64_t(cx2 - cx1 + 1) * int64_t(cy2 - cy1 + 1) > WideCells) {
            FWide.push_back(b);
            continue;
        }
        for (int32_t cy = cy1; cy <= cy2; ++cy)
            for (int32_t cx = cx1; cx <= cx2; ++cx)
                ++fill[size_t(cy) * size_t(FCols) + size_t(cx) + 1];
    }
    for (size_t i = 1; i <= buckets; ++i)
        fill[i] += fill[i - 1];
    FStart = fill;
    FCells.resize(fill[buckets]);
    size_t wide = 0;
    for (uint32_t b = 0; b < FBoxes.size(); ++b) {
        int32_t cx1, cy1, cx2, cy2;
        if (!Cells(FBoxes[b].Box, cx1, cy1, cx2, cy2)) continue;
        if (wide < FWide.size() && FWide[wide] == b) {
            ++wide;
            continue;
        }
        for (int32_t cy = cy1; cy <= cy2; ++cy)
            for (int32_t cx = cx1; cx <= cx2; ++cx)
                FCells[fill[size_t(cy) * size_t(FCols) + size_t(cx)]++] = b;
    }
}

bool TBoxGrid::MarkLive(uint32_t id) {
    if (IsLive(id)) return true;
    if (FLiveIds.size() >= MaxLive) return false;
    FLive[id] = 1;
    FLiveIds.push_back(id);
    return true;
}

void TBoxGrid::AddLive(size_t count, std::vector<uint32_t>& out) const {
    for (uint32_t id : FLiveIds)
        if (id < count) out.push_back(id);
    for (size_t id = FCount; id < count; ++id)
        out.push_back(uint32_t(id));
}

void TBoxGrid::At(int64_t x, int64_t y, size_t count, std::vector<uint32_t>& out) const {
    out.clear();
    const int32_t px = TBox::Clamp(x), py = TBox::Clamp(y);
    auto take = [&](uint32_t b) {
        const TEntry& e = FBoxes[b];
        if (e.Id < count && !FLive[e.Id] && e.Box.Contains(px, py)) out.push_back(e.Id);
    };
    if (FCols > 0 && FArea.Contains(px, py)) {
        const size_t cell =
            size_t(CellOf(py, FArea.Y1)) * size_t(FCols) + size_t(CellOf(px, FArea.X1));
        for (uint32_t i = FStart[cell]; i < FStart[cell + 1]; ++i)
            take(FCells[i]);
        for (uint32_t b : FWide)
            take(b);
    } else {
        // Outside the buckets (the pointer and new nodes never are): every box.
        for (uint32_t b = 0; b < FBoxes.size(); ++b)
            take(b);
    }
    AddLive(count, out);
    SortUnique(out, count);
}

void TBoxGrid::In(const TBox& r, size_t count, std::vector<uint32_t>& out) const {
    out.clear();
    if (r.Empty()) {
        AddLive(count, out);
        SortUnique(out, count);
        return;
    }
    auto take = [&](uint32_t b) {
        const TEntry& e = FBoxes[b];
        if (e.Id < count && !FLive[e.Id] && e.Box.Meets(r)) out.push_back(e.Id);
    };
    if (FCols == 0) {
        for (uint32_t b = 0; b < FBoxes.size(); ++b)
            take(b);
        AddLive(count, out);
        SortUnique(out, count);
        return;
    }
    // The buckets under the rectangle, the wide boxes and the boxes beyond every bucket. A box
    // reaching beyond the drawing area is filed under the edge buckets it reaches, so a
    // rectangle beyond the area looks at the edge buckets nearest to it: a box meeting both the
    // area and the rectangle meets the rectangle pulled onto the area.
    for (uint32_t b : FOutside)
        take(b);
    auto onto = [](int32_t lo, int32_t hi, int32_t areaLo, int32_t areaHi, int32_t& a, int32_t& b) {
        a = std::clamp(lo, areaLo, areaHi);
        b = std::clamp(hi, areaLo, areaHi);
    };
    TBox pulled;
    onto(r.X1, r.X2, FArea.X1, FArea.X2, pulled.X1, pulled.X2);
    onto(r.Y1, r.Y2, FArea.Y1, FArea.Y2, pulled.Y1, pulled.Y2);
    int32_t qx1, qy1, qx2, qy2;
    if (Cells(pulled, qx1, qy1, qx2, qy2)) {
        for (int32_t cy = qy1; cy <= qy2; ++cy)
            for (int32_t cx = qx1; cx <= qx2; ++cx) {
                const size_t cell = size_t(cy) * size_t(FCols) + size_t(cx);
                for (uint32_t i = FStart[cell]; i < FStart[cell + 1]; ++i) {
                    const uint32_t b = FCells[i];
                    // A box over several of the buckets is taken in the first of them only.
                    const TBox& box = FBoxes[b].Box;
                    if (std::max<int64_t>(CellOf(box.X1, FArea.X1), qx1) != cx ||
                        std::max<int64_t>(CellOf(box.Y1, FArea.Y1), qy1) != cy)
                        continue;
                    take(b);
                }
            }
    }
    for (uint32_t b : FWide)
        take(b);
    AddLive(count, out);
    SortUnique(out, count);
}
