/*
 * Drives the surface on which a new component's frame and pins are arranged, using the same mouse
 * calls a panel would make, and reads the resulting geometry back from its public state. Show
 * derives the layout from the document's markers. Moves, presses and releases then resize the
 * frame or shift a pin, and scrolling offsets the frame against the pin rows. The expected numbers
 * rest on a 10-pixel grid, a panel 610 wide and 315 high, and a frame whose image is 2 pixels
 * smaller each way.
 */
#include "authoring/DesignSurface.h"

#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>

namespace {

using B = TCircuitBuilder;

// A document with `inputs` and `outputs` 1-bit markers and nothing else.
class SurfaceTest : public ::testing::Test {
protected:
    // Ends with Show, so a test starts from a finished default layout. The document is never built
    // here: the markers alone are enough for the surface.
    void Make(int inputs, int outputs) {
        TCircuitBuilder b(doc);
        for (int i = 0; i < inputs; ++i)
            b.AddInput(ecInput1, 20, 100 + 20 * i);
        for (int i = 0; i < outputs; ++i)
            b.AddOutput(ecOutput1, 400, 100 + 20 * i);
        doc.SetDocName(QStringLiteral("Half Adder"));
        s.Show(doc);
    }
    // Moves the pointer onto (x, y), presses, drags to (tx, ty) and releases there.
    void Drag(int x, int y, int tx, int ty) {
        // The move has to come before the press, because hovering over an edge is what sets
        // HResize or VResize. A pin can be picked up by the press alone, as some tests below do.
        s.MouseMove(x, y);
        s.MouseDown(x, y);
        s.MouseMove(tx, ty);
        s.MouseUp(tx, ty);
    }

    TFakeHost host;
    TCircuitDoc doc{host};
    TDesignSurface s;
};

TEST_F(SurfaceTest, ShowLaysOutBothSidesFromTheSameRow) {
    Make(3, 1);
    EXPECT_EQ(s.MaxIO, 3);
    EXPECT_EQ(s.InputCount, 3);
    EXPECT_EQ(s.OutputCount, 1);
    EXPECT_EQ(s.FrameWidth(), 33);
    // The side with more pins sets the height: three pins need four cells of 10 plus 3, which is
    // 43. With two pins it is 33.
    EXPECT_EQ(s.FrameHeight(), 43);
    EXPECT_EQ(s.FrameTop(), 40);
    // Integer halves: 305 - 16 = 289, which puts the image's left edge at 290 and the input pins
    // at 280.
    EXPECT_EQ(s.FrameLeft(), 610 / 2 - 33 / 2);
    EXPECT_EQ(s.ImageLeft(), s.FrameLeft() + 1);
    EXPECT_EQ(s.ImageHeight(), 41);
    // The first row lies one cell below the frame top at 40. The single output starts at 50 as
    // well and is not centred against the three inputs.
    const int rows[] = {50, 60, 70};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.InputAr[size_t(i)].Y, rows[i]);
        EXPECT_EQ(s.InputAr[size_t(i)].X, s.ImageLeft() - 10);
        EXPECT_EQ(s.InputAr[size_t(i)].Dif, -10);
        EXPECT_EQ(s.InputAr[size_t(i)].Tp, 0);
    }
    EXPECT_EQ(s.OutputAr[0].Y, 50);
    EXPECT_EQ(s.OutputAr[0].Tp, 1);
    EXPECT_EQ(s.OutputAr[0].X, s.FrameRight() + 1);
    EXPECT_EQ(s.InputAr[1].Name, QStringLiteral("Input2"));
    EXPECT_EQ(s.ScrollMax(), 0);
    EXPECT_EQ(s.TComponentName, QStringLiteral("THalfAdder"));
    EXPECT_EQ(s.ClassNameText, QStringLiteral("THalfAdder"));
    EXPECT_EQ(s.Icon.Width(), 24);
    EXPECT_EQ(s.Icon.Height(), 24);
    EXPECT_TRUE(s.Body.Image.isNull());
    EXPECT_EQ(s.StatusText(0), QStringLiteral(" Icon must be 24x24"));
    EXPECT_EQ(s.StatusText(1), QStringLiteral(" Body image must be 31x41"));
}

