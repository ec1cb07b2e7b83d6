// The searches of pointer tracking and the link tool over the document's spatial index: the
// boxes each object is filed under, building the index, keeping it in step while the wire being
// drawn or the dragged selection changes, the pin under the pointer and the segment under a new
// node.
#include "editing/CircuitEditor.h"
#include "library/Lib.h"
#include "model/Connection.h"

#include <algorithm>

namespace {
// Half the height of a pin's pointer zone around its row.
constexpr int kPinZone = 5;

// The buckets cover the drawing area; a search beyond it looks at every box.
const TBox kGridArea = TBox::Span(0, 0, TViewport::ContentWidth - 1, TViewport::ContentHeight - 1);

// Grows `b` to take in the box of the two corners.
void Extend(TBox& b, int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    b.Unite(TBox::Span(xa, ya, xb, yb));
}

// The rows of a library component's pins, in cells from its top: the highest and the lowest.
struct TPinRows {
    int64_t First = 0, Last = -1; // Last < First: no pins
};

std::vector<TPinRows> PinRowsOf(const TLibrary& lib) {
    std::vector<TPinRows> rows;
    for (const TLibComponent& rec : lib.RegComponents()) {
        TPinRows r;
        for (const auto* list : {&rec.InputPosArray, &rec.OutputPosArray})
            for (int32_t row : *list) {
                r.First = r.Last < r.First ? row : std::min<int64_t>(r.First, row);
                r.Last = std::max<int64_t>(r.Last < r.First ? row : r.Last, row);
            }
        rows.push_back(r);
    }
    return rows;
}

// An element's box: its body, every pointer zone of its pins (a pin zone lies within one cell
// left or right of the body, kPinZone above or below its row) and its top-left corner, where a
// search for the element itself looks.
TBox ElementBox(const TElement& e, const std::vector<TPinRows>& rows, int c) {
    const int64_t x = e.X(), y = e.Y(), w = e.Width(), h = e.Height();
    TBox b = TBox::Span(x, y, x, y);
    if (w > 0 && h > 0) Extend(b, x, y, x + w - 1, y + h - 1);
    if (e.IsMarker()) {
        // Marker pins: 1-bit ones beside the body, wider ones in rows 1 .. bits at the sides.
        const int bits = std::max(MarkerBits(e.LibID()), 1);
        Extend(b, x - c, y, x + 4 * c, y + int64_t(bits) * c + kPinZone);
    } else if (e.LibID() >= 0 && size_t(e.LibID()) < rows.size()) {
        const TPinRows& r = rows[size_t(e.LibID())];
        if (r.First <= r.Last)
            Extend(b, x - c, y + r.First * c - kPinZone, x + w + c, y + r.Last * c + kPinZone);
    }
    return b;
}

// A link's boxes: one per segment, and one per node without a next node (a wire's single node,
// a node before a gap).
void LinkBoxes(const TLink& link, uint32_t id, std::vector<TBoxGrid::TEntry>& out) {
    const auto& nodes = link.Nodes;
    for (size_t k = 0; k < nodes.size(); ++k) {
        const TLinkNode* a = nodes[k];
        if (!a) continue;
        const TLinkNode* b = k + 1 < nodes.size() ? nodes[k + 1] : nullptr;
        out.push_back(
            {b ? TBox::Span(a->X, a->Y, b->X, b->Y) : TBox::Span(a->X, a->Y, a->X, a->Y), id});
    }
}

// True when `node` lies strictly inside segment (s, t), which runs horizontally (`horz` set)
// or vertically.
bool StrictlyInside(const TLinkNode& s, const TLinkNode& t, int32_t x, int32_t y, bool* horz) {
    const bool h = s.Y == t.Y && y == s.Y && std::min(s.X, t.X) < x && x < std::max(s.X, t.X);
    const bool v = !h && s.X == t.X && x == s.X && std::min(s.Y, t.Y) < y && y < std::max(s.Y, t.Y);
    if (horz) *horz = h;
    return h || v;
}
} // namespace

