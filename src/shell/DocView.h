// The document view: a scroll area that owns the scroll bars and passes paint, mouse, key, focus
// and resize events to its document, in the document's own terms. It also keeps the document's
// zoom (10 % to 400 %): the drawing is scaled, and pointer positions are taken back to content
// pixels before the document sees them, so every editing rule works the same at every zoom.
#pragma once

#include <QAbstractScrollArea>
#include <QPointF>

class QLineEdit;
class TCircuitDoc;
class TIOMarker;

class TDocView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 4.0;

    TDocView(TCircuitDoc& doc, QWidget* parent = nullptr);

    TCircuitDoc& Doc() const { return FDoc; }
    // Takes the document's scroll offsets into the scroll bars (after the document scrolled
    // itself, by keys or while dragging) and repaints the drawing surface.
    void SyncFromDoc();

    double Zoom() const { return FZoom; }
    // Sets the zoom, clamped to MinZoom..MaxZoom, keeping the content point under `anchor` (a
    // viewport position; the viewport's centre when null) where it is.
    void SetZoom(double zoom, const QPoint* anchor = nullptr);
    // The next larger or smaller of the zoom steps (10, 25, 33, 50, 67, 75, 100, 150, 200, 300,
    // 400 %), about the viewport's centre.
    void ZoomIn();
    void ZoomOut();
    // The used area (or the selection's) fills the view, at no more than 400 %; nothing to fit
    // leaves the zoom as it is.
    void Fit();
    void FitSelection();
    // The content point shown at viewport position `pos`.
    QPointF ContentAt(const QPointF& pos) const;
    // A viewport position in the document's client coordinates (what its pointer handlers and
    // GridPointAt take).
    QPoint ClientAt(const QPointF& pos) const;

    // The tool tip at content point `content`: a component's name and class, a pin's number and
    // name, a marker's value, or a probe: the value a pin's or a wire's net had after the last
    // run, or why it has none. Empty where there is nothing to tell.
    QString ToolTipAt(const QPointF& content) const;

    // Opens the value editor over input marker `marker`: its value in decimal, selected. Enter
    // sets the value it reads (decimal, negative, 0x hex, 0b binary; ParseMarkerValue) or, for
    // text that is no value of the marker, says why and stays open; Escape, or the editor losing
    // the focus, leaves the value as it was.
    void EditInputValue(TIOMarker& marker);
    // The open value editor (nullptr when none is open).
    QLineEdit* ValueEditor() const { return FValueEditor; }
    // What the value editor does with its text: true when the value was set and it closed.
    bool CommitValueEditor();
    void CloseValueEditor();

signals:
    void ZoomChanged(double zoom);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateRanges();
    void ScrollBarMoved(Qt::Orientation orientation, int value);
    // Resizes the document's drawing surface to the viewport in content pixels.
    void ResizeDoc();
    // Shows content from `topLeft` on: the document's scroll offsets take its grid part, the
    // view keeps the rest (less than a cell), so that a zoom keeps its anchor exactly.
    void SetOrigin(QPointF topLeft);
    QPointF Origin() const;
    void FitRect(const QRect& area);

    TCircuitDoc& FDoc;
    bool FSyncing = false;
    double FZoom = 1.0;
    QPointF FFine; // content pixels between the grid-aligned scroll offsets and the view
    bool FSpaceHeld = false;
    bool FPanning = false; // a middle-button or Space drag moves the view
    QPointF FPanStart;     // viewport position where the pan began
    QPointF FPanOrigin;    // Origin() then
    QLineEdit* FValueEditor = nullptr;
    TIOMarker* FValueMarker = nullptr; // the marker the value editor edits
};
