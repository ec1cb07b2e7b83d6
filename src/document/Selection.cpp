// The document's selection: selecting and unselecting elements in step with the tree, and
// emptying the selection.
#include "document/CrcDoc.h"

#include "files/DocTree.h"

#include <unordered_set>

void TCircuitDoc::SelectElement(TElement& element) {
    element.SetSelected(true);
    if (FTreeView && element.TreeNode()) FTreeView->SelectAdd(element.TreeNode());
}

void TCircuitDoc::UnSelectElement(TElement& element) {
    element.SetSelected(false);
    if (FTreeView && element.TreeNode() && FTreeView->IsSelected(element.TreeNode()))
        FTreeView->Toggle(element.TreeNode());
}

void TCircuitDoc::ResetSelection() {
    for (TLink* link : FEdit.SelectedLinkList)
        for (PLinkNode n : link->Nodes)
            if (n && !link->IsReference(n)) n->MoveDir = mdNone;

    if (FTreeView && FLinksRoot && !FEdit.SelectedLinkList.empty()) {
        const std::unordered_set<const void*> selected(FEdit.SelectedLinkList.begin(),
                                                       FEdit.SelectedLinkList.end());
        for (int r = 0; r < FLinksRoot->rowCount(); ++r) {
            QStandardItem* item = FLinksRoot->child(r);
            if (selected.count(TDocTree::ItemPtr(item)) && FTreeView->IsSelected(item))
                FTreeView->Toggle(item);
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
