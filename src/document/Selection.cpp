// The document's selection: selecting and unselecting elements in step with the tree, and
// emptying the selection.
#include "document/CrcDoc.h"

#include "files/DocTree.h"

#include <unordered_set>

// Only the mark and the tree change here. The caller adds the element to its selected list.
void TCircuitDoc::SelectElement(TElement& element) {
    element.SetSelected(true);
    if (FTree.View && element.TreeNode()) FTree.View->SelectAdd(element.TreeNode());
}

void TCircuitDoc::UnSelectElement(TElement& element) {
    element.SetSelected(false);
    // Toggle flips the item's state, so an item that is not selected must be skipped or it would
    // become selected.
    if (FTree.View && element.TreeNode() && FTree.View->IsSelected(element.TreeNode()))
        FTree.View->Toggle(element.TreeNode());
}

// Works from the four selected lists, so they are emptied last, after the marks, tree items and
// move directions they lead to have been reset.
void TCircuitDoc::ResetSelection() {
    for (TLink* link : FEdit.SelectedLinkList)
        for (PLinkNode n : link->Nodes)
            if (n && !link->IsReference(n)) n->MoveDir = mdNone;

    if (FTree.View && FTree.LinksRoot && !FEdit.SelectedLinkList.empty()) {
        // Links have no mark to clear here. One pass over the link rows looks each up in this set,
        // instead of searching the tree once per selected link.
        const std::unordered_set<const void*> selected(FEdit.SelectedLinkList.begin(),
                                                       FEdit.SelectedLinkList.end());
        for (int r = 0; r < FTree.LinksRoot->rowCount(); ++r) {
            QStandardItem* item = FTree.LinksRoot->child(r);
            if (selected.count(TDocTree::ItemPtr(item)) && FTree.View->IsSelected(item))
                FTree.View->Toggle(item);
        }
    }

    for (TBaseComponent* c : FEdit.SelectedCompList)
        UnSelectElement(*c);
    for (TIOMarker* m : FEdit.SelectedInputList)
        UnSelectElement(*m);
    for (TIOMarker* m : FEdit.SelectedOutputList)
        UnSelectElement(*m);

    FEdit.SelectedCompList.clear();
    FEdit.SelectedInputList.clear();
    FEdit.SelectedOutputList.clear();
    FEdit.SelectedLinkList.clear();
    DocRepaint();
}
