// Drawing of a circuit: background, wires, markers, components, the pin under the pointer, the
// wire being drawn and the selection rectangle, in that order. Only what overlaps the area is
// drawn, so the cost of a paint follows what is on screen.
#include "rendering/CircuitPaint.h"

#include "compiler/Program.h"
#include "compiler/ShownOutputs.h"
#include "library/Lib.h"
#include "model/Circuit.h"
#include "rendering/PaintStyle.h"
#include "rendering/PlainCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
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

// The widest value a marker shows.
const QString kWidestValue = QStringLiteral("4294967295");

// Areas handed out as rectangles stay this far from the ends of the 32-bit range, so that their
// widths, heights and margins fit in an int.
constexpr int64_t kFar = int64_t(1) << 29;

double PaintScale(const QPainter& p) {
    const double s = std::abs(p.worldTransform().m11());
    return s > 0 ? s : 1.0;
}

// A wire end on no pin and on no other wire.
bool FreeEnd(const TLinkNode* n) {
    return n && !n->CmpOwnerPtr && !n->ParentLink;
}

// Generous width of a label for culling: no glyph of the label font is wider than this.
int64_t LabelWidthBound(int64_t characters) {
    return characters * 12 + 4;
}

// The box between two points, both included, grown by `m` on every side; in 64 bits, so that
// shapes at the ends of the 32-bit range do not overflow.
TBox Span(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t m) {
    return TBox::Span(std::min(x1, x2) - m, std::min(y1, y2) - m, std::max(x1, x2) + m,
                      std::max(y1, y2) + m);
}

// A rectangle of `w` x `h` pixels at (x, y), as a box.
TBox Rect(int64_t x, int64_t y, int64_t w, int64_t h) {
    return TBox::Span(x, y, x + std::max<int64_t>(w, 1) - 1, y + std::max<int64_t>(h, 1) - 1);
}

TBox BoxOf(const QRect& r) {
    return TBox::Span(r.left(), r.top(), r.right(), r.bottom());
}

QRect RectOf(const TBox& b) {
    if (b.Empty()) return QRect();
    auto near = [](int32_t v) { return int(std::clamp<int64_t>(v, -kFar, kFar)); };
    return QRect(QPoint(near(b.X1), near(b.Y1)), QPoint(near(b.X2), near(b.Y2)));
}

const TLibComponent* Record(const TLibrary& lib, int32_t libID) {
    const auto& reg = lib.RegComponents();
    if (libID < 0 || size_t(libID) >= reg.size()) return nullptr;
    return &reg[size_t(libID)];
}

// What a marker may cover when drawn: body, stubs, label, selection marks. `labelWidth` gives the
// width of its name in pixels.
template <class WidthFn>
TBox MarkerBounds(const TIOMarker& m, int c, bool label, WidthFn labelWidth, bool value = false) {
    const int64_t x = m.X(), y = m.Y(), w = m.Width(), h = m.Height();
    TBox r;
    if (m.Bits() == 1) {
        r = Span(x - c / 2, y, x + c + c / 2, y + c, kMarkRoom);
        if (label) {
            const int64_t lw = labelWidth(m.Name());
            if (m.IsInput())
                r.Unite(
                    Rect(x - kLabelCharWidth * int64_t(m.Name().size()) - 5, y, lw, LabelHeight()));
            else
                r.Unite(Rect(x + c + c / 2, y, lw, LabelHeight()));
        }
    } else {
        r = Span(x - c, y, x + w + c, y + h, kMarkRoom);
        if (label) r.Unite(Rect(x, y - c - 5, labelWidth(m.Name()), LabelHeight()));
        if (value) {
            // Where the widest value stands: beside the body on the side without pins.
            const int64_t vw = labelWidth(kWidestValue), vh = LabelHeight();
            const int64_t vy = y + h / 2 - vh / 2;
            r.Unite(m.IsInput() ? Rect(x - vw - c / 2, vy, vw, vh)
                                : Rect(x + w + c / 2, vy, vw, vh));
        }
    }
    return r;
}

