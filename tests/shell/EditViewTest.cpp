// Editing through the real document view: the same pointer and key events as the headless editing
// tests, sent to the view's drawing surface in the running main window.
#include "ViewFixture.h"

#include "document/Invariants.h"
#include "library/Lib.h"
#include "model/Connection.h"
#include "shell/DocView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace {
using EditView = ViewTest;

// The steps build on each other: the circuit placed and wired first is then compiled, dragged and
// deleted. The ASSERTs on the list sizes guard the element references taken from index 0.
TEST_F(EditView, PlacesWiresRunsDragsAndDeletesWithTheMouse) {
    Choose(ecInput1);
    EXPECT_EQ(Form->StatusText(2), "");
    // The point is off the grid on purpose: 104 and 97 both come out as 100 in the status bar.
    ClickAt({104, 97});
    // The status bar shows the grid point under the pointer and the modified mark.
    EXPECT_EQ(Form->StatusText(0), "X=100");
    EXPECT_EQ(Form->StatusText(1), "Y=100");
    EXPECT_EQ(Form->StatusText(2), "Modified");
    Choose(GateId(QStringLiteral("Not")));
    ClickAt({200, 90}); // input (190, 100), output (240, 100)
    Choose(ecOutput1);
    ClickAt({400, 100});
    ASSERT_EQ(Doc().InputList().size(), 1u);
    ASSERT_EQ(Doc().ComponentList().size(), 1u);
    ASSERT_EQ(Doc().OutputList().size(), 1u);
    TIOMarker& in = *Doc().InputList()[0];
    TBaseComponent& gate = *Doc().ComponentList()[0];
    TIOMarker& out = *Doc().OutputList()[0];
    EXPECT_EQ(Doc().Tool(), ecSelect);

    // Both pairs of points are computed before the first click. The link tool has to be chosen
    // again on each pass because finishing a wire puts the view back to ecSelect.
    for (auto [from, to] : {std::pair{Aim(in, true), Aim(gate, false)},
                            std::pair{Aim(gate, true), Aim(out, false)}}) {
        Choose(ecLink);
        ClickAt(from);
        ClickAt(to);
        EXPECT_EQ(Doc().Tool(), ecSelect);
    }
    ASSERT_EQ(Doc().LinkList().size(), 2u);
    EXPECT_NE(in.MainNode(), nullptr);
    EXPECT_NE(gate.Input()[0], nullptr);
    EXPECT_NE(gate.Output()[0], nullptr);
    EXPECT_NE(out.MainNode(), nullptr);

    for (bool value : {false, true}) {
        in.SetValue(value);
        Doc().Compile();
        EXPECT_EQ(Doc().OutputValue(out), !value);
    }

    // Both wires are straight: the gate slides along them, the wires stay on its pins.
    ClickAt({210, 95});
    ASSERT_TRUE(gate.Selected());
    // The pointer travels (40, 40) in total, but only the x part counts along horizontal wires:
    // the gate goes from (200, 90) to (240, 90) and its input pin from 190 to 230, where the first
    // wire then ends.
    DragAlong({210, 95}, {{230, 95}, {250, 135}});
    EXPECT_EQ(QPoint(gate.X(), gate.Y()), QPoint(240, 90));
    EXPECT_EQ(Doc().LinkList()[0]->Nodes.back()->X, 230);

    // The gate is still selected after the drag. Both wires go with it, so the gate reference must
    // not be used from here on; the input marker stays.
    QTest::keyClick(View, Qt::Key_Delete);
    Check();
    EXPECT_TRUE(Doc().ComponentList().empty());
    EXPECT_TRUE(Doc().LinkList().empty());
    EXPECT_EQ(in.MainNode(), nullptr);
}

TEST_F(EditView, ADoubleClickEndsAWireAndTheArrowKeysMoveTheScrollBars) {
    Choose(ecLink);
    ClickAt({300, 300});
    const QPointF at = ToSurface({300, 300});
    // Qt reports the second press of a double click as MouseButtonDblClick. Since it falls on the
    // point where the wire began, the wire has no length and no link is kept.
    Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Check();
    EXPECT_TRUE(Doc().LinkList().empty());
    EXPECT_EQ(Doc().LinkMode(), lmCreate);
    EXPECT_EQ(Doc().Tool(), ecSelect);

    QTest::keyClick(View, Qt::Key_Right);
    QTest::keyClick(View, Qt::Key_Down);
    EXPECT_EQ(Doc().ScrollX(), 50);
    EXPECT_EQ(Doc().ScrollY(), 50);
    EXPECT_EQ(View->horizontalScrollBar()->value(), 50);
    EXPECT_EQ(View->verticalScrollBar()->value(), 50);
}

TEST_F(EditView, ARectangleDraggedPastTheRightEdgeScrollsTheView) {
    const int width = Surface->width();
    ASSERT_GT(width, 100);
    MoveTo(QPoint(width - 50, 100));
    Send(QEvent::MouseButtonPress, ToSurface(QPoint(width - 50, 100)), Qt::LeftButton,
         Qt::LeftButton);
    for (int k = 0; k < 3; ++k) {
        // This point is already in surface coordinates, 5 pixels past the edge. Each such move
        // scrolls by 50, so three give 150.
        Send(QEvent::MouseMove, QPoint(width + 5, 100), Qt::NoButton, Qt::LeftButton);
        Check();
    }
    EXPECT_EQ(Doc().ScrollX(), 150);
    EXPECT_EQ(View->horizontalScrollBar()->value(), 150);
    EXPECT_TRUE(Doc().Moving());
    Send(QEvent::MouseButtonRelease, QPoint(width + 5, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Doc().Moving());
}

} // namespace
