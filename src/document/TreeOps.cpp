// The document's tree operations: building the tree, adding items, turning a picked item into a
// selection and link names.
#include "document/CrcDoc.h"
#include "files/DocTree.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
template <class T> T* FindIn(const std::vector<std::unique_ptr<T>>& list, const void* p) {
    for (const auto& e : list)
        if (e.get() == p) return e.get();
    return nullptr;
}

template <class T> void AddOnce(std::vector<T*>& list, T* p) {
    if (p && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}
} // namespace

void TCircuitDoc::SetTreeView(TDocTree* tree) {
    if (FTree.View && FTree.View != tree) FTree.View->SetOwner(nullptr);
    FTree.View = tree;
    if (!tree) return;
    tree->SetOwner(this);
    tree->ShowGroups();
    tree->ExpandAll();
}

void TCircuitDoc::LoadDocToTree() {
    // The tree shows the circuit's lists as they are: here they are read anew.
    if (FTree.View) FTree.View->ReloadRows();
}

QModelIndex TCircuitDoc::AddElementToTree(TComponentType type, const void* ptr) {
    if (!FTree.View) return {};
    QModelIndex item;
    if (type == ccInput || type == ccOutput) {
        item = FTree.View->ItemOf(static_cast<const TIOMarker*>(ptr));
    } else if (type == ccComponent) {
        item = FTree.View->ItemOf(static_cast<const TBaseComponent*>(ptr));
    } else if (type == ccLink) {
        return FTree.View->ItemOf(static_cast<const TLink*>(ptr));
    }
    if (item.isValid()) FTree.View->SelectAdd(item);
    return item;
}

QModelIndex TCircuitDoc::TreeGroup(TComponentType group) const {
    return FTree.View ? FTree.View->Group(group) : QModelIndex();
}

void TCircuitDoc::SelectTreeNodeComponents(const QModelIndex& item) {
    ResetSelection();
    // Only an object's item of this document's tree names something to select.
    const int group = FTree.View && item.model() == FTree.View ? TDocTree::GroupOf(item) : -1;
    const void* p = group >= 0 ? TDocTree::ItemPtr(item) : nullptr;
    // Links on a marker's or component's pins: the link that owns each pin node.
    auto addPinLinks = [this](const TElement& e) {
        if (e.MainNode() && e.IsMarker()) AddOnce(FEdit.SelectedLinkList, e.MainNode()->OwnerLink);
        for (PLinkNode n : e.Input())
            if (n) AddOnce(FEdit.SelectedLinkList, n->OwnerLink);
        for (PLinkNode n : e.Output())
            if (n) AddOnce(FEdit.SelectedLinkList, n->OwnerLink);
    };
    if (!p) {
        // The root or a group item: nothing to select.
    } else if (group == ccInput || group == ccOutput) {
        auto& list = group == ccInput ? FCircuit.InputList : FCircuit.OutputList;
        auto& selected = group == ccInput ? FEdit.SelectedInputList : FEdit.SelectedOutputList;
        if (TIOMarker* m = FindIn(list, p)) {
            AddOnce(selected, m);
            SelectElement(*m);
            addPinLinks(*m);
        }
    } else if (group == ccComponent) {
        if (TBaseComponent* c = FindIn(FCircuit.ComponentList, p)) {
            AddOnce(FEdit.SelectedCompList, c);
            SelectElement(*c);
            addPinLinks(*c);
        }
    } else if (group == ccLink) {
        if (TLink* l = FindIn(FCircuit.LinkList, p)) AddOnce(FEdit.SelectedLinkList, l);
    }
    CalcMoveDir();
    DocRepaint();
}

void TCircuitDoc::UpdateLinkName(int index, const QString& name) {
    if (index >= 0) FCircuit.RenameLink(size_t(index), name);
}
