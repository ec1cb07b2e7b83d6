// Zoom and pan of a document view: every editing rule works exactly at every zoom, a zoom keeps
// the point under the pointer, Fit shows the whole circuit, the scroll bars cover the drawing
// area, and each document keeps its own zoom.
#include "ViewFixture.h"

#include "document/Invariants.h"
#include "library/Lib.h"
#include "model/Connection.h"
#include "shell/DocView.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using ZoomView = ViewTest;

// Placing, wiring to pins, running, dragging along the wires and deleting, at four zooms, with the
// view scrolled off the grid so that the part of a cell the view keeps takes part.
TEST_F(ZoomView, EditingIsExactAtEveryZoom) {
    for (double zoom : {0.5, 1.0, 2.0, 4.0}) {
        SCOPED_TRACE(zoom);
        Form->ActNewExecute();
        View = Form->ViewOf(&Doc());
        Surface = View->viewport();
        View->SetZoom(zoom);
        const QPoint anchor(7, 5);
        View->SetZoom(zoom * 1.25, &anchor); // about a point off the grid
        View->SetZoom(zoom, &anchor);
        ASSERT_DOUBLE_EQ(View->Zoom(), zoom);

        Choose(ecInput1);
        ClickAt({100, 100});
        Choose(GateId(QStringLiteral("Not")));
        ClickAt({200, 90});
        Choose(ecOutput1);
        ClickAt({300, 100});
        ASSERT_EQ(Doc().InputList().size(), 1u);
        ASSERT_EQ(Doc().ComponentList().size(), 1u);
        ASSERT_EQ(Doc().OutputList().size(), 1u);
        TIOMarker& in = *Doc().InputList()[0];
        TBaseComponent& gate = *Doc().ComponentList()[0];
        TIOMarker& out = *Doc().OutputList()[0];
        EXPECT_EQ(QPoint(gate.X(), gate.Y()), QPoint(200, 90));

        for (auto [from, to] : {std::pair{Aim(in, true), Aim(gate, false)},
                                std::pair{Aim(gate, true), Aim(out, false)}}) {
            Choose(ecLink);
            ClickAt(from);
            ClickAt(to);
        }
        ASSERT_EQ(Doc().LinkList().size(), 2u);
        EXPECT_NE(in.MainNode(), nullptr);
        EXPECT_NE(gate.Input()[0], nullptr);
        EXPECT_NE(gate.Output()[0], nullptr);
        EXPECT_NE(out.MainNode(), nullptr);
        in.SetValue(true);
        Doc().Compile();
        EXPECT_FALSE(Doc().OutputValue(out));

        ClickAt({210, 95});
        ASSERT_TRUE(gate.Selected());
        DragAlong({210, 95}, {{230, 95}, {250, 95}});
        EXPECT_EQ(QPoint(gate.X(), gate.Y()), QPoint(240, 90));
        EXPECT_EQ(Doc().LinkList()[0]->Nodes.back()->X, 230);

        // A rectangle from empty space around everything selects it; Delete removes it.
        DragAlong({60, 60}, {{200, 150}, {360, 160}});
        EXPECT_TRUE(gate.Selected());
        QTest::keyClick(View, Qt::Key_Delete);
        Check();
        EXPECT_TRUE(Doc().ComponentList().empty());
        EXPECT_TRUE(Doc().LinkList().empty());
    }
}