TEST_F(SurfaceTest, MultiBitMarkersGiveOnePinPerWiredBit) {
    TCircuitBuilder b(doc);
    b.AddInput(ecInput1, 20, 50, QStringLiteral("En")); // no wire: still a pin
    TIOMarker* bus = b.AddInput(ecInput8, 20, 100, QStringLiteral("D"));
    TIOMarker* out = b.AddOutput(ecOutput16, 400, 100, QStringLiteral("Q"));
    // Bit 3 is wired before bit 0, yet the pins are expected in bit order. Unwired bits get no
    // pin, so 8 and 16 bits shrink to two pins each.
    for (int bit : {3, 0}) {
        const QPoint in = b.PinPoint(B::Out(bus, bit));
        b.Stub(B::Out(bus, bit), {QPoint(in.x() + 20, in.y())});
        const QPoint o = b.PinPoint(B::In(out, bit));
        b.Stub(B::In(out, bit), {QPoint(o.x() - 20, o.y())});
    }
    s.Show(doc);
    ASSERT_EQ(s.InputAr.size(), 3u);
    EXPECT_EQ(s.InputAr[0].Name, QStringLiteral("En"));
    EXPECT_EQ(s.InputAr[1].Name, QStringLiteral("D[0]"));
    EXPECT_EQ(s.InputAr[2].Name, QStringLiteral("D[3]"));
    EXPECT_EQ(s.InputAr[2].OrderIndex, 1 + 3); // marker position plus bit, until compiled
    ASSERT_EQ(s.OutputAr.size(), 2u);
    EXPECT_EQ(s.OutputAr[0].Name, QStringLiteral("Q[0]"));
    EXPECT_EQ(s.OutputAr[1].Name, QStringLiteral("Q[3]"));
    EXPECT_EQ(s.FrameHeight(), 43);
}

// One drag of the right edge: the pointer's final x, then the frame width and left edge expected
// after release.
struct TWidthCase {
    int ToX;
    int Width; // after release
    int Left;
};

class WidthDragTest : public SurfaceTest, public ::testing::WithParamInterface<TWidthCase> {};

TEST_P(WidthDragTest, WidthSnapsAndStaysWithinLimits) {
    Make(2, 1);
    // At y = 60 the pointer is within the frame's height, 40 to 73, and clear of the only output
    // pin, which sits at 50.
    const int grip = s.FrameRight() + 1;
    s.MouseMove(grip, 60);
    EXPECT_TRUE(s.HResize);
    EXPECT_EQ(s.Cursor(), TSurfaceCursor::SizeHor);
    s.MouseDown(grip, 60);
    EXPECT_TRUE(s.HMove);
    s.MouseMove(GetParam().ToX, 60);
    s.MouseUp(GetParam().ToX, 60);
    EXPECT_FALSE(s.HMove);
    EXPECT_EQ(s.FrameWidth(), GetParam().Width);
    EXPECT_EQ(s.FrameLeft(), GetParam().Left);
    EXPECT_EQ(s.OutputAr[0].X, s.FrameRight() + 1); // the output pins follow the right edge
    EXPECT_EQ(s.InputAr[0].X, s.ImageLeft() - 10);
    EXPECT_EQ(s.StatusText(1),
              QStringLiteral(" Body image must be %1x31").arg(GetParam().Width - 2));
}

