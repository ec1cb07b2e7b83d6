// The compile button's checks: one test per check line, and the pin rows and ranks they compute.
#include "authoring/ComponentCompiler.h"

#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A new QImage holds undefined pixels, so it is filled before use; the checks below depend on the
// picture's size and presence.
TBmpPicture Picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::gray);
    TBmpPicture p;
    p.SetFromImage(img);
    return p;
}

// `inputs` and `outputs` 1-bit markers; the surface as it opens, with a body that fits.
class ChecksTest : public ::testing::Test {
protected:
    // Markers and document name go in before Show, because the surface takes its pins and class
    // name from the document. The body comes last, since its size is read from the surface Show
    // has laid out.
    void Make(int inputs, int outputs) {
        TCircuitBuilder b(doc);
        for (int i = 0; i < inputs; ++i)
            b.AddInput(ecInput1, 20, 100 + 20 * i);
        for (int i = 0; i < outputs; ++i)
            b.AddOutput(ecOutput1, 400, 100 + 20 * i);
        doc.SetDocName(QStringLiteral("Part"));
        s.Show(doc);
        s.Body = Picture(s.ImageWidth(), s.ImageHeight());
    }

    // The order matters: doc is constructed with host, so host must be declared first and is
    // destroyed last.
    TFakeHost host;
    TCircuitDoc doc{host};
    TDesignSurface s;
};

// CheckNewComponent also writes each pin's row and rank back into the surface, so it has to run
// before they are read. Rows count from one and ranks from zero: the third input has row 3 and
// rank 2.
TEST_F(ChecksTest, TheDefaultLayoutPassesAndNumbersRowsFromOne) {
    Make(3, 2);
    EXPECT_EQ(CheckNewComponent(s), QStringList());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.InputAr[size_t(i)].PosNo, i + 1);
        EXPECT_EQ(s.InputAr[size_t(i)].OrderIndex, i);
    }
    EXPECT_EQ(s.OutputAr[1].PosNo, 2);
    EXPECT_EQ(s.OutputAr[1].OrderIndex, 1);
}

struct TSizeCase {
    int DW, DH; // picture size less the frame size
    bool Fits;
};

// ChecksTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BodySizeTest : public ChecksTest, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(BodySizeTest, ThePictureMustFillTheFrameToWithinHalfACell) {
    Make(2, 1);
    s.Body = Picture(s.FrameWidth() + GetParam().DW, s.FrameHeight() + GetParam().DH);
    const QStringList expected =
        GetParam().Fits ? QStringList()
                        : QStringList{QStringLiteral("Error, Image size does not match")};
    EXPECT_EQ(CheckNewComponent(s), expected);
}

// With a cell of 10, a picture may be up to 5 pixels smaller than the frame but not even 1 larger.
// The last case is wrong in both directions and still gives a single line.
INSTANTIATE_TEST_SUITE_P(Sizes, BodySizeTest,
                         ::testing::Values(TSizeCase{0, 0, true}, TSizeCase{1, 0, false},
                                           TSizeCase{-5, 0, true}, TSizeCase{-6, 0, false},
                                           TSizeCase{0, 1, false}, TSizeCase{0, -5, true},
                                           TSizeCase{0, -6, false}, TSizeCase{-6, 1, false}));

TEST_F(ChecksTest, MissingPictures) {
    Make(1, 1);
    // An empty body is reported as missing only, with no size line besides.
    s.Body = TBmpPicture();
    EXPECT_EQ(CheckNewComponent(s),
              QStringList{QStringLiteral("Error, Component image not found")});
    s.Body = Picture(s.ImageWidth(), s.ImageHeight());
    s.Icon = TBmpPicture();
    EXPECT_EQ(CheckNewComponent(s), QStringList{QStringLiteral("Error, Icon image not found")});
    s.Icon = Picture(50, 7); // the icon's size is not checked
    EXPECT_EQ(CheckNewComponent(s), QStringList());
}

// The body is empty here as well, yet only the class name and the icon are reported.
TEST_F(ChecksTest, AnInvalidClassNameSkipsThePictureCheckButNotTheOthers) {
    Make(1, 1);
    s.ClassNameText = QStringLiteral("T");
    s.Body = TBmpPicture();
    s.Icon = TBmpPicture();
    EXPECT_EQ(CheckNewComponent(s), (QStringList{QStringLiteral("Error, Invalid class name"),
                                                 QStringLiteral("Error, Icon image not found")}));
}

