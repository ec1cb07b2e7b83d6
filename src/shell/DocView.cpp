/*
 * Shows a circuit document in a scrolling, zooming view and passes mouse and key input on to it.
 * The document holds the scroll offsets on its cell grid, while FFine holds the remaining part of
 * a cell, so zooming and panning can rest between cells. Positions in the viewport are divided by
 * FZoom and turned into client or content coordinates. After input or a zoom, SyncFromDoc copies
 * the document's offsets to the scroll bars, and FSyncing keeps that from being taken for a user's
 * scroll. Tooltips and the value editor work on top of this mapping.
 */
#include "shell/DocView.h"

#include "document/CrcDoc.h"
#include "library/Lib.h"
#include "model/Connection.h"
#include "model/MarkerValue.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Must stay in ascending order: ZoomIn takes the first larger entry and ZoomOut searches from the
// end for the first smaller one.
const double kZoomSteps[] = {0.1, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
// Room left around what Fit shows, in viewport pixels.
constexpr int kFitMargin = 20;
} // namespace

TDocView::TDocView(TCircuitDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), FDoc(doc) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, moves arrive only while a button is down, and neither the cursor shape nor
    // the document would follow the pointer.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // viewport.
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
    // The bars count content pixels: they cover the whole drawing area at every zoom.
    const int w = FDoc.ClientWidth(), h = FDoc.ClientHeight();
    // Changing a range can clamp a bar's value and emit valueChanged; the flag stops that from
    // scrolling the document halfway through the update.
    FSyncing = true;
    horizontalScrollBar()->setRange(0, std::max(0, TCircuitDoc::ContentWidth - w));
    horizontalScrollBar()->setPageStep(std::max(1, w));
    verticalScrollBar()->setRange(0, std::max(0, TCircuitDoc::ContentHeight - h));
    verticalScrollBar()->setPageStep(std::max(1, h));
    FSyncing = false;
}

// Handles a scroll made with the bars. It also clears the fine offset of that axis, so scrolling
// by bar ends on the grid even after a zoom or pan left the view between cells.
void TDocView::ScrollBarMoved(Qt::Orientation orientation, int value) {
    if (FSyncing) return;
    // The document keeps its offsets on the grid; the bar shows where it ended.
    const int pos = FDoc.ScrollTo(orientation, value);
    (orientation == Qt::Horizontal ? FFine.rx() : FFine.ry()) = 0;
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // If the document puts a request for 47 at 40, the bar is moved back to 40, under the flag so
    // that this doesn't come in as another scroll.
    if (pos != value) {
        FSyncing = true;
        bar->setValue(pos);
        FSyncing = false;
    }
    viewport()->update();
}

// The bars clamp to their ranges, so UpdateRanges must have run first if the client size changed.
// FFine is left as it is.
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

// The content point at the viewport's top left corner, including the part of a cell the document
// doesn't know about.
QPointF TDocView::Origin() const {
    return QPointF(FDoc.ScrollX(), FDoc.ScrollY()) + FFine;
}

// Moves the view so that `topLeft` is in its corner, split into a grid offset and a remainder. The
// limits use the document's client size, so after a zoom change ResizeDoc has to run first.
void TDocView::SetOrigin(QPointF topLeft) {
    // The view stops at the ends of the drawing area, as the scroll offsets do.
    topLeft.rx() = std::clamp(topLeft.x(), 0.0,
                              double(std::max(0, TCircuitDoc::ContentWidth - FDoc.ClientWidth())));
    topLeft.ry() = std::clamp(
        topLeft.y(), 0.0, double(std::max(0, TCircuitDoc::ContentHeight - FDoc.ClientHeight())));
    // With a cell of 10, an origin of 123.4 becomes an offset of 120 and a remainder of 3.4. The
    // remainder is kept just below one cell, which is what lets paintEvent manage with one extra
    // cell each way.
    const int c = FDoc.CellSize();
    const int sx = FDoc.ScrollTo(Qt::Horizontal, int(std::floor(topLeft.x())));
    const int sy = FDoc.ScrollTo(Qt::Vertical, int(std::floor(topLeft.y())));
    FFine = QPointF(std::clamp(topLeft.x() - sx, 0.0, double(c) - 1e-6),
                    std::clamp(topLeft.y() - sy, 0.0, double(c) - 1e-6));
    SyncFromDoc();
}

