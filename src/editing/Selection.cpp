// The selection: selecting and unselecting elements in step with the tree, emptying the
// selection and selecting everything.
#include "editing/CircuitEditor.h"

#include "files/DocTree.h"

#include <algorithm>
#include <vector>

// Keeps the selection's records in step: the lists in FEdit, the selected flag on each element
// and, when there is a view, the highlighted tree items. Selecting or unselecting one element sets
// its flag and tree item but leaves the lists to the caller. ResetSelection undoes all of these,
// and SelectAll builds on the empty state it leaves.
void TCircuitEditor::SelectElement(TElement& element) {
    element.SetSelected(true);
    if (FTree.View) FTree.View->SelectAdd(FTree.View->ItemOf(&element));
}

// Touches the tree alone; listing the link in SelectedLinkList is up to the caller.
void TCircuitEditor::SelectLinkItem(const TLink& link) {
    if (FTree.View) FTree.View->SelectAdd(FTree.View->ItemOf(&link));
}

void TCircuitEditor::UnSelectElement(TElement& element) {
    element.SetSelected(false);
    if (!FTree.View) return;
    // Toggle flips the state, so an item that is not selected must be skipped or it would become
    // selected.
    if (const QModelIndex item = FTree.View->ItemOf(&element); FTree.View->IsSelected(item))
        FTree.View->Toggle(item);
}

void TCircuitEditor::ResetSelection() {
    // Nodes the link holds only as references keep their MoveDir here.
    for (TLink* link : FEdit.SelectedLinkList)
        for (PLinkNode n : link->Nodes)
            if (n && !link->IsReference(n)) n->MoveDir = mdNone;

    if (FTree.View && !FEdit.SelectedLinkList.empty()) {
        // Toggled off in tree order, as a walk down the Links group would.
        std::vector<QModelIndex> items;
        for (const TLink* link : FEdit.SelectedLinkList)
            if (const QModelIndex item = FTree.View->ItemOf(link); FTree.View->IsSelected(item))
                items.push_back(item);
        std::sort(items.begin(), items.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        for (const QModelIndex& item : items)
            FTree.View->Toggle(item);
    }

    for (TBaseComponent* c : FEdit.SelectedCompList)
        UnSelectElement(*c);
    for (TIOMarker* m : FEdit.SelectedInputList)
        UnSelectElement(*m);
    for (TIOMarker* m : FEdit.SelectedOutputList)
        UnSelectElement(*m);

    // Cleared last, because the loops above walk these lists to find what to undo.
    FEdit.SelectedCompList.clear();
    FEdit.SelectedInputList.clear();
    FEdit.SelectedOutputList.clear();
    FEdit.SelectedLinkList.clear();
    FSite.Repaint();
}

bool TCircuitEditor::SelectionEmpty() const {
    return FEdit.SelectedCompList.empty() && FEdit.SelectedInputList.empty() &&
           FEdit.SelectedOutputList.empty() && FEdit.SelectedLinkList.empty();
}

void TCircuitEditor::SelectAll() {
    // The pushes below check for no duplicates, so anything still selected would be listed twice.
    ResetSelection();
    for (const auto& c : FCircuit.ComponentList) {
        FEdit.SelectedCompList.push_back(c.get());
        SelectElement(*c);
    }
    for (const auto& m : FCircuit.InputList) {
        FEdit.SelectedInputList.push_back(m.get());
        SelectElement(*m);
    }
    for (const auto& m : FCircuit.OutputList) {
        FEdit.SelectedOutputList.push_back(m.get());
        SelectElement(*m);
    }
    for (size_t i = 0; i < FCircuit.LinkList.size(); ++i) {
        FEdit.SelectedLinkList.push_back(FCircuit.LinkList[i].get());
        // A link's index in LinkList is its row under ccLink: three links select rows 0, 1 and 2.
        if (FTree.View) FTree.View->SelectAdd(FTree.View->Item(ccLink, int(i)));
    }
    // Runs once the lists are full, as in MouseUp after SelectInRect.
    CalcMoveDir();
}