// Paste puts the copy where the pointer is: the same content point gives the same place at
// every zoom.
TEST_F(ZoomView, PasteLandsUnderThePointerAtEveryZoom) {
    std::vector<QPoint> landed;
    for (double zoom : {1.0, 0.5, 2.0}) {
        SCOPED_TRACE(zoom);
        Form->ActNewExecute();
        View = Form->ViewOf(&Doc());
        Surface = View->viewport();
        View->resize(800, 600);
        View->SetZoom(zoom);
        Choose(ecInput1);
        ClickAt({100, 100});
        Form->ActSelectAllExecute();
        Form->ActCopyExecute();
        const QPointF target = View->ContentAt(QPointF(0, 0)) + QPointF(173, 121);
        QCursor::setPos(Surface->mapToGlobal(ToSurface(target).toPoint()));
        ASSERT_TRUE(Surface->rect().contains(Surface->mapFromGlobal(QCursor::pos())));
        Form->ActPasteExecute();
        ASSERT_EQ(Doc().InputList().size(), 2u);
        const TIOMarker& copy = *Doc().InputList()[1];
        // Relative to where the view starts, so that the three views compare.
        landed.push_back(QPoint(copy.X(), copy.Y()) - View->ContentAt(QPointF(0, 0)).toPoint());
        Check();
    }
    // Within a cell of the spot at every zoom (the grid snaps it).
    for (size_t i = 1; i < landed.size(); ++i) {
        EXPECT_LE(std::abs(landed[i].x() - landed[0].x()), 10) << i;
        EXPECT_LE(std::abs(landed[i].y() - landed[0].y()), 10) << i;
    }
}

TEST_F(ZoomView, ZoomingKeepsThePointUnderThePointer) {
    View->resize(800, 600);
    View->horizontalScrollBar()->setValue(3000);
    View->verticalScrollBar()->setValue(2000);
    const QPoint at(333, 211);
    for (double zoom : {1.25, 4.0, 0.37, 1.0}) {
        const QPointF before = View->ContentAt(at);
        View->SetZoom(zoom, &at);
        EXPECT_NEAR(View->ContentAt(at).x(), before.x(), 1e-6) << zoom;
        EXPECT_NEAR(View->ContentAt(at).y(), before.y(), 1e-6) << zoom;
    }
    // Where the drawing area ends the view stops: at 10 % the window is taller than the area, so
    // the zoom keeps the point across but shows the area from its top.
    const QPointF wide = View->ContentAt(at);
    View->SetZoom(0.1, &at);
    EXPECT_NEAR(View->ContentAt(at).x(), wide.x(), 1e-6);
    EXPECT_EQ(View->ContentAt(QPointF(0, 0)).y(), 0.0);
    // Ctrl+wheel: one notch in is a quarter more.
    View->SetZoom(1.0);
    const QPointF before = View->ContentAt(at);
    QWheelEvent wheel(QPointF(at), Surface->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Surface, &wheel);
    EXPECT_DOUBLE_EQ(View->Zoom(), 1.25);
    EXPECT_NEAR(View->ContentAt(at).x(), before.x(), 1e-6);
    // The zoom stays within 10 % and 400 %, and steps through the fixed zooms.
    View->SetZoom(100);
    EXPECT_DOUBLE_EQ(View->Zoom(), TDocView::MaxZoom);
    View->SetZoom(0.001);
    EXPECT_DOUBLE_EQ(View->Zoom(), TDocView::MinZoom);
    View->ZoomIn();
    EXPECT_DOUBLE_EQ(View->Zoom(), 0.25);
    View->SetZoom(1.0);
    View->ZoomOut();
    EXPECT_DOUBLE_EQ(View->Zoom(), 0.75);
}

TEST_F(ZoomView, TheScrollBarsCoverTheDrawingAreaAtEveryZoom) {
    View->resize(1000, 700);
    const int c = Doc().CellSize();
    for (double zoom : {0.1, 0.5, 1.0, 2.0, 4.0}) {
        View->SetZoom(zoom);
        View->horizontalScrollBar()->setValue(View->horizontalScrollBar()->maximum());
        View->verticalScrollBar()->setValue(View->verticalScrollBar()->maximum());
        // The far corner of the drawing area comes into view, to within a cell...
        const QPointF far = View->ContentAt(QPointF(Surface->width(), Surface->height()));
        EXPECT_GE(far.x(), TCircuitDoc::ContentWidth - c) << zoom;
        EXPECT_GE(far.y(), TCircuitDoc::ContentHeight - c) << zoom;
        EXPECT_LE(Doc().ScrollX() + Doc().ClientWidth(), TCircuitDoc::ContentWidth + c) << zoom;
        // ...and so does the near one.
        View->horizontalScrollBar()->setValue(0);
        View->verticalScrollBar()->setValue(0);
        EXPECT_EQ(View->ContentAt(QPointF(0, 0)), QPointF(0, 0)) << zoom;
    }
}