// Inverse of the mapping used for painting: viewport pixels to content pixels, with fractions
// kept.
QPointF TDocView::ContentAt(const QPointF& pos) const {
    return pos / FZoom + Origin();
}

// Only the fine part is added here, because client coordinates leave out the document's own scroll
// offsets. Rounding is by floor, so a drag to -0.5, outside the viewport, gives -1 and not 0.
QPoint TDocView::ClientAt(const QPointF& pos) const {
    const QPointF p = pos / FZoom + FFine;
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

void TDocView::ResizeDoc() {
    // The client size is in content pixels and rounds up, so a partly visible pixel counts: 1001
    // viewport pixels at zoom 2 make 501. UpdateRanges reads this size and therefore comes after.
    FDoc.Resize(int(std::ceil(viewport()->width() / FZoom)),
                int(std::ceil(viewport()->height() / FZoom)));
    UpdateRanges();
    // A larger surface may leave the old offsets beyond the new range.
    FDoc.ScrollTo(Qt::Horizontal, FDoc.ScrollX());
    FDoc.ScrollTo(Qt::Vertical, FDoc.ScrollY());
}

// Zooms while keeping the content under `anchor`, or under the viewport's centre, in place. The
// limits in SetOrigin win near the ends of the drawing area, where the anchored point may shift.
void TDocView::SetZoom(double zoom, const QPoint* anchor) {
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (std::abs(zoom - FZoom) < 1e-9) return;
    const QPointF at = anchor ? QPointF(*anchor) : QPointF(viewport()->rect().center());
    // Has to be read while FZoom and the offsets still hold their old values.
    const QPointF content = ContentAt(at);
    FZoom = zoom;
    ResizeDoc();
    // With the anchor at x = 200 and the origin at 100, zoom 1 shows content 300 there. At zoom 2
    // the origin becomes 300 - 200 / 2 = 200, and x = 200 still shows 300.
    SetOrigin(content - at / FZoom);
    emit ZoomChanged(FZoom);
}

void TDocView::ZoomIn() {
    // The small tolerance keeps a zoom equal to a step from matching that same step. From 1.25,
    // reached with the wheel, this goes to 1.5; past the last step nothing happens.
    for (double z : kZoomSteps)
        if (z > FZoom + 1e-6) return SetZoom(z);
}

void TDocView::ZoomOut() {
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < FZoom - 1e-6) return SetZoom(*it);
}

void TDocView::FitRect(const QRect& area) {
    // An empty circuit or selection leaves the view as it is.
    if (area.isEmpty()) return;
    const double w = std::max(1, viewport()->width() - 2 * kFitMargin);
    const double h = std::max(1, viewport()->height() - 2 * kFitMargin);
    // The tighter direction decides: a viewport of 840 x 640 leaves 800 x 600 inside the margins,
    // so an area of 400 x 200 allows 2 across and 3 down and gets 2.
    const double zoom = std::clamp(std::min(w / area.width(), h / area.height()), MinZoom, MaxZoom);
    const bool changed = std::abs(zoom - FZoom) > 1e-9;
    FZoom = zoom;
    ResizeDoc();
    // The area's centre in the viewport's centre.
    const QPointF centre = QRectF(area).center();
    // Done even when the zoom stays the same, so fitting again brings the area back to the centre.
    // Only the signal depends on a change.
    SetOrigin(centre - QPointF(viewport()->width(), viewport()->height()) / (2 * FZoom));
    if (changed) emit ZoomChanged(FZoom);
}

