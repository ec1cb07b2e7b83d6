// Painting of what is on screen only: the plain pixel drawing of zoomed-out views, the search of
// the spatial index that picks what may show (labels and values reach out of their objects'
// boxes), and shapes anywhere in the 32-bit plane.
#include "PaintFixture.h"
#include "rendering/PlainCanvas.h"
#include "rendering/RenderImage.h"
#include "support/CircuitGen.h"
#include "support/TestUtil.h"

#include <QPicture>
#include <climits>
#include <random>
#include <set>

namespace {

constexpr QRgb kBg = 0xFFFFFF, kInk = 0x000000, kFill = 0x00FF00;

// The pixels of `img` that are not the background, as (x, y) pairs.
std::set<std::pair<int, int>> Ink(const QImage& img, QRgb bg = kBg) {
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) != bg) ink.emplace(x, y);
    return ink;
}

std::set<std::pair<int, int>> Pixels(std::initializer_list<std::pair<int, int>> ranges_x_y) {
    return std::set<std::pair<int, int>>(ranges_x_y);
}

// Every pixel of columns x1..x2 in rows y1..y2.
std::set<std::pair<int, int>> Block(int x1, int x2, int y1, int y2) {
    std::set<std::pair<int, int>> s;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            s.emplace(x, y);
    return s;
}

std::set<std::pair<int, int>> operator+(std::set<std::pair<int, int>> a,
                                        const std::set<std::pair<int, int>>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct TLineCase {
    const char* What;
    int32_t X1, Y1, X2, Y2;
    std::set<std::pair<int, int>> Expected; // on a 20 x 10 canvas at scale 0.1
};

} // namespace

// Lines at a tenth of their size on a 20 x 10 canvas: pixel (x / 10, y / 10), cut to the canvas,
// also from the very ends of the 32-bit range.
TEST(PlainCanvas, LinesLandOnTheirScaledPixelsAndAreCutToTheCanvas) {
    const std::vector<TLineCase> cases = {
        {"horizontal", 0, 50, 100, 50, Block(0, 10, 5, 5)},
        {"horizontal drawn backwards", 100, 50, 0, 50, Block(0, 10, 5, 5)},
        {"vertical", 30, 0, 30, 79, Block(3, 3, 0, 7)},
        {"across the whole plane", INT_MIN, 95, INT_MAX, 95, Block(0, 19, 9, 9)},
        {"down the whole plane", 199, INT_MAX, 199, INT_MIN, Block(19, 19, 0, 9)},
        {"wholly left of the canvas", -500, 20, -11, 20, {}},
        {"below the canvas", 0, 100, 150, 100, {}},
        {"a single point", 55, 55, 55, 55, Pixels({{5, 5}})},
        {"diagonal", 0, 0, 95, 95,
         Block(0, 0, 0, 0) +
             Pixels({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}})},
        {"diagonal from far away", INT_MIN, INT_MIN, 45, 45,
         Pixels({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}})},
    };
    for (const TLineCase& c : cases) {
        TPlainCanvas canvas(QSize(20, 10), 0.1, QPointF(0, 0), QColor(Qt::white));
        canvas.Line(c.X1, c.Y1, c.X2, c.Y2, kInk);
        EXPECT_EQ(Ink(canvas.Image()), c.Expected) << c.What;
    }
}

// A box: its outline on the scaled edges, its fill inside; offsets move it; boxes at the ends of
// the range leave the canvas untouched.
TEST(PlainCanvas, BoxesAreOutlinedAndFilled) {
    TPlainCanvas canvas(QSize(20, 10), 0.1, QPointF(0, 0), QColor(Qt::white));
    canvas.Box(10, 10, 40, 30, 0xFF00FF00u, 0xFF000000u);
    canvas.Box(INT_MAX - 5, 0, 30, 40, 0xFF00FF00u, 0xFF000000u);
    canvas.Box(INT_MIN, INT_MIN, 30, 40, 0xFF00FF00u, 0xFF000000u);
    const QImage& img = canvas.Image();
    EXPECT_EQ(Ink(img), Block(1, 5, 1, 4));
    std::set<std::pair<int, int>> fill;
    for (auto [x, y] : Ink(img))
        if ((img.pixel(x, y) & 0xFFFFFFu) == kFill) fill.emplace(x, y);
    EXPECT_EQ(fill, Block(2, 4, 2, 3));

    TPlainCanvas moved(QSize(20, 10), 0.5, QPointF(-3, 2), QColor(Qt::white));
    moved.Line(10, 0, 20, 0, kInk); // pixels 5 - 3 = 2 .. 10 - 3 = 7 on row 2
    EXPECT_EQ(Ink(moved.Image()), Block(2, 7, 2, 2));
}

// The zoomed-out drawing into pixels shows what Qt's own drawing of the same plain shapes shows
// (a picture recorded without pixels, then played into an image): every inked pixel of either
// has one of the other within a pixel.
TEST(PlainCanvas, ZoomedOutDrawingMatchesQtsOwnDrawingOfThePlainShapes) {
    TCircuitKit kit;
    MakeLayered(kit, 3000, 6, 200);
    const QRect area(0, 0, 6000, 4000);
    const double scale = 0.2;
    const QSize size(int(area.width() * scale), int(area.height() * scale));

    QImage pixels(size, QImage::Format_RGB32);
    {
        QPainter p(&pixels);
        ASSERT_TRUE(TPlainCanvas::Suits(p));
        p.scale(scale, scale);
        kit.Doc->PaintArea(p, area);
    }
    QPicture picture;
    {
        QPainter p(&picture);
        p.scale(scale, scale);
        ASSERT_FALSE(TPlainCanvas::Suits(p));
        kit.Doc->PaintArea(p, area);
    }
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(Qt::black);
    {
        QPainter p(&reference);
        picture.play(&p);
    }
    const QRgb bg = kit.Doc->FonColor() & 0xFFFFFFu;
    const auto a = Ink(pixels, bg), b = Ink(reference, bg);
    ASSERT_GT(a.size(), 1000u) << "the generated circuit left too little to draw";
    auto near = [](const std::set<std::pair<int, int>>& in, std::pair<int, int> px) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (in.count({px.first + dx, px.second + dy})) return true;
        return false;
    };
    size_t strayA = 0, strayB = 0;
    for (auto px : a)
        strayA += !near(b, px);
    for (auto px : b)
        strayB += !near(a, px);
    EXPECT_EQ(strayA, 0u);
    EXPECT_EQ(strayB, 0u);
}

