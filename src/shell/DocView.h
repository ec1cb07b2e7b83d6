// The document view: a scroll area that owns the scroll bars and passes paint, mouse, key, focus
// and resize events to its document, in the document's own terms.
#pragma once

#include <QAbstractScrollArea>

class TCircuitDoc;

class TDocView : public QAbstractScrollArea {
    Q_OBJECT
public:
    TDocView(TCircuitDoc& doc, QWidget* parent = nullptr);

    TCircuitDoc& Doc() const { return FDoc; }
    // Takes the document's scroll offsets into the scroll bars (after the document scrolled
    // itself, by keys or while dragging) and repaints the drawing surface.
    void SyncFromDoc();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateRanges();
    void ScrollBarMoved(Qt::Orientation orientation, int value);

    TCircuitDoc& FDoc;
    bool FSyncing = false;
};
