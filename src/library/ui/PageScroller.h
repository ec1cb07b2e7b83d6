// A horizontal page scroller: shows a row of buttons wider than itself, moved one button at a time
// by two arrow buttons at its ends.
#pragma once

#include <QWidget>

class QToolButton;

class TPageScroller : public QWidget {
    Q_OBJECT
public:
    // `step` is the width of one button; the arrows are step / 2 wide.
    TPageScroller(int step, QWidget* parent);

    // The scrolled control (made a child of the scroller, at its left edge).
    void SetControl(QWidget* control);
    QWidget* Control() const { return FControl; }

    // Offset of the control's left edge behind the scroller's, 0 .. MaxPosition().
    int Position() const { return FPosition; }
    int MaxPosition() const;
    void SetPosition(int position);
    // One scroll step: a positive request moves the row one button on (to the left), any other
    // one button back.
    void PageScroll(int requestedStep);

    QToolButton* BackArrow() const { return FBack; }
    QToolButton* ForwardArrow() const { return FForward; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();

    int FStep;
    int FPosition = 0;
    QWidget* FControl = nullptr;
    QToolButton* FBack;
    QToolButton* FForward;
};
