// Joining the newest node of a wire: to the free pin under the pointer, or as a junction inside a
// segment of another link; a node inside its own link or along another link is discarded.
#include "editing/CircuitEditor.h"
#include "model/Connection.h"

#include <algorithm>
#include <initializer_list>

namespace {
// Unlinks `n` from the neighbours in `dirs` (their opposite slots are cleared too).
void Unlink(PLinkNode n, std::initializer_list<int> dirs) {
    for (int d : dirs)
        if (PLinkNode k = n->Child[d]) {
            if (k->Child[OppositeDir(d)] == n) k->Child[OppositeDir(d)] = nullptr;
            n->Child[d] = nullptr;
        }
}

// Takes the newest node off the end of `link` and releases it.
void DropLast(TLink* link, PLinkNode& node) {
    auto it = std::find(link->Nodes.rbegin(), link->Nodes.rend(), node);
    if (it != link->Nodes.rend()) link->Nodes.erase(std::next(it).base());
    delete node;
    node = nullptr;
}

// True when a node at P keeps every neighbour of `n` on its axis, on the side its slot names.
bool KeepsNeighbours(const TLinkNode& n, QPoint p) {
    for (int d = 0; d < 4; ++d) {
        const TLinkNode* k = n.Child[d];
        if (!k) continue;
        const bool ok = d == dirUp     ? k->X == p.x() && k->Y < p.y()
                        : d == dirDown ? k->X == p.x() && k->Y > p.y()
                        : d == dirLeft ? k->Y == p.y() && k->X < p.x()
                                       : k->Y == p.y() && k->X > p.x();
        if (!ok) return false;
    }
    return true;
}
} // namespace

PLinkNode* TCircuitEditor::PinSlot(TConnectorType kind, int32_t compIndex, int32_t pinIndex,
                                   TElement** owner, QPoint* point) {
    if (compIndex < 0 || pinIndex < 0) return nullptr;
    TElement* el = nullptr;
    bool output = false;
    switch (kind) {
    case ctInput:
    case ctOutput:
        if (size_t(compIndex) >= FCircuit.ComponentList.size()) return nullptr;
        el = FCircuit.ComponentList[size_t(compIndex)].get();
        output = kind == ctOutput;
        break;
    case ctSingInput:
        if (size_t(compIndex) >= FCircuit.InputList.size()) return nullptr;
        el = FCircuit.InputList[size_t(compIndex)].get();
        break;
    case ctSingOutput:
        if (size_t(compIndex) >= FCircuit.OutputList.size()) return nullptr;
        el = FCircuit.OutputList[size_t(compIndex)].get();
        output = true;
        break;
    default:
        return nullptr;
    }
    PLinkNode* slot = FCircuit.PinSlot(*el, output, pinIndex);
    if (!slot) return nullptr;
    if (owner) *owner = el;
    if (point) *point = ConnectionPoint(*el, output, pinIndex, Lib(), FCircuit.CellSize);
    return slot;
}

bool TCircuitEditor::LinkIntersect(PLinkNode& nFrom, PLinkNode& linkNode, TLink* curLink) {
    if (!linkNode || !curLink) return false;
    PLinkNode node = linkNode;
    const TSelectedConnector& sc = FEdit.SelectedConnector;

    // The wire is changing: the searches take it as it is from now on.
    MakeLive(ikLinks, curLink, CurLinkID());

    if (sc.SelConnector == ctNone) {
        const TSegmentHit hit = SegmentAt(node->X, node->Y, node);
        if (hit.Link < 0) return false;
        TLink* link = FCircuit.LinkList[size_t(hit.Link)].get();
        auto& nodes = link->Nodes;
        const size_t k = size_t(hit.Segment);
        PLinkNode s = nodes[k], t = nodes[k + 1];
        const bool horz = s->Y == t->Y; // the node lies strictly inside: never a point segment

        if (std::find(nodes.begin(), nodes.end(), node) != nodes.end()) {
            // The wire would cross itself: the node goes.
            for (int d = 0; d < 4; ++d)
                if (node->Child[d]) {
                    Unlink(node, {d});
                    break;
                }
            DropLast(curLink, linkNode);
            return true;
        }
        if (nFrom && (horz ? nFrom->Y == s->Y : nFrom->X == s->X)) {
            // The new segment would run along the crossed one: refused, drawing goes on from the
            // node before.
            Unlink(node, {0, 1, 2, 3});
            DropLast(curLink, linkNode);
            return false;
        }
        // A junction: the node splits (s, t) and becomes part of the crossed link too. Its own
        // wire may only leave it across the crossed segment's axis.
        const int lo = horz ? dirLeft : dirUp, hi = horz ? dirRight : dirDown;
        if (node->Child[lo] || node->Child[hi]) return false;
        MakeLive(ikLinks, link, hit.Link);
        FCircuit.JoinInside(*node, *link, k);
        if (FEdit.LinkMode == lmBuild) EndLinkDrawing();
        return false;
    }

    TElement* owner = nullptr;
    QPoint p;
    PLinkNode* slot = PinSlot(sc.SelConnector, sc.CompIndex, sc.SelIndex, &owner, &p);
    if (!slot || *slot) return false; // no such pin any more, or the pin is taken
    if (nFrom && nFrom->Y != p.y() && nFrom->X != p.x()) return false; // not reachable straight
    // The node moves onto the pin only when its wire stays horizontal and vertical there.
    if (!KeepsNeighbours(*node, p)) return false;
    const bool output = sc.SelConnector == ctOutput || sc.SelConnector == ctSingOutput;
    FCircuit.JoinToPin(*node, *owner, output, sc.SelIndex, p);
    // A selected element keeps the links on its pins selected, so that a drag takes this wire
    // along and a deletion takes it away.
    if (owner->Selected()) AddLinkToSelection(curLink);
    if (FEdit.LinkMode == lmBuild) EndLinkDrawing();
    return false;
}
