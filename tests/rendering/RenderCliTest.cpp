// `wirebook-cli render`: the image it writes, with and without a run, and its errors.
#include "document/CrcDoc.h"
#include "library/Lib.h"
#include "library/LibIndex.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"
#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the command-line renderer on a small circuit stored in a temporary folder and reads pixels
// of the image it writes. The set-up has to finish first: it writes a one-gate library and a
// circuit file, and both the tool and the coordinate helper load these from disk. To check a
// colour, a test maps a content position to an image pixel and masks off the alpha byte. The
// failure cases share the set-up but compare exit status and error text.
class RenderCliTest : public ::testing::Test {
protected:
    TTestLibrary LibDir;
    QTemporaryDir Temp;
    QString Circuit;
    // Pin points of the two wires: In -> Not and Not -> Out.
    QPoint InWire, OutWire;

    void SetUp() override {
        ASSERT_TRUE(LibDir.IsValid());
        ASSERT_TRUE(LibDir.WriteFile(
            "Gates/TNot.ga", ComponentFileBytes(SampleComponent("Not", 1, 1), TestKey("Not"))));
        ASSERT_TRUE(
            LibDir.WriteIndex(LibIndexBytes({{"Gates", 1, {{"TNot", 1, TestKey("Not"), {}}}}})));
        Circuit = Temp.path() + "/not.wbk";
        // The host and document last only until the end of the set-up; what the tests share is the
        // saved file and the two wire points.
        TFakeHost host;
        ASSERT_TRUE(host.Lib.Init(LibDir.Path()));
        TCircuitDoc doc(host);
        TCircuitBuilder b(doc);
        TIOMarker* in = b.AddInput(ecInput1, 100, 100, "In");
        TBaseComponent* gate = b.AddComponent(0, 200, 90, "N1");
        TIOMarker* out = b.AddOutput(ecOutput1, 400, 100, "Out");
        b.Connect(TCircuitBuilder::Out(in), TCircuitBuilder::In(gate, 0));
        b.Connect(TCircuitBuilder::Out(gate, 0), TCircuitBuilder::In(out));
        // Each point lies between two neighbours at the height of the markers' y: 150 between the
        // input at 100 and the gate at 200, 320 between the gate and the output at 400.
        InWire = QPoint(150, 100);
        OutWire = QPoint(320, 100);
        ASSERT_TRUE(doc.SaveToFile(Circuit));
    }

    // Where content point p lands in the image: the same document, loaded as the tool loads it,
    // gives the area the image was cropped to.
    QPoint ImagePoint(QPoint p) {
        TFakeHost host;
        host.IOLabels = true;
        host.CompLabels = false;
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning QPoint does not allow.
        EXPECT_TRUE(host.Lib.Init(LibDir.Path()));
        TCircuitDoc doc(host);
        EXPECT_TRUE(doc.LoadFromFile(Circuit));
        const QRect used = doc.UsedArea();
        // The image keeps 20 pixels of margin around the used area. If that area began at (90,
        // 80), content point (150, 100) would land at (80, 40).
        return p - used.topLeft() + QPoint(20, 20);
    }
    int Render(const QStringList& extra, QString* err = nullptr) {
        return RunCli(QStringList{"render", "--lib", LibDir.Path(), Circuit} + extra, nullptr, err);
    }
};

TEST_F(RenderCliTest, DrawsTheCircuitCroppedWithGrayWiresWithoutARun) {
    const QString png = Temp.path() + "/plain.png";
    ASSERT_EQ(Render({"-o", png}), 0);
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    const QPoint w = ImagePoint(InWire);
    EXPECT_EQ(img.pixel(w) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    // The output marker stands at x = 400 and the input at y = 100, so an image that began at the
    // content's origin could not stay below these limits.
    EXPECT_LT(img.width(), 400);
    EXPECT_LT(img.height(), 100);
}

TEST_F(RenderCliTest, WithRunTheWiresShowTheirValues) {
    const QString png = Temp.path() + "/run.png";
    ASSERT_EQ(Render({"-o", png, "--run", "In=1"}), 0);
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(ImagePoint(InWire)) & 0xFFFFFF, 0xF05A5Au);  // 1: light red
    EXPECT_EQ(img.pixel(ImagePoint(OutWire)) & 0xFFFFFF, 0xA6CAF0u); // 0: sky blue
    // The input marker shows its value: red.
    EXPECT_EQ(img.pixel(ImagePoint(QPoint(100, 100))) & 0xFFFFFF, 0xFF0000u);
}

struct RenderErrorCase {
    QStringList Args;
    int Status;
};

class RenderCliErrorTest : public RenderCliTest,
                           public ::testing::WithParamInterface<RenderErrorCase> {};

TEST_P(RenderCliErrorTest, BadArgumentsAndFilesGiveTheirStatus) {
    QString err;
    QStringList args = GetParam().Args;
    // The parameters are built before a fixture and its temporary folder exist, so the path can
    // only be filled in here.
    for (QString& a : args)
        a.replace("$TMP", Temp.path());
    EXPECT_EQ(Render(args, &err), GetParam().Status);
    EXPECT_FALSE(err.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderCliErrorTest,
    ::testing::Values(RenderErrorCase{{}, 64},                                 // no -o
                      RenderErrorCase{{"-o", "$TMP/x.png", "Nobody=1"}, 64},   // no such input
                      RenderErrorCase{{"-o", "$TMP/x.png", "In=7"}, 64},       // bad value
                      RenderErrorCase{{"-o", "$TMP/no/such/dir/x.png"}, 65})); // cannot write

TEST_F(RenderCliTest, AFileThatCannotBeOpenedGivesStatus65) {
    QString err;
    // Calls the tool directly because Render always passes the valid circuit file.
    EXPECT_EQ(RunCli({"render", "--lib", LibDir.Path(), Temp.path() + "/missing.wbk", "-o",
                      Temp.path() + "/x.png"},
                     nullptr, &err),
              65);
    EXPECT_TRUE(err.contains("The file cannot be opened, the file probably damaged."))
        << err.toStdString();
}

} // namespace
