#include "shell/DocView.h"

#include "model/CrcDoc.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TDocView::TDocView(TCircuitDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), FDoc(doc) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(doc.CellSize());
        bar->setTracking(true);
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { ScrollBarMoved(Qt::Horizontal, v); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { ScrollBarMoved(Qt::Vertical, v); });
    UpdateRanges();
}

void TDocView::UpdateRanges() {
    const QSize page = viewport()->size();
    FSyncing = true;
    horizontalScrollBar()->setRange(0, std::max(0, TCircuitDoc::ContentWidth - page.width()));
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    verticalScrollBar()->setRange(0, std::max(0, TCircuitDoc::ContentHeight - page.height()));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    FSyncing = false;
}

void TDocView::ScrollBarMoved(Qt::Orientation orientation, int value) {
    if (FSyncing) return;
    // The document keeps its offsets on the grid; the bar shows where it ended.
    const int pos = FDoc.ScrollTo(orientation, value);
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    if (pos != value) {
        FSyncing = true;
        bar->setValue(pos);
        FSyncing = false;
    }
    viewport()->update();
}

void TDocView::SyncFromDoc() {
    FSyncing = true;
    horizontalScrollBar()->setValue(FDoc.ScrollX());
    verticalScrollBar()->setValue(FDoc.ScrollY());
    FSyncing = false;
    viewport()->update();
}

void TDocView::scrollContentsBy(int, int) {
    // Nothing moves by itself: every paint draws the whole visible picture from the offsets.
    viewport()->update();
}

void TDocView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    FDoc.Paint(painter);
}

void TDocView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    FDoc.Resize(viewport()->width(), viewport()->height());
    UpdateRanges();
    // A larger window may leave the old offsets beyond the new range.
    FDoc.ScrollTo(Qt::Horizontal, FDoc.ScrollX());
    FDoc.ScrollTo(Qt::Vertical, FDoc.ScrollY());
    SyncFromDoc();
}

void TDocView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    FDoc.MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    SyncFromDoc();
}

void TDocView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    FDoc.MouseMove(event->modifiers(), p.x(), p.y());
    SyncFromDoc();
}

void TDocView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    FDoc.MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    SyncFromDoc();
}

void TDocView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: the double-click handler first, then the press.
    FDoc.DblClick(event->modifiers());
    mousePressEvent(event);
}

void TDocView::keyPressEvent(QKeyEvent* event) {
    FDoc.KeyDown(event->key(), event->modifiers());
    SyncFromDoc();
}

void TDocView::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    FDoc.KeyUp(event->key(), event->modifiers());
}

void TDocView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    FDoc.UnFocus();
}

bool TDocView::focusNextPrevChild(bool) {
    // Tab stays with the document, like the arrow keys.
    return false;
}
