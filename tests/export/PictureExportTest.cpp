// `render -o OUT.svg` and `-o OUT.pdf` for every shipped example, read back by rsvg-convert and
// pdftoppm into pictures that match the PNG render of the same circuit.
#include "PictureCheck.h"

#include "support/TestUtil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const kExamples[] = {"HalfAdder", "FullAdder", "Adder4",    "SRLatch", "Mux2",
                                 "ALU1",      "ALU4",      "DFlipFlop", "Counter4"};

// The share of pixels that are not the background colour of the top left corner.
double InkShare(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background;
    return double(ink) / (double(image.width()) * image.height());
}

TEST(PictureExport, SvgAndPdfOfEveryExampleMatchItsPng) {
    QTemporaryDir dir;
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        const QString wbk = BinDir() + "/Projects/" + name + ".wbk";
        const QString base = dir.filePath(name);
        for (const char* ext : {".png", ".svg", ".pdf"}) {
            QString err;
            // After a run, so that the wires carry their colours too.
            ASSERT_EQ(RunCli({"render", "--lib", DefaultLibDir(), wbk, "--run", "-o", base + ext},
                             nullptr, &err),
                      0)
                << err.toStdString();
        }
        const QImage png(base + ".png");
        ASSERT_FALSE(png.isNull());
        EXPECT_GT(InkShare(png), 0.01);
        QString err;
        const QImage svg = RasteriseSvg(base + ".svg", &err);
        ASSERT_FALSE(svg.isNull()) << err.toStdString();
        const QImage pdf = RasterisePdf(base + ".pdf", &err);
        ASSERT_FALSE(pdf.isNull()) << err.toStdString();
        EXPECT_EQ(svg.size(), png.size());
        EXPECT_EQ(pdf.size(), png.size());
        EXPECT_LT(DifferingShare(png, svg), 0.02);
        EXPECT_LT(DifferingShare(png, pdf), 0.02);
        // Vector pictures: wires, gates and text as shapes (component bodies stay pictures).
        const QByteArray svgText = ReadAll(base + ".svg");
        EXPECT_TRUE(svgText.contains("<path") || svgText.contains("<polyline"));
        EXPECT_TRUE(svgText.contains("<svg width=\"" + QByteArray::number(png.width()) + "\""));
        EXPECT_TRUE(ReadAll(base + ".pdf").startsWith("%PDF-"));
    }
}

TEST(PictureExport, ScaleAppliesToVectorPicturesToo) {
    QTemporaryDir dir;
    const QString wbk = BinDir() + "/Projects/HalfAdder.wbk";
    QString err;
    ASSERT_EQ(RunCli({"render", "--lib", DefaultLibDir(), wbk, "-o", dir.filePath("a.png"),
                      "--scale", "2"}),
              0);
    ASSERT_EQ(RunCli({"render", "--lib", DefaultLibDir(), wbk, "-o", dir.filePath("a.svg"),
                      "--scale", "2"}),
              0);
    const QImage png(dir.filePath("a.png"));
    const QImage svg = RasteriseSvg(dir.filePath("a.svg"), &err);
    EXPECT_EQ(svg.size(), png.size()) << err.toStdString();
    EXPECT_LT(DifferingShare(png, svg), 0.02);
}

} // namespace
