// Removing a link from the document without leaving anything pointing at it: junctions, pin
// slots, the tree item, the name, the selection and the link tool's current link.
#include "document/CrcDoc.h"
#include "files/DocTree.h"

#include <algorithm>

namespace {
// Clears the slot of `element`'s pin that holds `n`.
void ClearPinSlot(TElement& element, PLinkNode n) {
    if (element.MainNode() == n && element.IsMarker()) {
        static_cast<TIOMarker&>(element).SetMainNode(nullptr);
        return;
    }
    for (TLinkCollection* pins : {&element.Input(), &element.Output()})
        for (PLinkNode& slot : *pins)
            if (slot == n) slot = nullptr;
}
} // namespace

void TCircuitDoc::ReleaseLinkNodes(TLink* link) {
    // Other links keep the ground they cover: a junction cut out of a segment leaves the segment
    // where it was, a junction that becomes a plain end stays put.
    std::vector<PLinkNode> owned;
    const auto& nodes = link->Nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        PLinkNode n = nodes[i];
        if (!n) continue;
        if (n->ParentLink == link) {
            // Another link ends here: its junction node stays as that link's plain end node,
            // without the slots that led along this link (to its neighbours in this list).
            n->ParentLink = nullptr;
            n->NodeType = ntFlat;
            const PLinkNode before = i > 0 ? nodes[i - 1] : nullptr;
            const PLinkNode after = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
            for (PLinkNode& k : n->Child)
                if (k && (k == before || k == after)) k = nullptr;
            continue;
        }
        if (n->ParentLink) {
            // This link ends in a junction on another link: cut it out there and join the two
            // nodes it split.
            auto& other = n->ParentLink->Nodes;
            auto at = std::find(other.begin(), other.end(), n);
            if (at != other.end()) {
                // The two nodes it split are its neighbours in that list.
                PLinkNode a = at != other.begin() ? *(at - 1) : nullptr;
                PLinkNode b = at + 1 != other.end() ? *(at + 1) : nullptr;
                other.erase(at);
                for (int d = 0; d < 4; ++d)
                    if (a && b && n->Child[d] == a && n->Child[OppositeDir(d)] == b) {
                        a->Child[OppositeDir(d)] = b;
                        b->Child[d] = a;
                    }
                for (PLinkNode k : {a, b})
                    if (k)
                        for (PLinkNode& back : k->Child)
                            if (back == n) back = nullptr;
            }
        } else if (n->NodePlace != ctNone && n->CmpOwnerPtr) {
            ClearPinSlot(*n->CmpOwnerPtr, n);
        }
        owned.push_back(n);
    }
    link->Nodes.clear();
    // Released last: the steps above may still look at a neighbour that is released here.
    for (PLinkNode n : owned)
        delete n;
}

void TCircuitDoc::EraseLink(size_t index) {
    // The links after it move down a place: the spatial index is built anew. Without any (a wire
    // dropped right after it was started) nothing else changes place, and a list shorter than
    // the index knows has it built anew anyway.
    if (index + 1 < FCircuit.LinkList.size()) GeometryChanged();
    TLink* link = FCircuit.LinkList[index].get();
    FEdit.SelectedLinkList.erase(
        std::remove(FEdit.SelectedLinkList.begin(), FEdit.SelectedLinkList.end(), link),
        FEdit.SelectedLinkList.end());
    FCircuit.RemoveLink(index);
    // The link being drawn is gone: drawing ends.
    if (FEdit.CurLink == link) {
        FEdit.CurLink = nullptr;
        FEdit.LinkMode = lmCreate;
    }
}

void TCircuitDoc::DeleteEmptyLink(TLink* link) {
    auto it = std::find_if(FCircuit.LinkList.begin(), FCircuit.LinkList.end(),
                           [link](const auto& l) { return l.get() == link; });
    if (!link || it == FCircuit.LinkList.end()) return;
    ReleaseLinkNodes(link);
    EraseLink(size_t(it - FCircuit.LinkList.begin()));
}
