// The document's consistency: its circuit's rules and its selection's.
#include "document/Invariants.h"

#include "document/CrcDoc.h"
#include "model/CircuitCheck.h"

#include <set>
#include <unordered_map>

// Collects one message for each broken rule and changes nothing, so an empty list means the
// document is consistent. The circuit's own rules come first, then the selection is compared with
// the elements' marks, the links on their pins and the document's link list.
QStringList CheckInvariants(const TCircuitDoc& doc) {
    QStringList out = CheckCircuit(doc.Circuit(), doc.Lib());
    const auto& links = doc.LinkList();
    std::unordered_map<const TLink*, size_t> linkIndex;
    for (size_t i = 0; i < links.size(); ++i)
        linkIndex[links[i].get()] = i;

    // Selection.
    const std::set<const TLink*> selLinks(doc.SelectedLinkList().begin(),
                                          doc.SelectedLinkList().end());
    auto checkSelected = [&](const auto& list, const auto& selected, const char* kind) {
        const std::set<const TElement*> sel(selected.begin(), selected.end());
        for (const auto& e : list) {
            // Catches both directions: an element marked but not listed, and one listed but not
            // marked.
            if (e->Selected() != (sel.count(e.get()) != 0))
                out << QStringLiteral("%1 \"%2\": selected mark and selected list disagree")
                           .arg(QLatin1String(kind), e->Name());
            // The pin rule runs one way: a selected link may end at an unselected element.
            if (!e->Selected()) continue;
            std::vector<const TLinkNode*> pins(e->Input().begin(), e->Input().end());
            pins.insert(pins.end(), e->Output().begin(), e->Output().end());
            if (e->IsMarker()) pins.push_back(e->MainNode());
            // Empty pins are skipped; two pins with unselected links give two messages.
            for (const TLinkNode* n : pins)
                if (n && !selLinks.count(n->OwnerLink))
                    out << QStringLiteral("%1 \"%2\" is selected, the link on its pin is not")
                               .arg(QLatin1String(kind), e->Name());
        }
    };
    checkSelected(doc.ComponentList(), doc.SelectedCompList(), "component");
    checkSelected(doc.InputList(), doc.SelectedInputList(), "input marker");
    checkSelected(doc.OutputList(), doc.SelectedOutputList(), "output marker");
    // Pointers are only compared, never followed, so even an entry for a deleted link can be
    // reported.
    for (const TLink* l : doc.SelectedLinkList())
        if (!linkIndex.count(l)) out << QStringLiteral("a selected link is not in the document");
    return out;
}
