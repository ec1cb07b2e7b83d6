// Generated bodies: the picture's size, format and colours, each pin name's ink beside its own
// pin, the class name in a free band, the default width rule, and the same bytes for the same
// input. Pixels are judged by their properties (ink or fill), never compared to stored pictures,
// since the fonts of another machine may draw other pixels.
#include "authoring/BodyGenerator.h"
#include "authoring/DesignSurface.h"

#include <QFontMetrics>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

constexpr int C = 10;

// Dark enough to be text or outline, not fill.
bool IsInk(QRgb p) {
    return qGray(p) < 170;
}
// The class name's colour: clearly bluer than grey.
bool IsTitleInk(QRgb p) {
    return IsInk(p) && qBlue(p) > qRed(p) + 40;
}

// Ink pixels inside the outline within columns [x0, x1) and rows [y0, y1).
int InkIn(const QImage& img, int x0, int x1, int y0, int y1, bool (*ink)(QRgb) = IsInk) {
    int n = 0;
    for (int y = std::max(y0, 1); y < std::min(y1, img.height() - 1); ++y)
        for (int x = std::max(x0, 1); x < std::min(x1, img.width() - 1); ++x)
            n += ink(img.pixel(x, y));
    return n;
}

// Leftmost and rightmost ink column in rows [y0, y1) inside the outline; -1 when none.
std::pair<int, int> InkColumns(const QImage& img, int y0, int y1) {
    int lo = -1, hi = -1;
    for (int x = 1; x < img.width() - 1; ++x)
        if (InkIn(img, x, x + 1, y0, y1) > 0) {
            if (lo < 0) lo = x;
            hi = x;
        }
    return {lo, hi};
}

int NameWidth(const QString& s) {
    return QFontMetrics(TBodyGenerator::NameFont()).horizontalAdvance(s);
}

TBodyGenerator Generator(const QString& className, const QStringList& in, const QStringList& out) {
    TBodyGenerator g(C);
    g.SetClassName(className);
    for (qsizetype i = 0; i < in.size(); ++i)
        g.AddPin(false, int(i) + 1, in[i]);
    for (qsizetype i = 0; i < out.size(); ++i)
        g.AddPin(true, int(i) + 1, out[i]);
    return g;
}

TEST(BodyGenerator, DrawsA24BitPictureOfTheGivenSizeWithoutTransparentPixels) {
    const TBodyGenerator g = Generator("TFullAdder", {"Cin", "A", "B"}, {"S", "Cout"});
    for (const QSize size : {QSize(61, 41), QSize(31, 31), QSize(120, 75)}) {
        SCOPED_TRACE(size.width());
        const TBmpPicture pic = g.Draw(size.width(), size.height());
        EXPECT_EQ(pic.Width(), size.width());
        EXPECT_EQ(pic.Height(), size.height());
        ASSERT_GE(pic.Bytes.size(), 54);
        EXPECT_EQ(qFromLittleEndian<quint16>(pic.Bytes.constData() + 28), 24); // bits per pixel
        EXPECT_EQ(qFromLittleEndian<quint32>(pic.Bytes.constData() + 30), 0u); // uncompressed
        // White is the transparent colour: not one pixel of the body may vanish.
        int clear = 0;
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                clear += qAlpha(pic.Image.pixel(x, y)) != 255;
        EXPECT_EQ(clear, 0);
        // A dark outline all round, a light fill inside.
        const QImage& img = pic.Image;
        const int w = size.width(), h = size.height();
        for (int x = 0; x < w; ++x)
            ASSERT_TRUE(IsInk(img.pixel(x, 0)) && IsInk(img.pixel(x, h - 1))) << x;
        for (int y = 0; y < h; ++y)
            ASSERT_TRUE(IsInk(img.pixel(0, y)) && IsInk(img.pixel(w - 1, y))) << y;
        const QRgb fill = img.pixel(w / 2, h - 3); // below the last row's names
        EXPECT_GT(qGray(fill), 200);
        EXPECT_NE(fill & 0xFFFFFF, 0xFFFFFFu);
    }
    EXPECT_TRUE(g.Draw(0, 41).Image.isNull());
}

