// A main window with its document view, driven by mouse events at content positions: each event
// goes to the view's drawing surface at the place that shows the position at the view's zoom and
// scroll, and the circuit's invariants are checked after every step.
#pragma once

#include "ShellFixture.h"

#include "document/Invariants.h"
#include "library/Lib.h"
#include "model/Connection.h"
#include "shell/DocView.h"

#include <QApplication>
#include <QMouseEvent>
#include <initializer_list>

class ViewTest : public ShellTest {
protected:
    TDocView* View = nullptr;
    QWidget* Surface = nullptr;

    void SetUp() override {
        MakeLibrary();
        StartForm();
        View = Form->ViewOf(&Doc());
        ASSERT_NE(View, nullptr);
        Surface = View->viewport();
    }

    // What a palette button does: its element code becomes current, link drawing ends.
    void Choose(int32_t code) {
        Doc().SetTool(code);
        Doc().ResetLinkMode();
    }
    void Check() {
        const QStringList broken = CheckInvariants(Doc());
        EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
    }
    // The viewport position showing content point p at the view's zoom.
    QPointF ToSurface(QPointF p) const {
        return (p - View->ContentAt(QPointF(0, 0))) * View->Zoom();
    }
    void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = {}) {
        QMouseEvent e(type, at, Surface->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(Surface, &e);
    }
    void MoveTo(QPointF p, Qt::MouseButtons held = Qt::NoButton) {
        Send(QEvent::MouseMove, ToSurface(p), Qt::NoButton, held);
        Check();
    }
    void ClickAt(QPointF p) {
        MoveTo(p);
        const QPointF s = ToSurface(p);
        Send(QEvent::MouseButtonPress, s, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, s, Qt::LeftButton, Qt::NoButton);
        Check();
    }
    void DragAlong(QPointF from, std::initializer_list<QPointF> path) {
        MoveTo(from);
        Send(QEvent::MouseButtonPress, ToSurface(from), Qt::LeftButton, Qt::LeftButton);
        QPointF last = from;
        for (QPointF p : path)
            MoveTo(last = p, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, ToSurface(last), Qt::LeftButton, Qt::NoButton);
        Check();
    }
    // A pointer position in the pin's zone that snaps onto its connection point.
    QPointF Aim(const TElement& e, bool output) {
        const QPoint p = ConnectionPoint(e, output, 0, Form->Lib(), Doc().CellSize());
        const bool zoneRight = e.IsMarker() ? !IsInputMarkerCode(e.LibID()) : !output;
        return QPointF(p + QPoint(zoneRight ? 3 : -3, 0));
    }
};