// ---- the index ------------------------------------------------------------------------------

const TBoxGrid& TCircuitEditor::Spatial(TIndexKind kind) const {
    const size_t size = kind == ikComponents ? FCircuit.ComponentList.size()
                        : kind == ikInputs   ? FCircuit.InputList.size()
                        : kind == ikOutputs  ? FCircuit.OutputList.size()
                                             : FCircuit.LinkList.size();
    TBoxGrid& g = FSpatial[kind];
    // Built anew when older than the last change, when its list is shorter than at the build, or
    // when there are too many objects to test on every search.
    if (FSpatial.Current(kind, FSpatial.Changes) && size >= g.Count() &&
        size - g.Count() + g.LiveCount() <= TBoxGrid::MaxLive)
        return g;

    // About as many boxes as last time.
    const size_t reserve = std::max(g.BoxCount(), kind == ikLinks ? 2 * size : size);
    FSpatial.Clear(kind);
    std::vector<TBoxGrid::TEntry> boxes;
    boxes.reserve(reserve);
    int32_t longest = 0;
    auto elements = [&](const auto& list) {
        const std::vector<TPinRows> rows = PinRowsOf(Lib());
        for (size_t i = 0; i < list.size(); ++i) {
            boxes.push_back({ElementBox(*list[i], rows, FCircuit.CellSize), uint32_t(i)});
            longest = std::max(longest, int32_t(list[i]->Name().size()));
        }
    };
    switch (kind) {
    case ikComponents:
        elements(FCircuit.ComponentList);
        break;
    case ikInputs:
        elements(FCircuit.InputList);
        break;
    case ikOutputs:
        elements(FCircuit.OutputList);
        break;
    case ikLinks:
        for (size_t i = 0; i < FCircuit.LinkList.size(); ++i)
            LinkBoxes(*FCircuit.LinkList[i], uint32_t(i), boxes);
        break;
    }
    g.Build(kGridArea, size, std::move(boxes));
    FSpatial.Version[kind] = FSpatial.Changes;
    FSpatial.LongestName[kind] = longest;
    return g;
}

void TCircuitEditor::NameGrew(const TElement& e) {
    const TIndexKind kind = !e.IsMarker()                  ? ikComponents
                            : IsInputMarkerCode(e.LibID()) ? ikInputs
                                                           : ikOutputs;
    int32_t& longest = FSpatial.LongestName[kind];
    longest = std::max(longest, int32_t(e.Name().size()));
}

int TCircuitEditor::LongestName(TIndexKind kind) const {
    Spatial(kind);
    return FSpatial.LongestName[kind];
}

int64_t TCircuitEditor::IndexOf(TIndexKind kind, const void* object, int64_t hint) {
    auto find = [&](const auto& list) -> int64_t {
        if (hint >= 0 && size_t(hint) < list.size() && list[size_t(hint)].get() == object)
            return hint;
        if (!object) return -1;
        if (FSpatial.Current(kind, FSpatial.Changes)) {
            const TBoxGrid& g = FSpatial[kind];
            const auto& live = FSpatial.LiveByAddress[kind];
            if (auto it = live.find(object);
                it != live.end() && it->second < list.size() && list[it->second].get() == object)
                return it->second;
            // Appended since the build, else filed under a point of its own boxes: an
            // element's corner, a link's first node.
            for (size_t i = g.Count(); i < list.size(); ++i)
                if (list[i].get() == object) return int64_t(i);
            int64_t px = 0, py = 0;
            bool probe = false;
            if (kind == ikLinks) {
                for (const TLinkNode* n : static_cast<const TLink*>(object)->Nodes)
                    if (n) {
                        px = n->X;
                        py = n->Y;
                        probe = true;
                        break;
                    }
            } else {
                px = static_cast<const TElement*>(object)->X();
                py = static_cast<const TElement*>(object)->Y();
                probe = true;
            }
            if (probe) {
                std::vector<uint32_t> ids;
                g.At(px, py, list.size(), ids);
                for (uint32_t i : ids)
                    if (list[i].get() == object) return int64_t(i);
            }
        }
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == object) return int64_t(i);
        return -1;
    };
    switch (kind) {
    case ikComponents:
        return find(FCircuit.ComponentList);
    case ikInputs:
        return find(FCircuit.InputList);
    case ikOutputs:
        return find(FCircuit.OutputList);
    default:
        return find(FCircuit.LinkList);
    }
}