TEST(BodyGenerator, EachNameInksItsOwnRowAtItsOwnEdge) {
    // No class name, so that every ink pixel inside the outline belongs to a pin name.
    TBodyGenerator g(C);
    g.SetClassName("T");
    g.AddPin(false, 1, "Cin");
    g.AddPin(false, 3, "Enable");
    g.AddPin(true, 2, "Sum");
    g.AddPin(true, 3, "Q");
    const int w = 81, h = 51;
    const QImage img = g.Draw(w, h).Image;
    const bool left[] = {false, true, false, true, false};
    const bool right[] = {false, false, true, true, false};
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const int y0 = row * C - C / 2 + 1, y1 = row * C + C / 2;
        EXPECT_EQ(InkIn(img, 0, w / 2, y0, y1) > 0, left[row]);
        EXPECT_EQ(InkIn(img, w / 2, w, y0, y1) > 0, right[row]);
    }
    // Inputs start at the left edge, outputs end at the right edge, each about as wide as its
    // name.
    const auto [cinLo, cinHi] = InkColumns(img, 6, 15);
    EXPECT_LE(cinLo, TBodyGenerator::Pad + 2);
    EXPECT_NEAR(cinHi - cinLo + 1, NameWidth("Cin"), 3);
    const auto [sumLo, sumHi] = InkColumns(img, 16, 25);
    EXPECT_GE(sumHi, w - 1 - TBodyGenerator::Pad - 2);
    EXPECT_NEAR(sumHi - sumLo + 1, NameWidth("Sum"), 3);
    // Row 3 holds a name on each side with blank fill between them.
    EXPECT_EQ(InkIn(img, TBodyGenerator::Pad + NameWidth("Enable") + 1,
                    w - TBodyGenerator::Pad - NameWidth("Q") - 1, 26, 35),
              0);
}

TEST(BodyGenerator, TheSameInputGivesTheSameBytes) {
    const TBmpPicture a = Generator("TMux2", {"D0", "D1", "Sel"}, {"Y"}).Draw(51, 41);
    const TBmpPicture b = Generator("TMux2", {"D0", "D1", "Sel"}, {"Y"}).Draw(51, 41);
    EXPECT_EQ(a.Bytes, b.Bytes);
    EXPECT_NE(Generator("TMux2", {"D0", "D1", "S"}, {"Y"}).Draw(51, 41).Bytes, a.Bytes);
    // Wide enough for the class name to show.
    const TBmpPicture wide = Generator("TMux2", {"D0", "D1", "Sel"}, {"Y"}).Draw(81, 41);
    ASSERT_FALSE(Generator("TMux2", {"D0", "D1", "Sel"}, {"Y"}).Layout(81, 41).Title.isNull());
    EXPECT_NE(Generator("TMux3", {"D0", "D1", "Sel"}, {"Y"}).Draw(81, 41).Bytes, wide.Bytes);
}

// The class name's box: inside the outline, clear of every name beside it, in the picture in the
// title's colour and nowhere else.
void ExpectTitleClear(const TBodyGenerator& g, int w, int h) {
    const TBodyGenerator::TLayout layout = g.Layout(w, h);
    ASSERT_FALSE(layout.Title.isNull());
    EXPECT_TRUE(QRect(1, 1, w - 2, h - 2).contains(layout.Title));
    EXPECT_EQ(layout.Title.width(),
              QFontMetrics(TBodyGenerator::TitleFont()).horizontalAdvance(g.Title()));
    const int gap = TBodyGenerator::TitleGap;
    for (const QRect& name : layout.Names)
        EXPECT_FALSE(name.adjusted(-gap, 0, gap, 0).intersects(layout.Title));
    // Its ink lies in the box (a bold glyph may reach one pixel past its advance).
    const QImage img = g.Draw(w, h).Image;
    const QRect t = layout.Title.adjusted(-1, 0, 1, 0);
    EXPECT_GT(InkIn(img, t.left(), t.right() + 1, t.top(), t.bottom() + 1, IsTitleInk), 10);
    EXPECT_EQ(InkIn(img, 0, w, 0, h, IsTitleInk),
              InkIn(img, t.left(), t.right() + 1, t.top(), t.bottom() + 1, IsTitleInk));
}

