// Drawing of a whole document: background, wires, markers, components, the pin under the
// pointer, the wire being drawn and the selection rectangle, in that order. Only what overlaps
// the visible area is drawn, so the cost of a paint follows what is on screen.
#include "library/Lib.h"
#include "model/CrcDoc.h"
#include "rendering/PaintStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVector>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

using namespace wbpaint;

namespace {

// Room kept around shapes for square marks (2 pixels) and the pointer circle (3 pixels).
constexpr int kMarkRoom = 4;

// Below these scales of the drawing text is left out (the label font would be under about six
// pixels high), and then pin stubs, marks and body pictures too: plain boxes and lines.
constexpr double kTextScale = 0.5;
constexpr double kDetailScale = 0.3;
const QColor kPlainBody{235, 235, 245};
const QColor kPlainMarker{255, 255, 255};

double PaintScale(const QPainter& p) {
    const double s = std::abs(p.worldTransform().m11());
    return s > 0 ? s : 1.0;
}

// A wire end on no pin and on no other wire.
bool FreeEnd(const TLinkNode* n) {
    return n && !n->CmpOwnerPtr && !n->ParentLink;
}

// Generous width of a label for culling: no glyph of the label font is wider than this.
int LabelWidthBound(const QString& s) { return int(s.size()) * 12 + 4; }

// The rectangle between two points, both included, grown by `m` on every side.
QRect Span(int x1, int y1, int x2, int y2, int m) {
    return QRect(QPoint(std::min(x1, x2) - m, std::min(y1, y2) - m),
                 QPoint(std::max(x1, x2) + m, std::max(y1, y2) + m));
}

const TLibComponent* Record(const TLibrary& lib, int32_t libID) {
    const auto& reg = lib.RegComponents();
    if (libID < 0 || size_t(libID) >= reg.size()) return nullptr;
    return &reg[size_t(libID)];
}

// What a marker may cover when drawn: body, stubs, label, selection marks. `labelWidth` gives the
// width of its name in pixels.
template <class WidthFn>
QRect MarkerBounds(const TIOMarker& m, int c, bool label, WidthFn labelWidth, bool value = false) {
    const int x = m.X(), y = m.Y(), w = m.Width(), h = m.Height();
    QRect r;
    if (m.Bits() == 1) {
        r = Span(x - c / 2, y, x + c + c / 2, y + c, kMarkRoom);
        if (label) {
            const int lw = labelWidth(m.Name());
            if (m.IsInput())
                r |= QRect(x - kLabelCharWidth * int(m.Name().size()) - 5, y, lw, LabelHeight());
            else
                r |= QRect(x + c + c / 2, y, lw, LabelHeight());
        }
    } else {
        r = Span(x - c, y, x + w + c, y + h, kMarkRoom);
        if (label) r |= QRect(x, y - c - 5, labelWidth(m.Name()), LabelHeight());
        if (value) r |= m.ValueRect(QStringLiteral("4294967295"), c);
    }
    return r;
}

template <class WidthFn>
QRect ComponentBounds(const TBaseComponent& cmp, const TLibComponent* rec, int c, bool label,
                      WidthFn labelWidth) {
    const int x = cmp.X(), y = cmp.Y(), w = cmp.Width(), h = cmp.Height();
    int top = 0, bottom = h;
    if (rec) {
        for (int32_t p : rec->InputPosArray) top = std::min(top, p * c), bottom = std::max(bottom, p * c);
        for (int32_t p : rec->OutputPosArray) top = std::min(top, p * c), bottom = std::max(bottom, p * c);
    }
    QRect r = Span(x - c, y + top, x + w + c, y + bottom, kMarkRoom);
    if (label) r |= QRect(x, y - c - 5, labelWidth(cmp.Name()), LabelHeight());
    return r;
}

} // namespace

void TCircuitDoc::Paint(QPainter& painter) const {
    PaintArea(painter, QRect(FScrollX, FScrollY, FClientWidth, FClientHeight));
}