void TDocView::Fit() {
    FitRect(FDoc.UsedArea());
}

void TDocView::FitSelection() {
    FitRect(FDoc.SelectionArea());
}

void TDocView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.scale(FZoom, FZoom);
    // Follows the scaling because FFine is in content pixels. It shifts the grid-aligned picture
    // painted below by the part of a cell the view is off the grid.
    painter.translate(-FFine);
    // One cell more each way covers what the part of a cell kept by the view uncovers.
    const int c = FDoc.CellSize();
    FDoc.PaintArea(painter, QRect(FDoc.ScrollX(), FDoc.ScrollY(), FDoc.ClientWidth() + c,
                                  FDoc.ClientHeight() + c));
}

void TDocView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges are renewed with the bars' signals ignored, so the bars have to be set from the
    // document afterwards.
    ResizeDoc();
    SyncFromDoc();
}

void TDocView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // The middle button, or the left one with Space held, pans the view; the document never sees
    // that press.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && FSpaceHeld)) {
        FPanning = true;
        FPanStart = event->position();
        FPanOrigin = Origin();
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    // Other buttons pressed during a pan are ignored, so the document doesn't get a press whose
    // release the pan would swallow.
    if (FPanning) return;
    const QPoint p = ClientAt(event->position());
    FDoc.MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    SyncFromDoc();
}

void TDocView::mouseMoveEvent(QMouseEvent* event) {
    if (FPanning) {
        // Measured from where the pan began and not from the last move, so rounding doesn't add up
        // and the content returns under the pointer after hitting an end. A drag of 50 pixels to
        // the right at zoom 2 moves the origin 25 to the left.
        SetOrigin(FPanOrigin - (event->position() - FPanStart) / FZoom);
        return;
    }
    // While Space is held the hand cursor stays; otherwise the shape follows the tool and is set
    // only when it differs.
    if (!FSpaceHeld) {
        const Qt::CursorShape shape =
            FDoc.Tool() == ecPoke ? Qt::PointingHandCursor : Qt::ArrowCursor;
        if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
    }
    const QPoint p = ClientAt(event->position());
    FDoc.MouseMove(event->modifiers(), p.x(), p.y());
    SyncFromDoc();
}

void TDocView::mouseReleaseEvent(QMouseEvent* event) {
    if (FPanning) {
        // The pan goes on until both the middle and the left button are up.
        if (event->buttons() & (Qt::MiddleButton | Qt::LeftButton)) return;
        FPanning = false;
        viewport()->setCursor(FSpaceHeld ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint p = ClientAt(event->position());
    FDoc.MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    SyncFromDoc();
}

// Qt delivers this event in place of the second press, so each path that needs a press calls
// mousePressEvent itself.
void TDocView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton || FSpaceHeld) return mousePressEvent(event);
    // The Poke tool takes the second press as one more poke.
    if (event->button() == Qt::LeftButton && FDoc.Tool() == ecPoke) return mousePressEvent(event);
    // With the arrow, a double click on an input marker pokes it.
    if (event->button() == Qt::LeftButton && FDoc.Tool() == ecSelect) {
        const QPoint p = ClientAt(event->position());
        // When nothing is poked, the event carries on as an ordinary double click.
        if (FDoc.PokeAt(p.x(), p.y())) {
            SyncFromDoc();
            return;
        }
    }
    // The second press of a double click: the double-click handler first, then the press.
    FDoc.DblClick(event->modifiers());
    mousePressEvent(event);
}

void TDocView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the base class moves the scroll bars, and the change comes back through
    // ScrollBarMoved.
    if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
    // Ctrl+wheel zooms about the pointer, a quarter per notch.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const QPoint at = event->position().toPoint();
    // Fractions of a notch work too: half a notch multiplies the zoom by about 1.118. SetZoom
    // keeps the result within the limits.
    SetZoom(FZoom * std::pow(1.25, notches), &at);
    event->accept();
}

