// The consistency rules of a circuit's node graph, pins and link names.
#include "model/CircuitCheck.h"

#include "model/Circuit.h"
#include "model/Connection.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {
QString NodeText(const TLinkNode* n) {
    return QStringLiteral("node (%1, %2)").arg(n->X).arg(n->Y);
}

// Where each node stands: (link index, entry index) of every list entry naming it.
struct TPlace {
    size_t Link;
    size_t Entry;
};
} // namespace

// Returns a message for each rule found broken and an empty list when none is; a failed rule does
// not end the pass. Places are indexed first because the node and pin checks look nodes up there.
// Pointers to neighbours, owner links and pinned nodes are followed, so they must be null or refer
// to live objects.
QStringList CheckCircuit(const TCircuit& circuit, const TLibrary& lib) {
    QStringList out;
    const auto& links = circuit.LinkList;
    std::unordered_map<const TLink*, size_t> linkIndex;
    for (size_t i = 0; i < links.size(); ++i)
        linkIndex[links[i].get()] = i;
    // Looks the link up by address without following it, so a null pointer or one from outside the
    // circuit still gets a readable name.
    auto linkName = [&](const TLink* l) {
        auto it = linkIndex.find(l);
        if (it == linkIndex.end()) return QStringLiteral("a link not in the circuit");
        return QStringLiteral("link %1").arg(it->second);
    };

    if (size_t(circuit.LinkListNames.size()) != links.size())
        out << QStringLiteral("%1 link names for %2 links")
                   .arg(circuit.LinkListNames.size())
                   .arg(links.size());

    // Keeps repeated entries too: a well-formed junction has two places, one in its own link and
    // one in the link it splits; other nodes have one. The map is unordered, so the node messages
    // come in no fixed order.
    std::unordered_map<const TLinkNode*, std::vector<TPlace>> places;
    for (size_t li = 0; li < links.size(); ++li)
        for (size_t k = 0; k < links[li]->Nodes.size(); ++k) {
            const TLinkNode* n = links[li]->Nodes[k];
            if (!n)
                out << QStringLiteral("link %1 entry %2 is empty").arg(li).arg(k);
            else
                places[n].push_back({li, k});
        }

    // A link's list does not store directions, so all four slots are tried; the pair counts only
    // if both nodes point at each other.
    auto neighbours = [](const TLinkNode* a, const TLinkNode* b) {
        for (int d = 0; d < 4; ++d)
            if (a->Child[d] == b && b->Child[OppositeDir(d)] == a) return true;
        return false;
    };

    for (const auto& [n, at] : places) {
        // Neighbour slots.
        for (int d = 0; d < 4; ++d) {
            const TLinkNode* c = n->Child[d];
            if (!c) continue;
            if (c == n) {
                out << NodeText(n) + QStringLiteral(" is its own neighbour in slot %1").arg(d);
                continue;
            }
            if (c->Child[OppositeDir(d)] != n)
                out << NodeText(n) + QStringLiteral(": neighbour %1 in slot %2 does not point back")
                                         .arg(NodeText(c))
                                         .arg(d);
            const bool vertical = d == dirUp || d == dirDown;
            if (vertical ? c->X != n->X : c->Y != n->Y)
                out << NodeText(n) + QStringLiteral(": neighbour %1 in slot %2 is off the axis")
                                         .arg(NodeText(c))
                                         .arg(d);
            // Y grows downwards. For a node at (50, 30), a dirDown neighbour at (50, 20) is
            // reported here and one at (60, 40) by the axis test above; equal coordinates pass
            // both.
            const bool wrongSide = (d == dirUp && c->Y > n->Y) || (d == dirDown && c->Y < n->Y) ||
                                   (d == dirLeft && c->X > n->X) || (d == dirRight && c->X < n->X);
            if (wrongSide)
                out << NodeText(n) +
                           QStringLiteral(": neighbour %1 in slot %2 is on the other side")
                               .arg(NodeText(c))
                               .arg(d);
            if (!places.count(c))
                out << NodeText(n) +
                           QStringLiteral(": neighbour %1 stands in no link").arg(NodeText(c));
        }

        // Lists and ownership.
        int owned = 0;
        // Counts the entries through which a list owns the node. TCircuit::Clear deletes a node
        // once for each such entry, so 2 would delete it twice and 0 would leave it undeleted.
        for (const TPlace& p : at)
            owned += links[p.Link]->IsReference(n) ? 0 : 1;
        if (owned != 1) out << NodeText(n) + QStringLiteral(" is owned by %1 lists").arg(owned);
        for (const TPlace& p : at)
            if (!links[p.Link]->IsReference(n) && links[p.Link].get() != n->OwnerLink)
                out << NodeText(n) + QStringLiteral(" is owned by %1, not by its OwnerLink")
                                         .arg(linkName(links[p.Link].get()));
        const bool inOwner =
            std::any_of(at.begin(), at.end(), [&, owner = n->OwnerLink](const TPlace& p) {
                return links[p.Link].get() == owner;
            });
        if (!n->OwnerLink || !inOwner)
            out << NodeText(n) + QStringLiteral(" does not stand in its OwnerLink's list");
        if (n->ParentLink) {
            if (n->ParentLink == n->OwnerLink)
                out << NodeText(n) + QStringLiteral(": ParentLink is its own link");
            if (n->NodePlace != ctNone || n->CmpOwnerPtr)
                out << NodeText(n) + QStringLiteral(" is a junction and a pin node");
            int refs = 0;
            for (const TPlace& p : at) {
                if (links[p.Link].get() != n->ParentLink) continue;
                ++refs;
                const auto& list = links[p.Link]->Nodes;
                // A junction needs a list neighbour on both sides here: in a list of four nodes
                // only entries 1 and 2 qualify.
                if (p.Entry == 0 || p.Entry + 1 >= list.size())
                    out << NodeText(n) + QStringLiteral(" ends %1 instead of splitting a segment")
                                             .arg(linkName(n->ParentLink));
            }
            if (refs != 1)
                out << NodeText(n) + QStringLiteral(" stands %1 times in its ParentLink %2")
                                         .arg(refs)
                                         .arg(linkName(n->ParentLink));
            // The conditional yields a temporary copy of the node list, kept alive by the const
            // reference. Without an owner it is empty, and the junction is reported as no end.
            const auto& own = n->OwnerLink ? n->OwnerLink->Nodes : std::vector<PLinkNode>{};
            if (own.empty() || (own.front() != n && own.back() != n))
                out << NodeText(n) + QStringLiteral(" is a junction but no end of its own link");
        }
        // Expects the owning entries plus one for the split link when ParentLink is set. A
        // junction owned once but found in three entries is reported here.
        if (at.size() != size_t(owned + (n->ParentLink ? 1 : 0)))
            out << NodeText(n) + QStringLiteral(" stands in %1 list entries").arg(at.size());
    }

    // Consecutive entries are neighbours.
    for (size_t li = 0; li < links.size(); ++li) {
        const auto& list = links[li]->Nodes;
        // Testing k + 1 < size() keeps an empty list from wrapping around, as size() - 1 would.
        // When junction J splits A-B the list reads A, J, B, so both A-J and J-B must be
        // neighbours.
        for (size_t k = 0; k + 1 < list.size(); ++k)
            if (list[k] && list[k + 1] && !neighbours(list[k], list[k + 1]))
                out << QStringLiteral("link %1 entries %2 and %3 are not neighbours")
                           .arg(li)
                           .arg(k)
                           .arg(k + 1);
    }

    // Pins: every slot holds a pin node of its own, on its connection point; every pin node is
    // held by exactly its slot.
    std::unordered_map<const TLinkNode*, int> held;
    // A null slot is a free pin and passes. The holder is counted before the other tests, so a
    // node shared by two slots is still noticed when it fails here.
    auto checkSlot = [&](const TElement& e, const TLinkNode* n, bool output, int index,
                         const QString& what) {
        if (!n) return;
        ++held[n];
        if (!places.count(n)) out << what + QStringLiteral(" holds a node that stands in no link");
        if (n->CmpOwnerPtr != &e) out << what + QStringLiteral(" holds a node of another owner");
        if (n->NodeType != ntRect) out << what + QStringLiteral(" holds a node that is not ntRect");
        if (n->NodePlace != PinKind(e, output))
            out << what + QStringLiteral(" holds a node of pin kind %1").arg(int(n->NodePlace));
        const QPoint p = ConnectionPoint(e, output, index, lib, circuit.CellSize);
        if (p != QPoint(n->X, n->Y))
            out << what + QStringLiteral(" holds %1, its connection point is (%2, %3)")
                              .arg(NodeText(n))
                              .arg(p.x())
                              .arg(p.y());
    };
    std::unordered_set<const TElement*> elements;
    auto checkElement = [&](const TElement& e) {
        elements.insert(&e);
        const QString name = QStringLiteral("pin of \"%1\"").arg(e.Name());
        // A 1-bit marker's only pin is its main node, checked as index 0. A component's main node
        // is its tracing node, which the component deletes itself; if a link owned it too, it
        // would be deleted twice.
        if (e.IsMarker() && MarkerBits(e.LibID()) == 1) {
            checkSlot(e, e.MainNode(), false, 0, name);
        } else if (!e.IsMarker() && e.MainNode() && places.count(e.MainNode())) {
            out << QStringLiteral("the tracing node of \"%1\" stands in a link").arg(e.Name());
        }
        for (size_t i = 0; i < e.Input().size(); ++i)
            checkSlot(e, e.Input()[i], false, int(i), QStringLiteral("input ") + name);
        for (size_t i = 0; i < e.Output().size(); ++i)
            checkSlot(e, e.Output()[i], true, int(i), QStringLiteral("output ") + name);
    };
    for (const auto& c : circuit.ComponentList)
        checkElement(*c);
    for (const auto& m : circuit.InputList)
        checkElement(*m);
    for (const auto& m : circuit.OutputList)
        checkElement(*m);
    for (const auto& [n, count] : held)
        if (count > 1) out << NodeText(n) + QStringLiteral(" is held by %1 pin slots").arg(count);
    // Checks the reverse direction, from node to slot, which must wait until every element has
    // filled held and elements. The owner is compared by address, not followed. A node held only
    // by another element's slot passes here because checkSlot has reported it.
    for (const auto& [n, at] : places) {
        if (!n->CmpOwnerPtr) continue;
        if (!elements.count(n->CmpOwnerPtr))
            out << NodeText(n) + QStringLiteral(" belongs to an element not in the circuit");
        else if (!held.count(n))
            out << NodeText(n) + QStringLiteral(" is held by no pin slot of its owner");
    }

    return out;
}
