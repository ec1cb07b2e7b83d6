// Deleting the selection: its links first (so that no pin keeps a released node), then its
// components and markers.
#include "editing/CircuitEditor.h"

#include <algorithm>
#include <unordered_set>

namespace {
// Takes the selected elements of one list out of the circuit, the last selected destroyed first.
template <class T>
void DestroySelected(TCircuit& circuit, TComponentType list, std::vector<T*>& selected) {
    circuit.RemoveElements(list, std::vector<const TElement*>(selected.begin(), selected.end()));
    selected.clear();
}
} // namespace

void TCircuitEditor::DeleteComponents() {
    FEdit.SelectedConnector.SelConnector = ctNone;
    FEdit.SelectedConnector.CompIndex = -1;

    // Every selected element goes with the links on its pins, even when something selected it
    // without them: a link must never keep a node on a pin that no longer exists.
    std::unordered_set<const TLink*> selectedLinks(FEdit.SelectedLinkList.begin(),
                                                   FEdit.SelectedLinkList.end());
    auto addPinLinks = [&](const TElement& e) {
        auto add = [&](PLinkNode n) {
            if (n && n->OwnerLink && selectedLinks.insert(n->OwnerLink).second)
                FEdit.SelectedLinkList.push_back(n->OwnerLink);
        };
        if (e.IsMarker()) add(e.MainNode());
        for (PLinkNode n : e.Input())
            add(n);
        for (PLinkNode n : e.Output())
            add(n);
    };
    for (const TBaseComponent* c : FEdit.SelectedCompList)
        addPinLinks(*c);
    for (const TIOMarker* m : FEdit.SelectedInputList)
        addPinLinks(*m);
    for (const TIOMarker* m : FEdit.SelectedOutputList)
        addPinLinks(*m);

    // Links, the last selected first, each removed as a single link is.
    const std::vector<TLink*> doomed(FEdit.SelectedLinkList.rbegin(),
                                     FEdit.SelectedLinkList.rend());
    for (TLink* link : doomed)
        DeleteEmptyLink(link);
    FEdit.SelectedLinkList.clear();

    const bool elements = !FEdit.SelectedCompList.empty() || !FEdit.SelectedInputList.empty() ||
                          !FEdit.SelectedOutputList.empty();
    DestroySelected(FCircuit, ccComponent, FEdit.SelectedCompList);
    DestroySelected(FCircuit, ccInput, FEdit.SelectedInputList);
    DestroySelected(FCircuit, ccOutput, FEdit.SelectedOutputList);
    // Elements after a removed one moved down a place: the spatial index is built anew (removed
    // links saw to that themselves).
    if (elements) GeometryChanged();
    FSite.Repaint();
}