TEST_F(ZoomView, FitShowsTheWholeCircuitAndPanMovesTheView) {
    View->resize(900, 600);
    // Two markers far apart: Fit must zoom out to show both.
    Choose(ecInput1);
    View->horizontalScrollBar()->setValue(700);
    View->verticalScrollBar()->setValue(500);
    ClickAt({1000, 800});
    View->horizontalScrollBar()->setValue(5500);
    View->verticalScrollBar()->setValue(3500);
    Choose(ecOutput1);
    ClickAt({6000, 4000});
    Form->ActFitExecute();
    const QRect used = Doc().UsedArea();
    const QPointF topLeft = ToSurface(used.topLeft()), bottomRight = ToSurface(used.bottomRight());
    EXPECT_GE(topLeft.x(), 0);
    EXPECT_GE(topLeft.y(), 0);
    EXPECT_LE(bottomRight.x(), Surface->width());
    EXPECT_LE(bottomRight.y(), Surface->height());
    EXPECT_LT(View->Zoom(), 0.2);
    EXPECT_EQ(Form->StatusText(5), QStringLiteral("%1%").arg(qRound(View->Zoom() * 100)));

    // Fit Selection: the input alone fills the view, up to 400 %.
    Doc().ResetSelection();
    Doc().InputList()[0]->SetSelected(true);
    Form->ActFitSelectionExecute();
    EXPECT_DOUBLE_EQ(View->Zoom(), TDocView::MaxZoom);
    const QPointF centre = ToSurface(QRectF(Doc().SelectionArea()).center());
    EXPECT_NEAR(centre.x(), Surface->width() / 2.0, 1.0);
    EXPECT_NEAR(centre.y(), Surface->height() / 2.0, 1.0);

    // A middle-button drag pans by the distance moved, in content pixels at the zoom.
    View->SetZoom(2.0);
    const QPointF origin = View->ContentAt(QPointF(0, 0));
    Send(QEvent::MouseButtonPress, QPointF(400, 300), Qt::MiddleButton, Qt::MiddleButton);
    Send(QEvent::MouseMove, QPointF(300, 260), Qt::NoButton, Qt::MiddleButton);
    Send(QEvent::MouseButtonRelease, QPointF(300, 260), Qt::MiddleButton, Qt::NoButton);
    EXPECT_NEAR(View->ContentAt(QPointF(0, 0)).x(), origin.x() + 50, 1e-6);
    EXPECT_NEAR(View->ContentAt(QPointF(0, 0)).y(), origin.y() + 20, 1e-6);
    EXPECT_EQ(Doc().InputList().size(), 1u) << "the pan placed nothing";
}

TEST_F(ZoomView, EachDocumentKeepsItsOwnZoom) {
    TDocView* first = View;
    QTest::keyClick(Form.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(first->Zoom(), 1.5);
    EXPECT_EQ(Form->StatusText(5), QStringLiteral("150%"));
    Form->ActNewExecute();
    TDocView* second = Form->ViewOf(&Doc());
    EXPECT_DOUBLE_EQ(second->Zoom(), 1.0);
    EXPECT_EQ(Form->StatusText(5), QStringLiteral("100%"));
    QTest::keyClick(Form.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(second->Zoom(), 0.75);
    EXPECT_DOUBLE_EQ(first->Zoom(), 1.5);
    Form->DocPageControl()->setCurrentIndex(0);
    EXPECT_EQ(Form->StatusText(5), QStringLiteral("150%"));
    QTest::keyClick(Form.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(first->Zoom(), 1.0);
}

} // namespace
