/*
 * Shows part of a wider child widget by moving it FPosition pixels to the left. Arrow clicks and
 * size changes of either widget go through SetPosition, which clamps the offset and lets Relayout
 * place the child and show only the arrows that lead somewhere.
 */
#include "library/ui/PageScroller.h"

#include <QEvent>
#include <QToolButton>
#include <algorithm>

// A step of at least 2 keeps the arrows, half a step wide, at one pixel or more.
TPageScroller::TPageScroller(int step, QWidget* parent)
    : QWidget(parent), FStep(std::max(step, 2)) {
    FBack = new QToolButton(this);
    FBack->setArrowType(Qt::LeftArrow);
    FForward = new QToolButton(this);
    FForward->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {FBack, FForward}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    connect(FBack, &QToolButton::clicked, this, [this] { PageScroll(-1); });
    connect(FForward, &QToolButton::clicked, this, [this] { PageScroll(1); });
}

void TPageScroller::SetControl(QWidget* control) {
    if (FControl) FControl->removeEventFilter(this);
    FControl = control;
    if (FControl) {
        // Changing the parent hides a widget, hence the show below.
        FControl->setParent(this);
        FControl->installEventFilter(this);
        FControl->show();
    }
    FPosition = 0;
    Relayout();
}

int TPageScroller::MaxPosition() const {
    return FControl ? std::max(0, FControl->width() - width()) : 0;
}

void TPageScroller::SetPosition(int position) {
    // With a step of 32 and a maximum of 48, a second step forward asks for 64 and stops at 48.
    FPosition = std::clamp(position, 0, MaxPosition());
    Relayout();
}

void TPageScroller::PageScroll(int requestedStep) {
    SetPosition(FPosition + (requestedStep > 0 ? FStep : -FStep));
}

void TPageScroller::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A wider scroller lowers the maximum, so the old offset is clamped again.
    SetPosition(FPosition);
}

bool TPageScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FControl && event->type() == QEvent::Resize) SetPosition(FPosition);
    return QWidget::eventFilter(watched, event);
}

void TPageScroller::Relayout() {
    if (FControl) FControl->move(-FPosition, 0);
    const int arrow = FStep / 2;
    FBack->setGeometry(0, 0, arrow, height());
    FForward->setGeometry(width() - arrow, 0, arrow, height());
    FBack->setVisible(FPosition > 0);
    FForward->setVisible(FPosition < MaxPosition());
    // The control became a child after the arrows and would otherwise cover them.
    FBack->raise();
    FForward->raise();
}