void TCircuitEditor::MakeLive(TIndexKind kind, const void* object, int64_t hint) {
    // An index that is to be built anew anyway will see the object as it is then.
    if (!object || !FSpatial.Current(kind, FSpatial.Changes)) return;
    // An object made live before is known by its address at once.
    const int64_t id = IndexOf(kind, object, hint);
    if (id < 0) return;
    if (!FSpatial[kind].MarkLive(uint32_t(id))) {
        // Too many to test on every search: the next search builds the index anew.
        ++FSpatial.Changes;
        return;
    }
    FSpatial.LiveByAddress[kind][object] = uint32_t(id);
}

void TCircuitEditor::MakeSelectionLive() {
    if (FEdit.SelectedCompList.size() + FEdit.SelectedInputList.size() +
            FEdit.SelectedOutputList.size() + FEdit.SelectedLinkList.size() >
        TBoxGrid::MaxLive) {
        ++FSpatial.Changes;
        return;
    }
    for (const TBaseComponent* e : FEdit.SelectedCompList)
        MakeLive(ikComponents, e);
    for (const TIOMarker* e : FEdit.SelectedInputList)
        MakeLive(ikInputs, e);
    for (const TIOMarker* e : FEdit.SelectedOutputList)
        MakeLive(ikOutputs, e);
    // A moving node also changes the links it stands in as a junction.
    for (const TLink* link : FEdit.SelectedLinkList) {
        MakeLive(ikLinks, link);
        for (const TLinkNode* n : link->Nodes)
            if (n)
                for (const TLink* other : {n->OwnerLink, n->MainLink, n->ParentLink})
                    if (other && other != link) MakeLive(ikLinks, other);
    }
}

// ---- searches -------------------------------------------------------------------------------