void TDocView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        // Space is kept for panning and never reaches the document; its repeats are swallowed
        // while it is held.
        if (!event->isAutoRepeat()) {
            FSpaceHeld = true;
            if (!FPanning) viewport()->setCursor(Qt::OpenHandCursor);
        }
        return;
    }
    FDoc.KeyDown(event->key(), event->modifiers());
    SyncFromDoc();
}

void TDocView::keyReleaseEvent(QKeyEvent* event) {
    // Held keys send repeated releases; dropping them lets the document see only the real one.
    if (event->isAutoRepeat()) return;
    if (event->key() == Qt::Key_Space) {
        FSpaceHeld = false;
        // Letting go of Space doesn't end a pan in progress. The mouse release does that and then
        // picks the cursor.
        if (!FPanning) viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    FDoc.KeyUp(event->key(), event->modifiers());
}

void TDocView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The release of Space would go to whichever widget has the focus by then, so the flag is
    // cleared here or it would stay set.
    FSpaceHeld = false;
    FDoc.UnFocus();
}

bool TDocView::focusNextPrevChild(bool) {
    // Tab stays with the document, like the arrow keys.
    return false;
}

bool TDocView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The event's position is relative to this widget, while ContentAt expects viewport
        // coordinates.
        const QPoint inViewport = viewport()->mapFrom(this, help->pos());
        const QString tip = ToolTipAt(ContentAt(inViewport));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QAbstractScrollArea::event(event);
}

namespace {
// The probe's words: " = 1", " = 0", or why there is no value.
QString ProbeText(TCircuitDoc::TProbe probe) {
    switch (probe) {
    case TCircuitDoc::TProbe::One:
        return QStringLiteral(" = 1");
    case TCircuitDoc::TProbe::Zero:
        return QStringLiteral(" = 0");
    case TCircuitDoc::TProbe::NoSource:
        return QStringLiteral(": no source");
    default:
        return QStringLiteral(": not run since the last change");
    }
}

// The distance from (x, y) to the segment from a to b, which runs horizontally or vertically.
double SegmentDistance(const TLinkNode& a, const TLinkNode& b, double x, double y) {
    // Clamping each coordinate on its own finds the nearest point only because the segment is
    // parallel to an axis. For a segment from (0, 0) to (10, 0), the point (13, 4) is nearest to
    // (10, 0), at distance 5.
    const double cx = std::clamp(x, double(std::min(a.X, b.X)), double(std::max(a.X, b.X)));
    const double cy = std::clamp(y, double(std::min(a.Y, b.Y)), double(std::max(a.Y, b.Y)));
    return std::hypot(x - cx, y - cy);
}
} // namespace