TEST_F(ChecksTest, PinsAwayFromTheBodyAreNotConnected) {
    Make(2, 2);
    // Both sides are tried at the limit: 15 left of the body fails and 14 passes for an input, 5
    // past the right edge fails and 4 passes for an output. The output's line carries no "Error"
    // prefix.
    s.InputAr[1].X = s.ImageLeft() - 15; // its stroke ends half a cell left of the body
    s.OutputAr[0].X = s.ImageLeft() + s.ImageWidth() + 5;
    EXPECT_EQ(CheckNewComponent(s), (QStringList{QStringLiteral("Error, not connect: \"Input2\""),
                                                 QStringLiteral("Not connect: \"Output1\"")}));
    s.InputAr[1].X = s.ImageLeft() - 14;
    s.OutputAr[0].X = s.ImageLeft() + s.ImageWidth() + 4;
    EXPECT_EQ(CheckNewComponent(s), QStringList());
}

// Three inputs on one row give two lines, 1 with 2 and 2 with 3, but none for 1 with 3.
TEST_F(ChecksTest, PinsOnOneRowAreReportedPairwise) {
    Make(3, 2);
    for (TIORec& p : s.InputAr)
        p.Y = 60;
    s.OutputAr[1].Y = s.OutputAr[0].Y;
    EXPECT_EQ(CheckNewComponent(s),
              (QStringList{QStringLiteral("Error, \"Input1\" Top = \"Input2\" Top"),
                           QStringLiteral("Error, \"Input2\" Top = \"Input3\" Top"),
                           QStringLiteral("Error, \"Output1\" Top = \"Output2\" Top")}));
}

TEST_F(ChecksTest, RowsOutsideTheBodyAreOutOfRange) {
    Make(2, 1); // image rows 41 to 72: pins need 46 <= Y <= 67
    s.InputAr[0].Y = 45;
    s.InputAr[1].Y = 68;
    s.OutputAr[0].Y = 46;
    EXPECT_EQ(CheckNewComponent(s),
              (QStringList{QStringLiteral("Error, \"Input1\" Top out of range"),
                           QStringLiteral("Error, \"Input2\" Top out of range")}));
    // 67 is the last row allowed, so Input1 passes now, while Input2 still stands at 68 from above
    // and is reported again.
    s.InputAr[0].Y = 67;
    s.OutputAr[0].Y = 68;
    s.OutputAr[0].X = 600; // not connected and out of range: two lines
    EXPECT_EQ(CheckNewComponent(s),
              (QStringList{QStringLiteral("Error, \"Input2\" Top out of range"),
                           QStringLiteral("Not connect: \"Output1\""),
                           QStringLiteral("Error, \"Output1\" Top out of range")}));
}

// The one line expected is for the class name. Rows and ranks are filled in regardless: Y 50, 64
// and 70 give rows 1, 2 and 3, whatever the pins' order in the list.
TEST_F(ChecksTest, RowsAndRanksFollowThePinsPositionsEvenWhenACheckFails) {
    Make(3, 1);
    s.ClassNameText = QStringLiteral("Bad");
    s.InputAr[0].Y = 70;
    s.InputAr[1].Y = 50;
    s.InputAr[2].Y = 64; // between rows: rounds toward the top
    EXPECT_EQ(CheckNewComponent(s).size(), 1);
    EXPECT_EQ(s.InputAr[0].PosNo, 3);
    EXPECT_EQ(s.InputAr[1].PosNo, 1);
    EXPECT_EQ(s.InputAr[2].PosNo, 2);
    EXPECT_EQ(s.InputAr[0].OrderIndex, 2);
    EXPECT_EQ(s.InputAr[1].OrderIndex, 0);
    EXPECT_EQ(s.InputAr[2].OrderIndex, 1);
}

TEST_F(ChecksTest, ScrollingChangesNeitherRowsNorRangeChecks) {
    Make(3, 1);
    s.SetFrameSize(33, 503);
    // The body made for the small frame would no longer match the new height, so it is drawn
    // again.
    s.Body = Picture(s.ImageWidth(), s.ImageHeight());
    s.InputAr[2].Y = 290;
    ASSERT_EQ(CheckNewComponent(s), QStringList());
    const int row = s.InputAr[2].PosNo;
    s.SetScrollPos(150);
    ASSERT_EQ(CheckNewComponent(s), QStringList());
    EXPECT_EQ(s.InputAr[2].PosNo, row);
    EXPECT_EQ(row, 25);
    // The last usable row is 41 + 501 - 5 = 537, so 538 is just outside. The surface is still
    // scrolled by 150 here, which shows that the limit does not move with it.
    s.InputAr[2].Y = 41 + 501 - 5 + 1; // below the image's last usable row, scrolled or not
    EXPECT_EQ(CheckNewComponent(s),
              QStringList{QStringLiteral("Error, \"Input3\" Top out of range")});
}

} // namespace