TSelectedConnector TCircuitEditor::ConnectorAt(int64_t px, int64_t py) {
    const int c = FCircuit.CellSize;
    const auto& reg = Lib().RegComponents();
    std::vector<uint32_t> ids;
    TSelectedConnector found;
    bool hit = false;
    auto near = [](int64_t p, int64_t row) { return row - kPinZone < p && p < row + kPinZone; };
    auto take = [&](int32_t i, TConnectorType kind, int32_t pin, QPoint point) {
        found.CompIndex = i;
        found.SelConnector = kind;
        found.SelIndex = pin;
        found.ConnPoint = point;
        hit = true;
    };

    // 1. Components, in list order: the first pin hit ends their search.
    Spatial(ikComponents).At(px, py, FCircuit.ComponentList.size(), ids);
    for (uint32_t i : ids) {
        const TBaseComponent& cmp = *FCircuit.ComponentList[i];
        const int64_t fx = cmp.X(), fy = cmp.Y(), w = cmp.Width();
        // Pin zones lie within one cell left of the body or right of it.
        if (px <= fx - c || px >= fx + w + c) continue;
        if (cmp.LibID() < 0 || size_t(cmp.LibID()) >= reg.size()) continue;
        const TLibComponent& rec = reg[size_t(cmp.LibID())];
        int32_t pin = -1;
        bool output = false;
        if (fx - c < px && px < fx)
            for (size_t k = 0; k < rec.InputPosArray.size() && k < cmp.Input().size(); ++k)
                if (near(py, fy + int64_t(rec.InputPosArray[k]) * c)) {
                    pin = int32_t(k);
                    break;
                }
        if (pin < 0 && fx + w < px && px < fx + w + c)
            for (size_t k = 0; k < rec.OutputPosArray.size() && k < cmp.Output().size(); ++k)
                if (near(py, fy + int64_t(rec.OutputPosArray[k]) * c)) {
                    pin = int32_t(k);
                    output = true;
                    break;
                }
        if (pin >= 0) {
            take(int32_t(i), output ? ctOutput : ctInput, pin,
                 ConnectionPoint(cmp, output, pin, Lib(), c));
            break;
        }
    }

    // 2. Input markers, searched also after a component pin was hit: a later hit wins, and a
    //    1-bit marker's hit ends the search.
    Spatial(ikInputs).At(px, py, FCircuit.InputList.size(), ids);
    for (uint32_t i : ids) {
        const TIOMarker& m = *FCircuit.InputList[i];
        const int64_t fx = m.X(), fy = m.Y();
        if (m.Bits() == 1) {
            if (fx + c < px && px < fx + c + c / 2 && fy < py && py < fy + c) {
                take(int32_t(i), ctSingInput, 0, ConnectionPoint(m, false, 0, Lib(), c));
                break;
            }
            continue;
        }
        if (!(fx + 3 * c < px && px < fx + 4 * c)) continue;
        for (int b = 0; b < m.Bits() && size_t(b) < m.Input().size(); ++b)
            if (near(py, fy + int64_t(b + 1) * c)) {
                take(int32_t(i), ctSingInput, b, ConnectionPoint(m, false, b, Lib(), c));
                break;
            }
    }

    // 3. Output markers, the same way.
    Spatial(ikOutputs).At(px, py, FCircuit.OutputList.size(), ids);
    for (uint32_t i : ids) {
        const TIOMarker& m = *FCircuit.OutputList[i];
        const int64_t fx = m.X(), fy = m.Y();
        if (m.Bits() == 1) {
            if (fx - c / 2 < px && px < fx && fy < py && py < fy + c) {
                take(int32_t(i), ctSingOutput, 0, ConnectionPoint(m, true, 0, Lib(), c));
                break;
            }
            continue;
        }
        if (!(fx - c < px && px < fx)) continue;
        for (int b = 0; b < m.Bits() && size_t(b) < m.Output().size(); ++b)
            if (near(py, fy + int64_t(b + 1) * c)) {
                take(int32_t(i), ctSingOutput, b, ConnectionPoint(m, true, b, Lib(), c));
                break;
            }
    }

    if (!hit) {
        found.SelConnector = ctNone;
        found.CompIndex = -1;
    }
    return found;
}

TSegmentHit TCircuitEditor::SegmentAt(int32_t x, int32_t y, const TLinkNode* skip) {
    std::vector<uint32_t> ids;
    Spatial(ikLinks).At(x, y, FCircuit.LinkList.size(), ids);
    for (uint32_t i : ids) {
        const auto& nodes = FCircuit.LinkList[i]->Nodes;
        for (size_t k = 0; k + 1 < nodes.size(); ++k) {
            const TLinkNode* s = nodes[k];
            const TLinkNode* t = nodes[k + 1];
            if (!s || !t || s == skip || t == skip) continue;
            if (StrictlyInside(*s, *t, x, y, nullptr)) return {int32_t(i), int32_t(k)};
        }
    }
    return {};
}

void TCircuitEditor::CandidatesIn(TIndexKind kind, QPoint from, QPoint to,
                                  std::vector<uint32_t>& ids) const {
    const size_t sizes[] = {FCircuit.ComponentList.size(), FCircuit.InputList.size(),
                            FCircuit.OutputList.size(), FCircuit.LinkList.size()};
    Spatial(kind).In(TBox::Span(from.x(), from.y(), to.x(), to.y()), sizes[kind], ids);
}