// Describes what lies under a content point, or returns an empty string. Components come first,
// then markers, then wires, and the first hit answers, so a wire crossing a component's body is
// not reported there.
QString TDocView::ToolTipAt(const QPointF& at) const {
    const TLibrary& lib = FDoc.Host().Library();
    const int c = FDoc.CellSize();
    // A pin answers within half a cell of where its wires attach (more when zoomed out).
    const double reach = std::max(c / 2.0, 3.0 / FZoom);
    auto nearPin = [&](QPoint p) {
        return std::abs(p.x() - at.x()) <= reach && std::abs(p.y() - at.y()) <= reach / 2 + 1;
    };
    // Pins and bodies of components, the topmost (last drawn) first.
    const auto& comps = FDoc.ComponentList();
    // Tests before it decrements, so the unsigned index ends cleanly at 0 and an empty list is
    // skipped.
    for (size_t i = comps.size(); i-- > 0;) {
        const TBaseComponent& cmp = *comps[i];
        // The library ID is used as an index below, so a component whose ID is outside the library
        // gets no tip.
        if (cmp.LibID() < 0 || size_t(cmp.LibID()) >= lib.RegComponents().size()) continue;
        const TLibComponent& rec = lib.RegComponents()[size_t(cmp.LibID())];
        const QRect body(cmp.X(), cmp.Y(), cmp.Width(), cmp.Height());
        // A quick rejection before the pins are looked up. Its box is wider than the body since
        // pins can attach outside it, and it also bounds how far the zoomed-out reach extends.
        if (!body.adjusted(-2 * c, -c, 2 * c, c).contains(at.toPoint())) continue;
        for (int side = 0; side < 2; ++side) {
            const bool output = side == 1;
            const size_t pins = output ? rec.OutputPosArray.size() : rec.InputPosArray.size();
            for (size_t k = 0; k < pins; ++k)
                if (nearPin(ConnectionPoint(cmp, output, int(k), lib, c))) {
                    QString tip =
                        QStringLiteral("%1 pin %2")
                            .arg(output ? QStringLiteral("Output") : QStringLiteral("Input"))
                            .arg(k);
                    const QString name = rec.PinName(output, int(k));
                    if (!name.isEmpty()) tip += QStringLiteral(": ") + name;
                    tip += QStringLiteral(" of ") + cmp.Name();
                    // A wired pin probes its net.
                    const TLinkCollection& pinNodes = output ? cmp.Output() : cmp.Input();
                    // A pin without a wire has no node to probe and shows just its name.
                    if (k < pinNodes.size() && pinNodes[k])
                        tip += ProbeText(FDoc.ProbeOf(*pinNodes[k]));
                    return tip;
                }
        }
        // Checked after the pins, so a pin at the edge of the body wins over the body itself.
        if (body.contains(at.toPoint()))
            return QStringLiteral("%1 (T%2)").arg(cmp.Name(), rec.ClassName);
    }
    // Markers: the name, and the value of a multi-bit one in decimal and hex.
    for (const auto* list : {&FDoc.InputList(), &FDoc.OutputList()})
        for (size_t k = 0; k < list->size(); ++k) {
            const TIOMarker* m = (*list)[k].get();
            // An input holds its value, an output shows what the last run stored.
            const uint32_t word = m->IsInput() ? m->Word() : FDoc.ShownOutputs().Word(k);
            const QRect body(m->X(), m->Y(), m->Width(), m->Height());
            // The area of the displayed number counts as part of the marker too, but only for
            // markers of more than one bit.
            const QRect value = m->ValueRect(QString::number(word), c);
            if (!body.contains(at.toPoint()) && !(m->Bits() > 1 && value.contains(at.toPoint())))
                continue;
            if (m->Bits() == 1) return QStringLiteral("%1 = %2").arg(m->Name()).arg(int(word != 0));
            // The hex value is padded to the digits the width needs: 6 bits make (6 + 3) / 4 = 2
            // digits, so 5 is shown as 0x05.
            return QStringLiteral("%1 = %2 (0x%3)")
                .arg(m->Name())
                .arg(word)
                .arg(QString::number(word, 16).toUpper().rightJustified((m->Bits() + 3) / 4,
                                                                        QLatin1Char('0')));
        }
    // Wires: the topmost within reach probes its net.
    const auto& links = FDoc.LinkList();
    for (size_t i = links.size(); i-- > 0;) {
        const auto& nodes = links[i]->Nodes;
        // Written as k + 1 < size because size - 1 would wrap round for a wire without nodes.
        for (size_t k = 0; k + 1 < nodes.size(); ++k) {
            if (!nodes[k] || !nodes[k + 1]) continue;
            // The limit is narrower than a pin's: with a cell of 10 at zoom 1 it is 5 / 2 + 1 =
            // 3.5 content pixels.
            if (SegmentDistance(*nodes[k], *nodes[k + 1], at.x(), at.y()) > reach / 2 + 1) continue;
            // The list of names may be shorter than the list of wires; a wire beyond its end gets
            // the probe text alone.
            const QString name = qsizetype(i) < FDoc.LinkListNames().size()
                                     ? FDoc.LinkListNames().at(qsizetype(i))
                                     : QString();
            return name + ProbeText(FDoc.ProbeOf(*nodes[k]));
        }
    }
    return QString();
}