template <class WidthFn>
TBox ComponentBounds(const TBaseComponent& cmp, const TLibComponent* rec, int c, bool label,
                     WidthFn labelWidth) {
    const int64_t x = cmp.X(), y = cmp.Y(), w = cmp.Width(), h = cmp.Height();
    int64_t top = 0, bottom = h;
    if (rec) {
        for (int32_t p : rec->InputPosArray)
            top = std::min<int64_t>(top, int64_t(p) * c),
            bottom = std::max<int64_t>(bottom, int64_t(p) * c);
        for (int32_t p : rec->OutputPosArray)
            top = std::min<int64_t>(top, int64_t(p) * c),
            bottom = std::max<int64_t>(bottom, int64_t(p) * c);
    }
    TBox r = Span(x - c, y + top, x + w + c, y + bottom, kMarkRoom);
    if (label) r.Unite(Rect(x, y - c - 5, labelWidth(cmp.Name()), LabelHeight()));
    return r;
}

} // namespace

void PaintCircuit(QPainter& p, const QRect& area, const TPaintScene& scene) {
    const TCircuit& circuit = *scene.Circuit;
    const TEditOverlay& overlay = scene.Overlay;
    const int c = circuit.CellSize;
    const QColor fon = QColor::fromRgb(PaintBackground);
    const bool highlighting = scene.Options.Highlighting;
    const bool ioLabel = scene.Options.IOLabel;
    const bool compLabel = scene.Options.CompLabel;
    const bool markerValues = scene.Options.MarkerValues;
    const TLibrary& lib = *scene.Library;
    auto colorOf = [&scene](const TLinkNode& n) {
        return scene.Program ? scene.Program->ColorOf(n, *scene.Memory) : cDefault;
    };
    // Level of detail: below a readable size text goes first, then stubs, marks and pictures, so
    // that a zoomed-out drawing stays legible and quick.
    const double scale = PaintScale(p);
    const bool text = scale >= kTextScale;
    const bool detail = scale >= kDetailScale;
    const TBox view = BoxOf(area);
    auto visible = [&view](const TBox& b) { return b.Meets(view); };
    auto widthBound = [](const QString& s) { return LabelWidthBound(s.size()); };

    // 1. What may show: the objects the spatial index finds near the area, in list order. Labels
    // and values stand beside their objects' boxes, so the search reaches out as far as the
    // longest of them.
    std::vector<uint32_t> linkIds, inputIds, outputIds, componentIds;
    auto near = [&](TIndexKind kind, int64_t reachX, int64_t reachY, std::vector<uint32_t>& ids) {
        const size_t count = kind == ikLinks     ? circuit.LinkList.size()
                             : kind == ikInputs  ? circuit.InputList.size()
                             : kind == ikOutputs ? circuit.OutputList.size()
                                                 : circuit.ComponentList.size();
        if (!scene.Lookup) {
            ids.resize(count);
            std::iota(ids.begin(), ids.end(), 0u);
            return;
        }
        const TBox q = TBox::Span(int64_t(view.X1) - reachX, int64_t(view.Y1) - reachY,
                                  int64_t(view.X2) + reachX, int64_t(view.Y2) + reachY);
        scene.Lookup->Near(kind, q, count, ids);
    };
    const int64_t labelReachY = int64_t(c) + 5 + LabelHeight() + kMarkRoom;
    auto reach = [&](TIndexKind kind) {
        const int64_t longest = scene.Lookup ? scene.Lookup->LongestName(kind) : 0;
        return LabelWidthBound(std::max<int64_t>(longest, kWidestValue.size())) + 2 * c + kMarkRoom;
    };
    near(ikLinks, kMarkRoom, kMarkRoom, linkIds);
    near(ikInputs, reach(ikInputs), labelReachY, inputIds);
    near(ikOutputs, reach(ikOutputs), labelReachY, outputIds);
    near(ikComponents, reach(ikComponents), labelReachY, componentIds);

    // Culling of segments by plain comparisons against the area grown by the room of a mark.
    const int64_t left = int64_t(area.left()) - kMarkRoom,
                  right = int64_t(area.right()) + kMarkRoom;
    const int64_t top = int64_t(area.top()) - kMarkRoom,
                  bottom = int64_t(area.bottom()) + kMarkRoom;
    auto shows = [&](const TLinkNode* a, const TLinkNode* b) {
        return std::max(a->X, b->X) >= left && std::min(a->X, b->X) <= right &&
               std::max(a->Y, b->Y) >= top && std::min(a->Y, b->Y) <= bottom;
    };
    std::unordered_set<const TLink*> selected;
    if (overlay.SelectedLinks)
        selected.insert(overlay.SelectedLinks->begin(), overlay.SelectedLinks->end());
    // Walks the segments of the links that may show, with the colour each is drawn in: a colour
    // switch of a highlighted link stays for its following segments.
    auto segments = [&](auto&& segment, auto&& node) {
        for (uint32_t id : linkIds) {
            const TLink& link = *circuit.LinkList[id];
            const auto& nodes = link.Nodes;
            if (nodes.empty()) continue;
            const bool sel = !selected.empty() && selected.count(&link) != 0;
            QColor cur = sel ? kBlack : kWireGray;
            node(nodes.front(), cur, true);
            for (size_t k = 0; k + 1 < nodes.size(); ++k) {
                const TLinkNode* a = nodes[k];
                const TLinkNode* b = nodes[k + 1];
                if (!a || !b) continue;
                if (highlighting) {
                    const TNodeColor ca = colorOf(*a), cb = colorOf(*b);
                    if (ca == cRed || cb == cRed) cur = sel ? kRed : kLightRed;
                    if (ca == cBlue || cb == cBlue) cur = sel ? kBlue : kSkyBlue;
                }
                if (shows(a, b)) segment(a, b, cur);
                node(a, cur, false);
            }
            if (nodes.size() > 1) node(nodes.back(), cur, true);
        }
    };
    auto markersShown = [&](const std::vector<uint32_t>& ids,
                            const std::vector<std::unique_ptr<TIOMarker>>& list, auto&& draw) {
        for (uint32_t id : ids) {
            const TIOMarker& m = *list[id];
            if (visible(MarkerBounds(m, c, ioLabel && text, widthBound, markerValues && text)))
                draw(m, id);
        }
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);

    if (!detail && TPlainCanvas::Suits(p)) {
        // 2. Plain drawing into pixels: background, wires, markers, bodies.
        TPlainCanvas canvas =
            TPlainCanvas::For(p, area.topLeft(), area.width(), area.height(), fon);
        segments([&](const TLinkNode* a, const TLinkNode* b,
                     const QColor& colour) { canvas.Line(a->X, a->Y, b->X, b->Y, colour.rgb()); },
                 [](const TLinkNode*, const QColor&, bool) {});
        for (const auto& [ids, list] :
             {std::pair{&inputIds, &circuit.InputList}, std::pair{&outputIds, &circuit.OutputList}})
            markersShown(*ids, *list, [&](const TIOMarker& m, uint32_t) {
                canvas.Box(m.X(), m.Y(), m.Width(), m.Height(), kPlainMarker.rgb(),
                           kWireGray.rgb());
            });
        for (uint32_t id : componentIds) {
            const TBaseComponent& cmp = *circuit.ComponentList[id];
            if (visible(ComponentBounds(cmp, Record(lib, cmp.LibID()), c, false, widthBound)))
                canvas.Box(cmp.X(), cmp.Y(), cmp.Width(), cmp.Height(), kPlainBody.rgb(),
                           kWireGray.rgb());
        }
        canvas.DrawOn(p);
        p.translate(-area.x(), -area.y());
    } else {
        // 2. Background.
        p.fillRect(QRect(0, 0, area.width(), area.height()), fon);
        p.setFont(LabelFont());
        p.translate(-area.x(), -area.y());

        // 3. Wires. Plain drawing gathers the segments of a colour and draws them at once.
        std::vector<std::pair<QColor, QVector<QLineF>>> batches;
        auto batch = [&batches](const QColor& colour) -> QVector<QLineF>& {
            for (auto& b : batches)
                if (b.first == colour) return b.second;
            batches.emplace_back(colour, QVector<QLineF>());
            return batches.back().second;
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
        // A segment reaching far beyond the area is cut to it (with room), so that the painter
        // only ever sees coordinates near the area.
        const int64_t cutL = left - 64, cutR = right + 64, cutT = top - 64, cutB = bottom + 64;
        auto cut = [&](const TLinkNode* a, const TLinkNode* b) -> QLineF {
            if (a->Y == b->Y || a->X == b->X)
                return QLineF(
                    std::clamp<int64_t>(a->X, cutL, cutR), std::clamp<int64_t>(a->Y, cutT, cutB),
                    std::clamp<int64_t>(b->X, cutL, cutR), std::clamp<int64_t>(b->Y, cutT, cutB));
            return QLineF(a->X, a->Y, b->X, b->Y);
        };
        std::vector<const TLinkNode*> freeEnds;
        segments(
            [&](const TLinkNode* a, const TLinkNode* b, const QColor& colour) {
                const QLineF line = cut(a, b);
                if (detail) {
                    usePen(colour);
                    if (a->Y == b->Y || a->X == b->X)
                        p.drawLine(line.toLine());
                    else
                        p.drawLine(line);
                } else {
                    batch(colour).append(line);
                }
            },
            [&](const TLinkNode* n, const QColor& colour, bool end) {
                if (!detail || !n || !shows(n, n)) return;
                if (n->NodeType == ntRect) {
                    usePen(colour);
                    SquareMark(p, n->X, n->Y);
                }
                if (end && FreeEnd(n)) freeEnds.push_back(n);
            });
        for (const auto& [colour, lines] : batches) {
            p.setPen(QPen(colour, 0));
            p.drawLines(lines);
        }
        // A wire end that is attached to nothing: a small open circle, so that a wire that only
        // looks attached to a pin shows before a run gives a wrong result.
        if (!freeEnds.empty()) {
            p.setPen(QPen(kBlack, 0));
            p.setBrush(fon);
            for (const TLinkNode* n : freeEnds)
                p.drawEllipse(QRect(n->X - 3, n->Y - 3, 6, 6));
        }
        p.restore();

        // 4. Markers, inputs then outputs, each drawing itself with the scroll offsets.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBackgroundMode(Qt::TransparentMode);
        TIOMarker::TPaintOptions options;
        options.Label = ioLabel;
        options.Value = markerValues;
        options.PinColors = markerValues && highlighting;
        options.Text = text;
        QVector<QRect> plainMarkers;
        for (const auto& [ids, list] :
             {std::pair{&inputIds, &circuit.InputList}, std::pair{&outputIds, &circuit.OutputList}})
            markersShown(*ids, *list, [&](const TIOMarker& m, uint32_t id) {
                // An input shows the value it holds, an output the value the last run stored.
                const uint32_t word =
                    m.IsInput() ? m.Word() : (scene.Outputs ? scene.Outputs->Word(id) : 0);
                if (detail)
                    m.Paint(p, area.x(), area.y(), c, options, PaintBackground, word);
                else
                    plainMarkers.append(
                        QRect(m.X() - area.x(), m.Y() - area.y(), m.Width(), m.Height()));
            });
        if (!plainMarkers.isEmpty()) {
            p.setPen(QPen(kWireGray, 0));
            p.setBrush(kPlainMarker);
            p.drawRects(plainMarkers);
        }

        p.translate(-area.x(), -area.y());

        // 5. Components: body picture, pin stubs, selection marks, label; plain drawing: one
        // outlined box each, drawn at once.
        QVector<QRect> plainBodies;
        // Made smaller, a body picture is shrunk by averaging onto the pixels it covers: drawn
        // through the scale it would be sampled, and sampling drops whole rows and columns, the
        // outline among them (the bottom edge of a 61-pixel body at 78 %).
        // Each picture is shrunk once per size in a paint: a class's bodies share it.
        const QTransform toDevice = p.worldTransform();
        const bool shrink = scale < 1.0 && toDevice.type() <= QTransform::TxScale;
        struct TShrunk {
            qint64 Key;
            QSize Size;
            QImage Image;
        };
        std::vector<TShrunk> shrunk;
        auto shrunkTo = [&shrunk](const QImage& picture, QSize size) -> const QImage& {
            for (const TShrunk& s : shrunk)
                if (s.Key == picture.cacheKey() && s.Size == size) return s.Image;
            shrunk.push_back(
                {picture.cacheKey(), size,
                 picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
            return shrunk.back().Image;
        };
        auto drawBody = [&](int x, int y, const QImage& picture) {
            if (!shrink) {
                p.drawImage(x, y, picture);
                return;
            }
            const QRectF r = toDevice.mapRect(QRectF(x, y, picture.width(), picture.height()));
            const QPoint topLeft(qRound(r.left()), qRound(r.top()));
            const QSize size(std::max(1, qRound(r.right()) - topLeft.x()),
                             std::max(1, qRound(r.bottom()) - topLeft.y()));
            p.setWorldTransform(QTransform());
            p.drawImage(topLeft, shrunkTo(picture, size));
            p.setWorldTransform(toDevice);
        };
        for (uint32_t id : componentIds) {
            const TBaseComponent& cmp = *circuit.ComponentList[id];
            const TLibComponent* rec = Record(lib, cmp.LibID());
            if (!visible(ComponentBounds(cmp, rec, c, compLabel && text, widthBound))) continue;
            const int x = cmp.X(), y = cmp.Y(), w = cmp.Width(), h = cmp.Height();
            if (!detail) {
                plainBodies.append(QRect(x, y, w, h));
                continue;
            }
            if (rec) {
                // The picture keeps white as its transparent colour; laid on white it is copied
                // as is.
                p.fillRect(QRect(x, y, w, h), kWhite);
                drawBody(x, y, rec->CompBodyBmp.Image);
            }
            SetPenAndBrush(p, kBlack);
            if (rec) {
                for (int32_t pos : rec->InputPosArray)
                    p.drawLine(x - c, y + pos * c, x, y + pos * c);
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
    }

    // 6. The pin under the pointer: a red circle on the point where a wire attaches to it.
    if (overlay.Connector.SelConnector != ctNone) {
        const QPoint at = overlay.Connector.ConnPoint;
        SetPenAndBrush(p, kRed);
        p.drawEllipse(QRect(at.x() - 3, at.y() - 3, 6, 6));
    }

    // 7. The wire being drawn, from its last node to the pointer (kept on the node's axis by the
    // pointer handler).
    if (overlay.WireEnd) {
        p.setPen(QPen(kSkyBlue, 0));
        p.drawLine(overlay.WireEnd->X, overlay.WireEnd->Y, overlay.Pointer.x(),
                   overlay.Pointer.y());
    }

    // 8. The selection rectangle while an area is being selected.
    if (overlay.RubberBand) {
        QPen dotted(kSkyBlue, 0, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        const int x1 = std::min(overlay.RectFrom.x(), overlay.RectTo.x()),
                  x2 = std::max(overlay.RectFrom.x(), overlay.RectTo.x());
        const int y1 = std::min(overlay.RectFrom.y(), overlay.RectTo.y()),
                  y2 = std::max(overlay.RectFrom.y(), overlay.RectTo.y());
        p.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
    }
    p.restore();
}

QRect CircuitArea(const TPaintScene& scene, bool selectedOnly) {
    const TCircuit& circuit = *scene.Circuit;
    const int c = circuit.CellSize;
    const TLibrary& lib = *scene.Library;
    const QFontMetrics fm(LabelFont());
    auto width = [&fm](const QString& s) { return int64_t(fm.horizontalAdvance(s)); };
    TBox r;
    std::unordered_set<const TLink*> selected;
    if (scene.Overlay.SelectedLinks)
        selected.insert(scene.Overlay.SelectedLinks->begin(), scene.Overlay.SelectedLinks->end());
    for (const auto& link : circuit.LinkList)
        if (!selectedOnly || selected.count(link.get()))
            for (const TLinkNode* n : link->Nodes)
                if (n) r.Unite(Span(n->X, n->Y, n->X, n->Y, 2));
    for (const auto* list : {&circuit.InputList, &circuit.OutputList})
        for (const auto& m : *list)
            if (!selectedOnly || m->Selected())
                r.Unite(
                    MarkerBounds(*m, c, scene.Options.IOLabel, width, scene.Options.MarkerValues));
    for (const auto& cmp : circuit.ComponentList)
        if (!selectedOnly || cmp->Selected())
            r.Unite(ComponentBounds(*cmp, Record(lib, cmp->LibID()), c, scene.Options.CompLabel,
                                    width));
    // Elements far out in the 32-bit plane stretch the area only as far as a rectangle can go.
    return RectOf(r);
}
