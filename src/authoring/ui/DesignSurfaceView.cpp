/*
 * Passes painting and mouse input on to the design surface in widget coordinates. Presses and
 * releases count only for the left button, while moves are passed on with or without a button.
 * Each forwarded event ends in the same step, which takes over the surface's cursor, tells the
 * owner and repaints.
 */
#include "authoring/ui/DesignSurfaceView.h"

#include "authoring/DesignSurface.h"

#include <QMouseEvent>
#include <QPainter>

TDesignSurfaceView::TDesignSurfaceView(TDesignSurface& surface, QWidget* parent)
    : QWidget(parent), FSurface(surface) {
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // follow a plain hover.
    setMouseTracking(true);
    // Promises Qt that paintEvent covers every pixel, so the fill there has to stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDesignSurfaceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    FSurface.Paint(painter);
}

void TDesignSurfaceView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    FSurface.MouseDown(p.x(), p.y());
    AfterMouse();
}

void TDesignSurfaceView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    FSurface.MouseMove(p.x(), p.y());
    AfterMouse();
}

void TDesignSurfaceView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    FSurface.MouseUp(p.x(), p.y());
    AfterMouse();
}

void TDesignSurfaceView::AfterMouse() {
    switch (FSurface.Cursor()) {
    case TSurfaceCursor::SizeHor:
        setCursor(Qt::SizeHorCursor);
        break;
    case TSurfaceCursor::SizeVer:
        setCursor(Qt::SizeVerCursor);
        break;
    case TSurfaceCursor::Hand:
        setCursor(Qt::PointingHandCursor);
        break;
    case TSurfaceCursor::Drag:
        setCursor(Qt::ClosedHandCursor);
        break;
    default:
        unsetCursor();
        break;
    }
    if (OnChanged) OnChanged();
    update();
}