namespace {
// The value editor: Enter commits, Escape and the loss of the focus cancel.
class TValueEdit : public QLineEdit {
public:
    TValueEdit(TDocView& view, QWidget* parent) : QLineEdit(parent), FView(view) {}

protected:
    // Escape, Return and Enter are handled here and not passed on to the base class; other keys
    // edit the text as usual.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            FView.CloseValueEditor();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            FView.CommitValueEditor();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    // The close is queued so that the editor isn't hidden, and the focus moved again, in the
    // middle of this focus change. With the view as its context object the call is dropped if the
    // view is destroyed first, and it does nothing if the editor has closed by then.
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // A message box about the value takes the focus for a moment; the editor stays for it.
        if (event->reason() != Qt::PopupFocusReason &&
            event->reason() != Qt::ActiveWindowFocusReason)
            QMetaObject::invokeMethod(
                &FView, [v = &FView] { v->CloseValueEditor(); }, Qt::QueuedConnection);
    }

private:
    TDocView& FView;
};
} // namespace

// Opens the editor over `marker`, which must outlive it, as only its address is kept. An editor
// already open is closed first and its text discarded.
void TDocView::EditInputValue(TIOMarker& marker) {
    CloseValueEditor();
    FValueMarker = &marker;
    FValueEditor = new TValueEdit(*this, viewport());
    FValueEditor->setText(QString::number(marker.Word()));
    FValueEditor->selectAll();
    FValueEditor->setToolTip(QStringLiteral("%1: decimal, negative, 0x hex or 0b binary; Enter "
                                            "sets it, Escape leaves it")
                                 .arg(marker.Name()));
    // Over the marker's body, at least wide enough for a 32-bit value.
    const QPointF topLeft = (QPointF(marker.X(), marker.Y()) - Origin()) * FZoom;
    const int width =
        std::max(int(marker.Width() * FZoom),
                 FValueEditor->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648__")));
    FValueEditor->setGeometry(int(topLeft.x()), int(topLeft.y()), width,
                              FValueEditor->sizeHint().height());
    FValueEditor->show();
    FValueEditor->setFocus(Qt::OtherFocusReason);
}

// Returns true only when a value was set. Text that can't be parsed leaves the editor open,
// coloured and focused for another try.
bool TDocView::CommitValueEditor() {
    if (!FValueEditor || !FValueMarker) return false;
    QString error;
    const std::optional<uint32_t> v =
        ParseMarkerValue(FValueEditor->text().trimmed(), FValueMarker->Bits(), &error);
    if (!v) {
        FValueEditor->setStyleSheet(QStringLiteral("QLineEdit { background: #ffc0c0; }"));
        FDoc.Host().MessageBox(error, TMsgIcon::Error, mbOK);
        // Checked again because the editor may have been closed while the message was up.
        if (FValueEditor) FValueEditor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Taken before closing, which sets FValueMarker to null.
    TIOMarker& marker = *FValueMarker;
    CloseValueEditor();
    FDoc.SetInputValue(marker, *v);
    return true;
}

void TDocView::CloseValueEditor() {
    if (!FValueEditor) return;
    // Both members are cleared before the editor is hidden: hiding can make it lose the focus, and
    // the close queued by that then finds nothing to do.
    QLineEdit* editor = FValueEditor;
    FValueEditor = nullptr;
    FValueMarker = nullptr;
    editor->hide();
    // Deleted later because this can run inside the editor's own key handler, which still has to
    // return.
    editor->deleteLater();
    // Gives the keyboard back to the view, so that keys reach the document again.
    setFocus(Qt::OtherFocusReason);
}
