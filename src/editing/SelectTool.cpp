// The selection tool: a press grabs the selection or starts a rectangle, the release selects what
// the rectangle or the pressed point touches; elements come with the links on their pins.
#include "editing/CircuitEditor.h"
#include "files/DocTree.h"

#include <algorithm>
#include <unordered_set>

namespace {
// A rectangle given by two corners in any order, both ends of each range included.
struct TTouchRect {
    int64_t x1, y1, x2, y2;
    TTouchRect(QPoint a, QPoint b)
        : x1(std::min(a.x(), b.x())), y1(std::min(a.y(), b.y())), x2(std::max(a.x(), b.x())),
          y2(std::max(a.y(), b.y())) {}
    bool Contains(int64_t x, int64_t y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

bool Touches(const TElement& e, const TTouchRect& r) {
    const int64_t x = e.X(), y = e.Y();
    return x <= r.x2 && x + e.Width() - 1 >= r.x1 && y <= r.y2 && y + e.Height() - 1 >= r.y1;
}

// The segment from a to b crosses or touches the rectangle.
bool SegmentTouches(const TLinkNode& a, const TLinkNode& b, const TTouchRect& r) {
    if (std::max<int64_t>(a.X, b.X) < r.x1 || std::min<int64_t>(a.X, b.X) > r.x2 ||
        std::max<int64_t>(a.Y, b.Y) < r.y1 || std::min<int64_t>(a.Y, b.Y) > r.y2)
        return false;
    if (a.X == b.X || a.Y == b.Y) return true; // axis-aligned: its bounding box is the segment
    // A slanted segment (only in hand-made files): it touches unless all four corners lie
    // strictly on one side of its line.
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    int pos = 0, neg = 0;
    for (int64_t cx : {r.x1, r.x2})
        for (int64_t cy : {r.y1, r.y2}) {
            const int64_t cross = dx * (cy - a.Y) - dy * (cx - a.X);
            pos += cross > 0;
            neg += cross < 0;
        }
    return pos < 4 && neg < 4;
}

bool Touches(const TLink& link, const TTouchRect& r) {
    const auto& nodes = link.Nodes;
    for (size_t k = 0; k + 1 < nodes.size(); ++k) {
        const TLinkNode* a = nodes[k];
        const TLinkNode* b = nodes[k + 1];
        if (!a || !b) continue;
        if (r.Contains(a->X, a->Y) || SegmentTouches(*a, *b, r)) return true;
    }
    return !nodes.empty() && nodes.back() && r.Contains(nodes.back()->X, nodes.back()->Y);
}
} // namespace

void TCircuitEditor::SelectPress() {
    FEdit.MovSelect = true;
    if (!SelectionIntersect(FEdit.RectFrom, FEdit.RectTo)) {
        ResetSelection();
        if (FTree.View) FTree.View->SelectAdd(FTree.View->FirstItem());
        FSite.HideInspector();
        FEdit.MovSelect = false;
    }
    FEdit.Move = true;
}

void TCircuitEditor::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    // A poke ended with its press.
    if (FEdit.Tool == ecPoke && !FEdit.Move) return;
    TEditScope edit(*this); // a drag ends here
    FEdit.Move = false;
    SelectInRect(FEdit.RectFrom, FEdit.RectTo);
    CalcMoveDir();
    FSite.Repaint();
}

void TCircuitEditor::AddLinkToSelection(TLink* link) {
    if (!link || std::find(FEdit.SelectedLinkList.begin(), FEdit.SelectedLinkList.end(), link) !=
                     FEdit.SelectedLinkList.end())
        return;
    FEdit.SelectedLinkList.push_back(link);
    if (!FTree.View) return;
    const int64_t row = IndexOf(ikLinks, link);
    if (row >= 0) FTree.View->SelectAdd(FTree.View->Item(ccLink, int(row)));
}

void TCircuitEditor::SelectInRect(QPoint from, QPoint to) {
    const TTouchRect r(from, to);
    std::unordered_set<const TLink*> selectedLinks(FEdit.SelectedLinkList.begin(),
                                                   FEdit.SelectedLinkList.end());
    // `row` is the link's list position when known, else -1.
    auto addLink = [&](TLink* link, int64_t row) {
        if (!link || !selectedLinks.insert(link).second) return;
        FEdit.SelectedLinkList.push_back(link);
        if (!FTree.View) return;
        if (row < 0) row = IndexOf(ikLinks, link);
        if (row >= 0) FTree.View->SelectAdd(FTree.View->Item(ccLink, int(row)));
    };
    auto addPinLinks = [&](const TElement& e) {
        if (e.IsMarker() && e.MainNode()) addLink(e.MainNode()->OwnerLink, -1);
        for (PLinkNode n : e.Input())
            if (n) addLink(n->OwnerLink, -1);
        for (PLinkNode n : e.Output())
            if (n) addLink(n->OwnerLink, -1);
    };
    auto addElement = [&](auto* e, auto& selectedList) {
        addPinLinks(*e);
        if (!e->Selected()) {
            selectedList.push_back(e);
            SelectElement(*e);
        }
    };

    // Only what the spatial index files near the rectangle can touch it; each list is still
    // taken in its order.
    std::vector<uint32_t> ids;
    CandidatesIn(ikComponents, from, to, ids);
    for (uint32_t i : ids)
        if (TBaseComponent* c = FCircuit.ComponentList[i].get(); Touches(*c, r))
            addElement(c, FEdit.SelectedCompList);
    CandidatesIn(ikInputs, from, to, ids);
    for (uint32_t i : ids)
        if (TIOMarker* m = FCircuit.InputList[i].get(); Touches(*m, r))
            addElement(m, FEdit.SelectedInputList);
    CandidatesIn(ikOutputs, from, to, ids);
    for (uint32_t i : ids)
        if (TIOMarker* m = FCircuit.OutputList[i].get(); Touches(*m, r))
            addElement(m, FEdit.SelectedOutputList);
    CandidatesIn(ikLinks, from, to, ids);
    for (uint32_t i : ids)
        if (TLink* l = FCircuit.LinkList[i].get(); !selectedLinks.count(l) && Touches(*l, r))
            addLink(l, int64_t(i));
    FSite.Repaint();
}

bool TCircuitEditor::SelectionIntersect(QPoint from, QPoint to) {
    const TTouchRect r(from, to);
    for (const TBaseComponent* c : FEdit.SelectedCompList)
        if (Touches(*c, r)) return true;
    for (const TIOMarker* m : FEdit.SelectedInputList)
        if (Touches(*m, r)) return true;
    for (const TIOMarker* m : FEdit.SelectedOutputList)
        if (Touches(*m, r)) return true;
    for (const TLink* l : FEdit.SelectedLinkList)
        if (Touches(*l, r)) return true;
    FSite.Repaint();
    return false;
}