// Widths end in 3: 111 becomes 113 and 32 becomes 33. Between the limits the left edge stays at
// 289. At a limit it moves to 305 minus half of 30 or 400, not half of the final 33 or 403.
INSTANTIATE_TEST_SUITE_P(Drags, WidthDragTest,
                         ::testing::Values(TWidthCase{0, 33, 305 - 15},     // far left
                                           TWidthCase{800, 403, 305 - 200}, // far right
                                           TWidthCase{400, 113, 305 - 16},  // 111 wide
                                           TWidthCase{321, 33, 305 - 16})); // 32 wide

TEST_F(SurfaceTest, HeightDragKeepsRoomForThePinsAndGrowsTheScrollRange) {
    Make(3, 1);
    const int x = s.FrameLeft() + 10;
    s.MouseMove(x, 40 + 43 + 1);
    EXPECT_TRUE(s.VResize);
    EXPECT_EQ(s.Cursor(), TSurfaceCursor::SizeVer);
    s.MouseDown(x, 84);
    s.MouseMove(x, 20); // above the pins' rows
    EXPECT_EQ(s.FrameHeight(), 43);
    // 500 - 40 = 460 becomes 463 already during the drag, before the release. The scroll range
    // then grows to 463 + 10 - 315 + 40 = 198.
    s.MouseMove(x, 500); // below the visible area
    EXPECT_EQ(s.FrameHeight(), 463);
    EXPECT_EQ(s.ScrollMax(), 463 + 10 - 315 + 40);
    s.MouseUp(x, 500);
    EXPECT_FALSE(s.VMove);
    EXPECT_EQ(s.FrameHeight(), 463);
    EXPECT_EQ(s.ImageHeight(), 461);
}

TEST_F(SurfaceTest, InputPinDroppedNearTheBodySnapsToItAndToARow) {
    Make(2, 1);
    const TIORec start = s.InputAr[0];
    s.MouseMove(start.X + 5, start.Y);
    EXPECT_EQ(s.Cursor(), TSurfaceCursor::Hand);
    s.MouseDown(start.X + 5, start.Y);
    ASSERT_TRUE(s.StartConnMove);
    EXPECT_EQ(s.ConnType, 0);
    EXPECT_EQ(s.ConnIndex, 0);
    s.MouseMove(s.ImageLeft() - 15, 127);
    s.MouseUp(s.ImageLeft() - 15, 127); // within two cells of the body
    EXPECT_EQ(s.InputAr[0].X, s.ImageLeft() - 10);
    // Rows round down to the grid: 127 gives 120, although 130 is nearer.
    EXPECT_EQ(s.InputAr[0].Y, 120);
    EXPECT_EQ(s.InputAr[0].Dif, -10);
    EXPECT_FALSE(s.StartConnMove);
}

TEST_F(SurfaceTest, InputPinDroppedFarAwayStaysWhereItWasLastMoved) {
    Make(2, 1);
    const TIORec start = s.InputAr[0];
    s.MouseDown(start.X + 5, start.Y);
    s.MouseMove(200, 123);
    EXPECT_EQ(s.InputAr[0].Dif, 200 - s.ImageLeft());
    // Released 140 pixels from the body, so nothing snaps. The x comes from the last move (200)
    // and the y from the release (127), which is why both points differ.
    s.MouseUp(150, 127);
    EXPECT_EQ(s.InputAr[0].X, 200); // the offset of the last move
    EXPECT_EQ(s.InputAr[0].Y, 127); // not snapped to a row
}

TEST_F(SurfaceTest, OutputPinStaysOutOfTheBodyAndAwayFromThePanelEdge) {
    Make(1, 2);
    const TIORec start = s.OutputAr[1];
    s.MouseDown(start.X + 2, start.Y);
    ASSERT_TRUE(s.StartConnMove);
    EXPECT_EQ(s.ConnType, 1);
    EXPECT_EQ(s.ConnIndex, 1);
    // Output pins are clamped during the move itself: never left of the image's right edge, and
    // never closer than 10 pixels to the panel's right side.
    s.MouseMove(s.ImageLeft() + 5, 90); // into the body
    EXPECT_EQ(s.OutputAr[1].X, s.ImageLeft() + s.ImageWidth());
    s.MouseMove(900, 90); // beyond the panel's right edge
    EXPECT_EQ(s.OutputAr[1].X, 610 - 10);
    s.MouseUp(900, 90);
    EXPECT_EQ(s.OutputAr[1].X, 610 - 10);
    EXPECT_EQ(s.OutputAr[1].Y, 90);
}

