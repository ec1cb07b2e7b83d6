// Removing a link: the circuit cuts it out of the node graph and destroys it with its name (the
// tree hears of it); the editor takes it out of the selection and ends drawing it.
#include "editing/CircuitEditor.h"

#include <algorithm>

void TCircuitEditor::EraseLink(size_t index) {
    // The links after it move down a place: the spatial index is built anew. Without any (a wire
    // dropped right after it was started) nothing else changes place, and a list shorter than
    // the index knows has it built anew anyway.
    if (index + 1 < FCircuit.LinkList.size()) GeometryChanged();
    TLink* link = FCircuit.LinkList[index].get();
    FEdit.SelectedLinkList.erase(
        std::remove(FEdit.SelectedLinkList.begin(), FEdit.SelectedLinkList.end(), link),
        FEdit.SelectedLinkList.end());
    FCircuit.DeleteLink(index);
    // The link being drawn is gone: drawing ends.
    if (FEdit.CurLink == link) {
        FEdit.CurLink = nullptr;
        FEdit.LinkMode = lmCreate;
    }
}

void TCircuitEditor::DeleteEmptyLink(TLink* link) {
    auto it = std::find_if(FCircuit.LinkList.begin(), FCircuit.LinkList.end(),
                           [link](const auto& l) { return l.get() == link; });
    if (!link || it == FCircuit.LinkList.end()) return;
    EraseLink(size_t(it - FCircuit.LinkList.begin()));
}
