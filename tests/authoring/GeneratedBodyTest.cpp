// Generated bodies on the design surface and the pin names' way into the library: the body drawn
// for the frame and the pins where they are, the default frame widened for the names, and the
// names written beside the compiled component, installed with it and loaded with the library.
#include "authoring/BodyGenerator.h"
#include "authoring/ComponentCompiler.h"
#include "authoring/ComponentInstaller.h"
#include "authoring/DefaultPictures.h"

#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Dark pixels inside the outline in columns [x0, x1) around pin row `row`.
int InkNearRow(const QImage& img, int x0, int x1, int row) {
    int n = 0;
    for (int y = std::max(row * 10 - 4, 1); y < std::min(row * 10 + 5, img.height() - 1); ++y)
        for (int x = std::max(x0, 1); x < std::min(x1, img.width() - 1); ++x)
            n += qGray(img.pixel(x, y)) < 170;
    return n;
}

// A full adder of gates (inputs A, B, Cin; outputs S, Cout) in a sandbox library, with the New
// Component dialog's surface shown for it.
class GeneratedBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.IsValid());
        ASSERT_TRUE(host.Lib.Init(box.LibPath()));
        BuildFullAdder(doc, GateIdsOf(host.Lib));
        doc.SetDocName(QStringLiteral("Full Adder"));
        doc.Build();
        s.Show(doc);
    }

    TAuthoringSandbox box;
    TFakeHost host;
    TCircuitDoc doc{host};
    TDesignSurface s;
};