// Painting a part of the drawing gives the same pixels as painting more and cutting that part
// out: what may show is searched for with room for labels (long names reach far to the left or
// right of their objects) and values. Renamed elements keep their labels.
TEST_F(PaintTest, APartPaintsAsTheSameCutOfALargerPaint) {
    Host.CompLabels = true;
    Host.IOLabels = true;
    Host.MarkerValueText = true;
    std::mt19937 rng(7);
    auto name = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar('a' + int(rng() % 26));
        return s;
    };
    for (int i = 0; i < 120; ++i) {
        const int x = 40 + int(rng() % 1800) / 10 * 10, y = 40 + int(rng() % 1200) / 10 * 10;
        const int len = int(rng() % 4 == 0 ? 30 + rng() % 40 : 1 + rng() % 6);
        switch (rng() % 4) {
        case 0:
            B.AddComponent(Gates.And, x, y)->SetName(name(len));
            break;
        case 1:
            B.AddInput(ecInput1, x, y, name(len));
            break;
        case 2:
            B.AddOutput(ecOutput1, x, y, name(len));
            break;
        default:
            B.AddInput(ecInput8, x, y, name(len))->SetIntVal(uint32_t(rng() % 256));
            break;
        }
    }
    for (int i = 0; i < 60; ++i) {
        const int x = int(rng() % 1900) / 10 * 10, y = int(rng() % 1300) / 10 * 10;
        B.FreeLink({{x, y}, {x + 10 + int(rng() % 300) / 10 * 10, y}});
    }
    Doc.GeometryChanged();
    auto checkCuts = [&] {
        const QRect whole(0, 0, 2200, 1500);
        const QImage all = Render(whole);
        for (const QRect part : {QRect(300, 200, 400, 300), QRect(900, 600, 250, 500),
                                 QRect(0, 0, 333, 222), QRect(1500, 1000, 700, 500)})
            ASSERT_EQ(Render(part), all.copy(part)) << "part " << part.x() << "," << part.y();
    };
    checkCuts();
    // A long new name on an element the index already holds.
    TBaseComponent& renamed = *Doc.ComponentList().front();
    Doc.RenameElement(renamed, QString(80, 'w'));
    checkCuts();
}

// Elements and wires at the ends of the 32-bit range: the used area stops short of where a
// rectangle's size would overflow, and the drawing shows what lies in the drawing area.
TEST_F(PaintTest, ShapesAtTheEndsOfTheRangePaintAndMeasureSafely) {
    auto* gate = B.AddComponent(Gates.And, INT_MAX - 5, 100);
    B.FreeLink({{INT_MIN, 50}, {200, 50}});
    B.AddInput(ecInput1, 40, INT_MIN + 30);
    Doc.GeometryChanged();
    const QRect used = Doc.UsedArea();
    EXPECT_LT(used.left(), -(1 << 28));
    EXPECT_GT(used.right(), 1 << 28);
    EXPECT_LT(used.top(), -(1 << 28));
    EXPECT_GT(used.width(), 0);
    EXPECT_GT(used.height(), 0);
    gate->SetSelected(true);
    EXPECT_GT(Doc.SelectionArea().right(), 1 << 28);

    const QImage img = Render(QRect(0, 0, 400, 300));
    EXPECT_EQ(Px(img, 100, 50), kGray) << "the wire from far left reaches into the view";
    EXPECT_EQ(Px(img, 300, 50), kWhitePx);
    for (double scale : {0.1, 0.25}) {
        const QImage r = RenderDocumentImage(Doc, 10, scale);
        EXPECT_FALSE(r.isNull()) << scale;
    }
}

// The files found by fuzzing the circuit reader: a node at the smallest coordinate, a gate at the
// largest. They load (the reader keeps what a stored file holds), measure and render.
TEST(FarCoordinates, FuzzedCircuitsLoadMeasureAndRender) {
    TFakeHost host;
    ASSERT_TRUE(host.Lib.Init(DefaultLibDir()));
    for (const char* file : {"wbk-node-at-int-min.wbk", "wbk-component-at-int-max.wbk"}) {
        TCircuitDoc doc(host);
        const QByteArray bytes =
            ReadAll(SourceDir() + QStringLiteral("/tests/data/fuzz/") + QLatin1String(file));
        ASSERT_FALSE(bytes.isEmpty()) << file;
        ASSERT_EQ(doc.LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok) << file;
        const QRect used = doc.UsedArea();
        EXPECT_FALSE(used.isEmpty()) << file;
        EXPECT_GE(std::abs(used.center().x()), 1 << 28) << file << ": the area stands far out";
        EXPECT_FALSE(RenderDocumentImage(doc, 10, 0.25).isNull()) << file;
        EXPECT_FALSE(RenderDocumentImage(doc, 10, 0.1).isNull()) << file;
    }
}