void TCircuitDoc::PaintArea(QPainter& p, const QRect& area) const {
    const int c = FCellSize;
    const QColor fon = QColor::fromRgb(FFonColor);
    const bool highlighting = FHost.HighlightingLink();
    const bool ioLabel = FHost.IOLabel();
    const bool compLabel = FHost.CompLabel();
    const bool markerValues = FHost.MarkerValues();
    const TLibrary& lib = FHost.Library();
    // Level of detail: below a readable size text goes first, then stubs, marks and pictures, so
    // that a zoomed-out drawing stays legible and quick.
    const double scale = PaintScale(p);
    const bool text = scale >= kTextScale;
    const bool detail = scale >= kDetailScale;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    // 1. Background.
    p.fillRect(QRect(0, 0, area.width(), area.height()), fon);
    p.setFont(LabelFont());
    p.translate(-area.x(), -area.y());

    // 2. Wires. A colour switch of a highlighted link stays for its following segments, so every
    // segment is looked at; only visible ones are drawn. Plain drawing gathers the segments of a
    // colour and draws them at once.
    std::unordered_set<const TLink*> selected(FSelectedLinkList.begin(), FSelectedLinkList.end());
    auto visible = [&area](const QRect& r) { return r.intersects(area); };
    std::vector<std::pair<QColor, QVector<QLine>>> batches;
    auto batch = [&batches](const QColor& colour) -> QVector<QLine>& {
        for (auto& b : batches)
            if (b.first == colour) return b.second;
        batches.emplace_back(colour, QVector<QLine>());
        return batches.back().second;
    };
    std::vector<const TLinkNode*> freeEnds;
    // Culling by plain comparisons against the area grown by the room of a mark: a paint of a
    // large document looks at every segment.
    const int left = area.left() - kMarkRoom, right = area.right() + kMarkRoom;
    const int top = area.top() - kMarkRoom, bottom = area.bottom() + kMarkRoom;
    auto shows = [&](const TLinkNode* a, const TLinkNode* b) {
        return std::max(a->X, b->X) >= left && std::min(a->X, b->X) <= right &&
               std::max(a->Y, b->Y) >= top && std::min(a->Y, b->Y) <= bottom;
    };
    // The pen is set only when something is drawn in another colour than the last.
    QColor penColour;
    bool penSet = false;
    auto usePen = [&](const QColor& colour) {
        if (penSet && penColour == colour) return;
        SetPenAndBrush(p, colour);
        penColour = colour;
        penSet = true;
    };
    for (const auto& linkPtr : FLinkList) {
        const TLink& link = *linkPtr;
        const auto& nodes = link.Nodes;
        if (nodes.empty()) continue;
        const bool sel = !selected.empty() && selected.count(&link) != 0;
        QColor cur = sel ? kBlack : kWireGray;
        auto mark = [&](const TLinkNode* n) {
            if (detail && n && n->NodeType == ntRect && shows(n, n)) {
                usePen(cur);
                SquareMark(p, n->X, n->Y);
            }
        };
        mark(nodes.front());
        for (size_t k = 0; k + 1 < nodes.size(); ++k) {
            const TLinkNode* a = nodes[k];
            const TLinkNode* b = nodes[k + 1];
            if (!a || !b) continue;
            if (highlighting) {
                if (a->Color == cRed || b->Color == cRed) cur = sel ? kRed : kLightRed;
                if (a->Color == cBlue || b->Color == cBlue) cur = sel ? kBlue : kSkyBlue;
            }
            if (shows(a, b)) {
                if (detail) {
                    usePen(cur);
                    p.drawLine(a->X, a->Y, b->X, b->Y);
                } else {
                    batch(cur).append(QLine(a->X, a->Y, b->X, b->Y));
                }
            }
            mark(a);
        }
        mark(nodes.back());
        if (detail) {
            auto freeEnd = [&](const TLinkNode* n) {
                if (FreeEnd(n) && shows(n, n)) freeEnds.push_back(n);
            };
            freeEnd(nodes.front());
            if (nodes.size() > 1) freeEnd(nodes.back());
        }
    }
    for (const auto& [colour, lines] : batches) {
        p.setPen(QPen(colour, 0));
        p.drawLines(lines);
    }
    // A wire end that is attached to nothing: a small open circle, so that a wire that only looks
    // attached to a pin shows before a run gives a wrong result.
    if (!freeEnds.empty()) {
        p.setPen(QPen(kBlack, 0));
        p.setBrush(fon);
        for (const TLinkNode* n : freeEnds) p.drawEllipse(QRect(n->X - 3, n->Y - 3, 6, 6));
    }
    p.restore();

    // 3. Markers, inputs then outputs, each drawing itself with the scroll offsets.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    auto widthBound = [](const QString& s) { return LabelWidthBound(s); };
    TIOMarker::TPaintOptions options;
    options.Label = ioLabel;
    options.Value = markerValues;
    options.PinColors = markerValues && highlighting;
    options.Text = text;
    QVector<QRect> plainMarkers;
    for (const auto* list : {&FInputList, &FOutputList})
        for (const auto& m : *list) {
            if (!visible(MarkerBounds(*m, c, ioLabel && text, widthBound, markerValues && text)))
                continue;
            if (detail)
                m->Paint(p, area.x(), area.y(), c, options, FFonColor);
            else
                plainMarkers.append(QRect(m->X() - area.x(), m->Y() - area.y(), m->Width(), m->Height()));
        }
    if (!plainMarkers.isEmpty()) {
        p.setPen(QPen(kWireGray, 0));
        p.setBrush(kPlainMarker);
        p.drawRects(plainMarkers);
    }

    p.translate(-area.x(), -area.y());

    // 4. Components: body picture, pin stubs, selection marks, label; plain drawing: one outlined
    // box each, drawn at once.
    QVector<QRect> plainBodies;
    for (const auto& cmpPtr : FComponentList) {
        const TBaseComponent& cmp = *cmpPtr;
        const TLibComponent* rec = Record(lib, cmp.LibID());
        if (!visible(ComponentBounds(cmp, rec, c, compLabel && text, widthBound))) continue;
        const int x = cmp.X(), y = cmp.Y(), w = cmp.Width(), h = cmp.Height();
        if (!detail) {
            plainBodies.append(QRect(x, y, w, h));
            continue;
        }
        if (rec) {
            // The picture keeps white as its transparent colour; laid on white it is copied as is.
            p.fillRect(QRect(x, y, w, h), kWhite);
            p.drawImage(x, y, rec->CompBodyBmp.Image);
        }
        SetPenAndBrush(p, kBlack);
        if (rec) {
            for (int32_t pos : rec->InputPosArray) p.drawLine(x - c, y + pos * c, x, y + pos * c);
            for (int32_t pos : rec->OutputPosArray)
                p.drawLine(x + w + c, y + pos * c, x + w, y + pos * c);
        }
        if (cmp.Selected()) {
            const int xs[3] = {x, x + w / 2, x + w};
            const int ys[3] = {y, y + h / 2, y + h};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (i != 1 || j != 1) SquareMark(p, xs[i], ys[j]);
        }
        if (compLabel && text) Label(p, x, y - c - 5, cmp.Name(), fon);
    }
    if (!plainBodies.isEmpty()) {
        p.setPen(QPen(kWireGray, 0));
        p.setBrush(kPlainBody);
        p.drawRects(plainBodies);
    }

    // 5. The pin under the pointer: a red circle on the point where a wire attaches to it.
    if (FSelectedConnector.SelConnector != ctNone) {
        const QPoint at = FSelectedConnector.ConnPoint;
        SetPenAndBrush(p, kRed);
        p.drawEllipse(QRect(at.x() - 3, at.y() - 3, 6, 6));
    }

    // 6. The wire being drawn, from its last node to the pointer (kept on the node's axis by the
    // pointer handler).
    if (FLinkMode == lmBuild && FCurLinkID >= 0 && size_t(FCurLinkID) < FLinkList.size() &&
        !FLinkList[size_t(FCurLinkID)]->Nodes.empty() && FLinkList[size_t(FCurLinkID)]->Nodes.back()) {
        const TLinkNode& last = *FLinkList[size_t(FCurLinkID)]->Nodes.back();
        p.setPen(QPen(kSkyBlue, 0));
        p.drawLine(last.X, last.Y, FMovX, FMovY);
    }

    // 7. The selection rectangle while an area is being selected.
    if (FMove && !FMovSelect) {
        QPen dotted(kSkyBlue, 0, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        const int x1 = std::min(FRectFrom.x(), FRectTo.x()), x2 = std::max(FRectFrom.x(), FRectTo.x());
        const int y1 = std::min(FRectFrom.y(), FRectTo.y()), y2 = std::max(FRectFrom.y(), FRectTo.y());
        p.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
    }
    p.restore();
}

QRect TCircuitDoc::UsedArea() const {
    return Area(false);
}

QRect TCircuitDoc::SelectionArea() const {
    return Area(true);
}

QRect TCircuitDoc::Area(bool selectedOnly) const {
    const int c = FCellSize;
    const TLibrary& lib = FHost.Library();
    const QFontMetrics fm(LabelFont());
    auto width = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
    QRect r;
    std::unordered_set<const TLink*> selected(FSelectedLinkList.begin(), FSelectedLinkList.end());
    for (const auto& link : FLinkList)
        if (!selectedOnly || selected.count(link.get()))
            for (const TLinkNode* n : link->Nodes)
                if (n) r |= Span(n->X, n->Y, n->X, n->Y, 2);
    for (const auto* list : {&FInputList, &FOutputList})
        for (const auto& m : *list)
            if (!selectedOnly || m->Selected())
                r |= MarkerBounds(*m, c, FHost.IOLabel(), width, FHost.MarkerValues());
    for (const auto& cmp : FComponentList)
        if (!selectedOnly || cmp->Selected())
            r |= ComponentBounds(*cmp, Record(lib, cmp->LibID()), c, FHost.CompLabel(), width);
    return r;
}