TEST(BodyGenerator, TheClassNameTakesTheFreeBandNearestTheMiddle) {
    // Inputs only, on every row: the middle row's band, centred across the body.
    {
        const TBodyGenerator g = Generator("TCount", {"A", "B", "C"}, {});
        const int w = 81, h = 41;
        ExpectTitleClear(g, w, h);
        const QRect t = g.Layout(w, h).Title;
        EXPECT_EQ(t.top() + t.height() / 2, 2 * C);
        EXPECT_EQ(t.left(), (w - t.width()) / 2);
        EXPECT_EQ(g.Title(), QStringLiteral("Count"));
    }
    // Long names fill rows 1 and 2 on both sides; row 3 is free on the right, so the name goes
    // there, away from the middle.
    {
        const TBodyGenerator g = Generator("TUnit", {"Alpha", "Bravo", "C"}, {"Charlie", "Delta"});
        const int w = 81, h = 41;
        ExpectTitleClear(g, w, h);
        const QRect t = g.Layout(w, h).Title;
        EXPECT_EQ(t.top() + t.height() / 2, 3 * C);
    }
    // Nowhere to go: no box and no title ink.
    {
        const TBodyGenerator g = Generator("TUnit", {"Alpha", "Bravo"}, {"Charlie", "Delta"});
        const int w = 41, h = 31;
        EXPECT_TRUE(g.Layout(w, h).Title.isNull());
        EXPECT_EQ(InkIn(g.Draw(w, h).Image, 0, w, 0, h, IsTitleInk), 0);
    }
}

struct TFitCase {
    const char* Name;
    const char* ClassName;
    QStringList In, Out;
    int MinWidth;
};

class FitWidthTest : public ::testing::TestWithParam<TFitCase> {};

// The fitted width is a cell multiple plus 1, at least the minimum, holds the longest names side
// by side and the class name in a band, and is the smallest such width.
TEST_P(FitWidthTest, IsTheSmallestDefaultWidthThatHoldsNamesAndClassName) {
    const TFitCase& c = GetParam();
    const TBodyGenerator g = Generator(c.ClassName, c.In, c.Out);
    const int rows = int(std::max(c.In.size(), c.Out.size()));
    const int h = (rows + 1) * C + 1;
    const int w = g.FitWidth(c.MinWidth, h);
    EXPECT_EQ(w % C, 1);
    EXPECT_GE(w, c.MinWidth);
    int longest[2] = {0, 0};
    for (const QString& n : c.In)
        longest[0] = std::max(longest[0], NameWidth(n));
    for (const QString& n : c.Out)
        longest[1] = std::max(longest[1], NameWidth(n));
    auto namesFit = [&](int width) {
        const int gap = longest[0] && longest[1] ? TBodyGenerator::Gap : 0;
        return 2 * TBodyGenerator::Pad + longest[0] + gap + longest[1] <= width;
    };
    EXPECT_TRUE(namesFit(w));
    ExpectTitleClear(g, w, h);
    if (w - C >= c.MinWidth) {
        const bool titleFits = !g.Layout(w - C, h).Title.isNull();
        EXPECT_FALSE(namesFit(w - C) && titleFits) << "narrower would do: " << w - C;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Components, FitWidthTest,
    ::testing::Values(TFitCase{"full_adder", "TFullAdder", {"Cin", "A", "B"}, {"S", "Cout"}, 31},
                      TFitCase{"one_pin_each", "TX", {"A"}, {"Y"}, 31},
                      TFitCase{"wider_minimum", "TX", {"A"}, {"Y"}, 45},
                      TFitCase{"bus",
                               "TAdder4",
                               {"A[0]", "A[1]", "A[2]", "A[3]", "B[0]", "B[1]", "B[2]", "B[3]"},
                               {"S[0]", "S[1]", "S[2]", "S[3]", "Cout"},
                               31},
                      TFitCase{"long_names",
                               "TDecoder",
                               {"Enable_all_outputs"},
                               {"Output_number_zero", "Output_number_one"},
                               31},
                      TFitCase{"outputs_only", "TConstants", {}, {"Zero", "One"}, 31}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BodyGenerator, AClassNameThatNeverFitsLeavesTheWidthToTheNames) {
    const TBodyGenerator g =
        Generator(QStringLiteral("T") + QString(200, QLatin1Char('W')), {"A", "B"}, {"Y"});
    const int w = g.FitWidth(31, 31);
    EXPECT_EQ(w, 31);
    EXPECT_TRUE(g.Layout(w, 31).Title.isNull());
    // Without pins and class name the default frame stays.
    EXPECT_EQ(Generator("T", {}, {}).FitWidth(31, 21), 31);
    EXPECT_EQ(Generator("T", {}, {}).FitWidth(32, 21), 41);
}

} // namespace