TEST_F(SurfaceTest, OutputPinDroppedNearTheBodySnaps) {
    Make(1, 2);
    const TIORec start = s.OutputAr[0];
    Drag(start.X + 2, start.Y, s.ImageLeft() + s.ImageWidth() + 6, 84);
    EXPECT_EQ(s.OutputAr[0].Y, 80);
    EXPECT_EQ(s.OutputAr[0].Dif, 0);
    EXPECT_EQ(s.OutputAr[0].X, s.FrameRight() + 1);
}

TEST_F(SurfaceTest, PinRowsStayInsideTheScrollableArea) {
    Make(2, 1);
    Drag(s.InputAr[1].X + 5, s.InputAr[1].Y, 100, -50);
    EXPECT_EQ(s.InputAr[1].Y, 10);
    // Pressed at y = 10, where the first drag left the pin. The lower bound includes the scroll
    // range, so a taller frame lets pins go further down.
    Drag(s.InputAr[1].X + 5, 10, 100, 2000);
    EXPECT_EQ(s.InputAr[1].Y, s.ScrollMax() + 315 - 10);
}

TEST_F(SurfaceTest, ScrollingMovesTheFrameButNotThePinRows) {
    Make(3, 1);
    // The frame must be made taller first, since the default layout has no scroll range and
    // position 100 would not be reachable.
    s.SetFrameSize(33, 503);
    ASSERT_GT(s.ScrollMax(), 100);
    const std::vector<TIORec> before = s.InputAr;
    s.SetScrollPos(100);
    EXPECT_EQ(s.FrameTop(), 40 - 100);
    EXPECT_EQ(s.ImageTop(), 41 - 100);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(s.InputAr[i].Y, before[i].Y);
    // The pointer finds pins by their surface row: visible y = Y - scroll.
    s.MouseMove(before[0].X + 5, before[0].Y - 100);
    EXPECT_EQ(s.Cursor(), TSurfaceCursor::Hand);
    // With a scroll of 100, visible y = 50 means surface row 150, where no pin lies. Without the
    // offset the pointer would still hit the first pin.
    s.MouseMove(before[0].X + 5, before[0].Y);
    EXPECT_EQ(s.Cursor(), TSurfaceCursor::Default);
}

TEST_F(SurfaceTest, ShowStartsAfreshEachTime) {
    Make(2, 2);
    Drag(s.FrameRight() + 1, 60, 500, 60);
    s.SetFrameSize(s.FrameWidth(), 603);
    // Set after the height, which creates the scroll range. The next drag subtracts these 50
    // pixels to hit the pin.
    s.SetScrollPos(50);
    Drag(s.InputAr[0].X + 5, s.InputAr[0].Y - 50, 100, 200);
    s.Body = s.Icon;
    s.ClassNameText = QStringLiteral("TOther");
    s.Show(doc);
    EXPECT_EQ(s.FrameWidth(), 33);
    EXPECT_EQ(s.FrameHeight(), 33);
    EXPECT_EQ(s.ScrollPos(), 0);
    EXPECT_EQ(s.ScrollMax(), 0);
    EXPECT_EQ(s.InputAr[0].Y, 50);
    EXPECT_EQ(s.InputAr[0].X, s.ImageLeft() - 10);
    EXPECT_TRUE(s.Body.Image.isNull());
    EXPECT_EQ(s.ClassNameText, QStringLiteral("THalfAdder"));
}

} // namespace
