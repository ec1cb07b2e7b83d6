// Drawing of a whole document: background, wires, markers, components, the pin under the
// pointer, the wire being drawn and the selection rectangle, in that order. Only what overlaps
// the visible area is drawn, so the cost of a paint follows what is on screen.
#include "library/Lib.h"
#include "model/CrcDoc.h"
#include "rendering/PaintStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

using namespace wbpaint;

namespace {

// Room kept around shapes for square marks (2 pixels) and the pointer circle (3 pixels).
constexpr int kMarkRoom = 4;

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
QRect MarkerBounds(const TIOMarker& m, int c, bool label, WidthFn labelWidth) {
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

void TCircuitDoc::Paint(QPainter& painter) {
    PaintArea(painter, QRect(FScrollX, FScrollY, FClientWidth, FClientHeight));
}

void TCircuitDoc::PaintArea(QPainter& p, const QRect& area) {
    const int c = FCellSize;
    const QColor fon = QColor::fromRgb(FFonColor);
    const bool highlighting = FHost.HighlightingLink();
    const bool ioLabel = FHost.IOLabel();
    const bool compLabel = FHost.CompLabel();
    const TLibrary& lib = FHost.Library();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    // 1. Background.
    p.fillRect(QRect(0, 0, area.width(), area.height()), fon);
    p.setFont(LabelFont());
    p.translate(-area.x(), -area.y());

    // 2. Wires. A colour switch of a highlighted link stays for its following segments, so every
    // segment is looked at; only visible ones are drawn.
    std::unordered_set<const TLink*> selected(FSelectedLinkList.begin(), FSelectedLinkList.end());
    auto visible = [&area](const QRect& r) { return r.intersects(area); };
    for (const auto& linkPtr : FLinkList) {
        const TLink& link = *linkPtr;
        const auto& nodes = link.Nodes;
        if (nodes.empty()) continue;
        const bool sel = selected.count(&link) != 0;
        QColor cur = sel ? kBlack : kWireGray;
        SetPenAndBrush(p, cur);
        auto mark = [&](const TLinkNode* n) {
            if (n && n->NodeType == ntRect && visible(Span(n->X, n->Y, n->X, n->Y, kMarkRoom)))
                SquareMark(p, n->X, n->Y);
        };
        mark(nodes.front());
        for (size_t k = 0; k + 1 < nodes.size(); ++k) {
            const TLinkNode* a = nodes[k];
            const TLinkNode* b = nodes[k + 1];
            if (!a || !b) continue;
            if (highlighting) {
                QColor next = cur;
                if (a->Color == cRed || b->Color == cRed) next = sel ? kRed : kLightRed;
                if (a->Color == cBlue || b->Color == cBlue) next = sel ? kBlue : kSkyBlue;
                if (next != cur) SetPenAndBrush(p, cur = next);
            }
            if (visible(Span(a->X, a->Y, b->X, b->Y, kMarkRoom))) p.drawLine(a->X, a->Y, b->X, b->Y);
            mark(a);
        }
        mark(nodes.back());
    }
    p.restore();

    // 3. Markers, inputs then outputs, each drawing itself with the scroll offsets.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    auto widthBound = [](const QString& s) { return LabelWidthBound(s); };
    for (const auto* list : {&FInputList, &FOutputList})
        for (const auto& m : *list)
            if (visible(MarkerBounds(*m, c, ioLabel, widthBound)))
                m->Paint(p, area.x(), area.y(), c, ioLabel, FFonColor);

    p.translate(-area.x(), -area.y());

    // 4. Components: body picture, pin stubs, selection marks, label.
    for (const auto& cmpPtr : FComponentList) {
        const TBaseComponent& cmp = *cmpPtr;
        const TLibComponent* rec = Record(lib, cmp.LibID());
        if (!visible(ComponentBounds(cmp, rec, c, compLabel, widthBound))) continue;
        const int x = cmp.X(), y = cmp.Y(), w = cmp.Width(), h = cmp.Height();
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
        if (compLabel) Label(p, x, y - c - 5, cmp.Name(), fon);
    }

    // 5. The pin under the pointer: a red circle on the outer end of its stub.
    {
        const TSelectedConnector& sc = FSelectedConnector;
        const int i = sc.CompIndex;
        const int pin = sc.SelIndex;
        bool found = false;
        QPoint at;
        if ((sc.SelConnector == ctInput || sc.SelConnector == ctOutput) && i >= 0 &&
            size_t(i) < FComponentList.size()) {
            const TBaseComponent& cmp = *FComponentList[size_t(i)];
            if (const TLibComponent* rec = Record(lib, cmp.LibID())) {
                const auto& rows = sc.SelConnector == ctInput ? rec->InputPosArray : rec->OutputPosArray;
                if (pin >= 0 && size_t(pin) < rows.size()) {
                    const int py = cmp.Y() + rows[size_t(pin)] * c;
                    at = sc.SelConnector == ctInput ? QPoint(cmp.X() - c, py)
                                                    : QPoint(cmp.X() + cmp.Width() + c, py);
                    found = true;
                }
            }
        } else if (sc.SelConnector == ctSingInput && i >= 0 && size_t(i) < FInputList.size()) {
            const TIOMarker& m = *FInputList[size_t(i)];
            at = m.Bits() == 1 ? QPoint(m.X() + c + c / 2, m.Y() + c / 2)
                               : QPoint(m.X() + 4 * c, m.Y() + (pin + 1) * c);
            found = true;
        } else if (sc.SelConnector == ctSingOutput && i >= 0 && size_t(i) < FOutputList.size()) {
            const TIOMarker& m = *FOutputList[size_t(i)];
            at = m.Bits() == 1 ? QPoint(m.X() - c / 2, m.Y() + c / 2)
                               : QPoint(m.X() - c, m.Y() + (pin + 1) * c);
            found = true;
        }
        if (found) {
            SetPenAndBrush(p, kRed);
            p.drawEllipse(QRect(at.x() - 3, at.y() - 3, 6, 6));
        }
    }

    // 6. The wire being drawn follows the pointer on the axis of its last node; the projected
    // pointer is kept, so the next click places its node there.
    if (FLinkMode == lmBuild && FCurLinkID >= 0 && size_t(FCurLinkID) < FLinkList.size() &&
        !FLinkList[size_t(FCurLinkID)]->Nodes.empty() && FLinkList[size_t(FCurLinkID)]->Nodes.back()) {
        const TLinkNode& last = *FLinkList[size_t(FCurLinkID)]->Nodes.back();
        if (std::abs(last.X - FMovX) > std::abs(last.Y - FMovY))
            FMovY = last.Y;
        else
            FMovX = last.X;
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
    const int c = FCellSize;
    const TLibrary& lib = FHost.Library();
    const QFontMetrics fm(LabelFont());
    auto width = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
    QRect r;
    for (const auto& link : FLinkList)
        for (const TLinkNode* n : link->Nodes)
            if (n) r |= Span(n->X, n->Y, n->X, n->Y, 2);
    for (const auto* list : {&FInputList, &FOutputList})
        for (const auto& m : *list) r |= MarkerBounds(*m, c, FHost.IOLabel(), width);
    for (const auto& cmp : FComponentList)
        r |= ComponentBounds(*cmp, Record(lib, cmp->LibID()), c, FHost.CompLabel(), width);
    return r;
}