TEST_F(GeneratedBodyTest, TheBodyFitsTheFrameAndFollowsThePins) {
    const TBmpPicture blank = DefaultBody(s.ImageWidth(), s.ImageHeight());
    s.GenerateBody();
    EXPECT_EQ(s.Body.Width(), s.ImageWidth());
    EXPECT_EQ(s.Body.Height(), s.ImageHeight());
    EXPECT_NE(s.Body.Bytes, blank.Bytes);
    EXPECT_TRUE(CheckNewComponent(s).isEmpty()) << CheckNewComponent(s).join('\n').toStdString();

    // The generator sees each pin on the row the compile checks give it.
    const TBodyGenerator gen = TBodyGenerator::FromSurface(s);
    ASSERT_EQ(gen.Pins().size(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(gen.Pins()[i].Output);
        EXPECT_EQ(gen.Pins()[i].Row, s.InputAr[i].PosNo);
        EXPECT_EQ(gen.Pins()[i].Name, s.InputAr[i].Name);
    }
    EXPECT_TRUE(gen.Pins()[3].Output);
    EXPECT_EQ(gen.Pins()[4].Row, s.OutputAr[1].PosNo);
    EXPECT_EQ(gen.Title(), QStringLiteral("FullAdder"));

    // A taller frame, input A moved from row 1 to row 5: generated again, its name moves too.
    s.SetFrameSize(63, 63);
    const QImage before = s.Body.Image;
    EXPECT_GT(InkNearRow(before, 0, 15, 1), 0);
    s.InputAr[0].Y = s.FrameTop() + 5 * s.CellSize;
    s.GenerateBody();
    EXPECT_EQ(s.Body.Width(), 61);
    EXPECT_EQ(s.Body.Height(), 61);
    EXPECT_EQ(InkNearRow(s.Body.Image, 0, 15, 1), 0);
    EXPECT_GT(InkNearRow(s.Body.Image, 0, 15, 5), 0);
    EXPECT_TRUE(CheckNewComponent(s).isEmpty());
    EXPECT_EQ(s.InputAr[0].PosNo, 5);
}

TEST_F(GeneratedBodyTest, TheDefaultFrameWidensForTheNamesAndStaysCentred) {
    ASSERT_EQ(s.FrameWidth(), 33);
    s.FitFrameToNames();
    const int image = TBodyGenerator::FromSurface(s).FitWidth(31, s.ImageHeight());
    EXPECT_GT(image, 31); // "Cin" and "Cout" beside each other need more than three cells
    EXPECT_EQ(s.ImageWidth(), image);
    EXPECT_EQ(s.FrameWidth() % 10, 3);
    EXPECT_EQ(s.FrameLeft(), s.PanelWidth() / 2 - s.FrameWidth() / 2);
    EXPECT_EQ(s.FrameHeight(), 43);
    EXPECT_EQ(s.StatusText(1), QStringLiteral(" Body image must be %1x41").arg(image));
    // The output pins moved out with the right edge.
    for (const TIORec& pin : s.OutputAr)
        EXPECT_EQ(pin.X, s.FrameRight() + 1);
    s.GenerateBody();
    EXPECT_TRUE(CheckNewComponent(s).isEmpty()) << CheckNewComponent(s).join('\n').toStdString();

    // A frame already wide enough is left as it is.
    s.SetFrameSize(103, 43);
    s.FitFrameToNames();
    EXPECT_EQ(s.FrameWidth(), 103);
}

TEST_F(GeneratedBodyTest, TheNamesTravelFromTheCircuitIntoTheLibrary) {
    s.FitFrameToNames();
    s.GenerateBody();
    QString path;
    ASSERT_TRUE(WriteNewComponent(doc, s, box.TempPath(), nullptr, &path, nullptr));
    const QString names = PinNamesPath(path);
    EXPECT_EQ(QFileInfo(names).fileName(), QStringLiteral("TFullAdder.pins"));
    QStringList in, out;
    ASSERT_TRUE(ParsePinNames(ReadAll(names), 3, 2, in, out));
    EXPECT_EQ(in, (QStringList{"A", "B", "Cin"}));
    EXPECT_EQ(out, (QStringList{"S", "Cout"}));

    TComponentInstaller installer(host.Lib);
    installer.Show();
    installer.NewTab(QStringLiteral("Adders"));
    ASSERT_EQ(installer.Install(path).Result, TComponentInstaller::TResult::Installed);
    EXPECT_TRUE(QDir(box.TempPath()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFileInfo(box.LibPath() + QStringLiteral("Adders/TFullAdder.pins")).isFile());

    // The library as the editor loads it at its next start.
    TFakeHost next;
    ASSERT_TRUE(next.Lib.Init(box.LibPath()));
    const int32_t fa = FindClass(next.Lib, QStringLiteral("FullAdder"));
    ASSERT_GE(fa, 0);
    const TLibComponent& rec = next.Lib.RegComponents()[size_t(fa)];
    EXPECT_EQ(rec.InputNames, (QStringList{"A", "B", "Cin"}));
    EXPECT_EQ(rec.OutputNames, (QStringList{"S", "Cout"}));
    EXPECT_EQ(rec.PinName(false, 2), QStringLiteral("Cin"));
    EXPECT_EQ(rec.CompBodyBmp.Bytes, s.Body.Bytes);
    // The gates shipped without names load as before.
    const int32_t gate = FindClass(next.Lib, QStringLiteral("And"));
    ASSERT_GE(gate, 0);
    EXPECT_TRUE(next.Lib.RegComponents()[size_t(gate)].InputNames.isEmpty());
}

TEST_F(GeneratedBodyTest, CompilingAgainReplacesTheNames) {
    s.Body = DefaultBody(s.ImageWidth(), s.ImageHeight());
    QString path;
    ASSERT_TRUE(WriteNewComponent(doc, s, box.TempPath(), nullptr, &path, nullptr));
    s.InputAr[2].Name = QStringLiteral("Carry");
    ASSERT_TRUE(WriteNewComponent(doc, s, box.TempPath(), nullptr, &path, nullptr));
    QStringList in, out;
    ASSERT_TRUE(ParsePinNames(ReadAll(PinNamesPath(path)), 3, 2, in, out));
    EXPECT_EQ(in.last(), QStringLiteral("Carry"));
    EXPECT_EQ(QDir(box.TempPath()).entryList(QDir::Files),
              (QStringList{"TFullAdder.ga", "TFullAdder.pins"}));
}

} // namespace
