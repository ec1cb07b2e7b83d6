// The circuit's edits of the wires' node graph: joining a wire end to a pin or into another wire,
// and deleting a wire without leaving anything pointing at its nodes. In checking builds each
// call checks the nodes it touched.
#include "model/Circuit.h"
#include "model/Connection.h"

#include <QtGlobal>
#include <algorithm>
#include <initializer_list>

namespace {
#ifdef WB_CHECK_INVARIANTS
// The rules one node keeps with its neighbours: each neighbour points back, lies on the slot's
// axis and on the slot's side; a pin node is held by its owner's slot. Stops the program with the
// first broken rule; `after` says which call broke it.
void CheckTouched(const std::vector<const TLinkNode*>& nodes, const char* after) {
    for (const TLinkNode* n : nodes) {
        if (!n) continue;
        for (int d = 0; d < 4; ++d) {
            const TLinkNode* c = n->Child[d];
            if (!c) continue;
            const bool back = c->Child[OppositeDir(d)] == n;
            const bool vertical = d == dirUp || d == dirDown;
            const bool onAxis = vertical ? c->X == n->X : c->Y == n->Y;
            const bool rightSide = d == dirUp     ? c->Y < n->Y
                                   : d == dirDown ? c->Y > n->Y
                                   : d == dirLeft ? c->X < n->X
                                                  : c->X > n->X;
            if (!back || !onAxis || !rightSide || c == n)
                qFatal("The circuit broke its rules after %s: node (%d, %d), neighbour (%d, %d) in "
                       "slot %d",
                       after, n->X, n->Y, c->X, c->Y, d);
        }
        if (n->ParentLink) {
            const auto& list = n->ParentLink->Nodes;
            const auto at = std::find(list.begin(), list.end(), n);
            if (at == list.end() || at == list.begin() || at + 1 == list.end())
                qFatal("The circuit broke its rules after %s: junction (%d, %d) splits no segment",
                       after, n->X, n->Y);
        }
    }
}
#define WB_CHECK_TOUCHED(nodes, after) CheckTouched(nodes, after)
#else
#define WB_CHECK_TOUCHED(nodes, after) ((void)0)
#endif

// Clears the slot of `element`'s pin that holds `n`.
void ClearPinSlot(TCircuit& circuit, TElement& element, PLinkNode n) {
    if (element.IsMarker() && MarkerBits(element.LibID()) == 1) {
        if (PLinkNode* slot = circuit.PinSlot(element, false, 0); slot && *slot == n)
            *slot = nullptr;
        return;
    }
    for (bool output : {false, true})
        for (int32_t pin = 0;; ++pin) {
            PLinkNode* slot = circuit.PinSlot(element, output, pin);
            if (!slot) break;
            if (*slot == n) *slot = nullptr;
        }
}
} // namespace

PLinkNode* TCircuit::PinSlot(TElement& element, bool output, int32_t pin) {
    if (pin < 0) return nullptr;
    if (element.IsMarker() && MarkerBits(element.LibID()) == 1)
        return pin == 0 ? &element.FMainNode : nullptr;
    TLinkCollection& pins = output ? element.FOutput : element.FInput;
    return size_t(pin) < pins.size() ? &pins[size_t(pin)] : nullptr;
}

void TCircuit::JoinToPin(TLinkNode& node, TElement& owner, bool output, int32_t pin, QPoint at) {
    PLinkNode* slot = PinSlot(owner, output, pin);
    if (!slot || *slot) return; // no such pin, or it is taken
    node.X = at.x();
    node.Y = at.y();
    *slot = &node;
    node.NodeType = ntRect;
    node.NodePlace = PinKind(owner, output);
    node.CmpOwnerPtr = &owner;
    WB_CHECK_TOUCHED((std::vector<const TLinkNode*>{&node}), "joining a wire to a pin");
}

void TCircuit::JoinInside(TLinkNode& node, TLink& link, size_t segment) {
    auto& nodes = link.Nodes;
    if (segment + 1 >= nodes.size()) return;
    PLinkNode s = nodes[segment], t = nodes[segment + 1];
    const bool horz = s->Y == t->Y; // the node lies strictly inside: never a point segment
    const int lo = horz ? dirLeft : dirUp, hi = horz ? dirRight : dirDown;
    PLinkNode first = (horz ? s->X < t->X : s->Y < t->Y) ? s : t;
    PLinkNode second = first == s ? t : s;
    node.NodeType = ntRect;
    node.Child[lo] = first;
    node.Child[hi] = second;
    first->Child[hi] = &node;
    second->Child[lo] = &node;
    node.MainLink = node.OwnerLink;
    nodes.insert(nodes.begin() + std::ptrdiff_t(segment) + 1, &node);
    node.ParentLink = &link;
    WB_CHECK_TOUCHED((std::vector<const TLinkNode*>{&node, first, second}),
                     "joining a wire into another");
}

void TCircuit::DeleteLink(size_t index) {
    if (index >= LinkList.size()) return;
    TLink* link = LinkList[index].get();
    // Other links keep the ground they cover: a junction cut out of a segment leaves the segment
    // where it was, a junction that becomes a plain end stays put.
    std::vector<PLinkNode> owned;
    std::vector<const TLinkNode*> touched;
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
            touched.push_back(n);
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
                    if (k) {
                        for (PLinkNode& back : k->Child)
                            if (back == n) back = nullptr;
                        touched.push_back(k);
                    }
            }
        } else if (n->NodePlace != ctNone && n->CmpOwnerPtr) {
            ClearPinSlot(*this, *n->CmpOwnerPtr, n);
        }
        owned.push_back(n);
    }
    link->Nodes.clear();
    // Released last: the steps above may still look at a neighbour that is released here.
    for (PLinkNode n : owned)
        delete n;
    // A node touched above may have been one of this link's own (a junction it split itself).
    touched.erase(std::remove_if(touched.begin(), touched.end(),
                                 [&](const TLinkNode* k) {
                                     return std::find(owned.begin(), owned.end(), k) != owned.end();
                                 }),
                  touched.end());
    WB_CHECK_TOUCHED(touched, "deleting a wire");
    RemoveLink(index);
}
