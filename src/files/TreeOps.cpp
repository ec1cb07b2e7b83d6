// The document's tree operations: building the tree, adding items, turning a picked item into a
// selection, link names and default element names.
#include "document/CrcDoc.h"
#include "files/DocTree.h"

#include <algorithm>
#include <vector>

namespace {
// Stored as a plain void*, the exact type TDocTree::ItemPtr tests for.
QVariant PtrData(const void* p) {
    return QVariant::fromValue(const_cast<void*>(p));
}

// Compares addresses and never dereferences p, so a pointer to an object that has left the list
// just gives nullptr.
template <class T> T* FindIn(const std::vector<std::unique_ptr<T>>& list, const void* p) {
    for (const auto& e : list)
        if (e.get() == p) return e.get();
    return nullptr;
}

// Null is ignored, which lets callers pass an OwnerLink without testing it. The check for
// duplicates keeps a link that meets two pins of one element from being listed twice.
template <class T> void AddOnce(std::vector<T*>& list, T* p) {
    if (p && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}
} // namespace

void TCircuitDoc::ForgetTreeItems() {
    for (const auto& e : FCircuit.InputList)
        e->SetTreeNode(nullptr);
    for (const auto& e : FCircuit.OutputList)
        e->SetTreeNode(nullptr);
    for (const auto& e : FCircuit.ComponentList)
        e->SetTreeNode(nullptr);
    FTree.InputsRoot = FTree.OutputsRoot = FTree.ComponentsRoot = FTree.LinksRoot = nullptr;
}

// Takes this document off its former tree, takes the tree from whoever filled it, and only then
// binds the two. A null tree just leaves the document without one.
void TCircuitDoc::SetTreeView(TDocTree* tree) {
    if (FTree.View && FTree.View != tree && FTree.View->Owner() == this)
        FTree.View->SetOwner(nullptr);
    // The items are about to go: whoever filled the tree (this document included) forgets them.
    if (tree) tree->SetOwner(nullptr);
    ForgetTreeItems();
    // Has to follow the SetOwner(nullptr) above: if this document already filled the tree, that
    // call sets FTree.View to null and would wipe out an earlier assignment.
    FTree.View = tree;
    if (!tree) return;
    tree->SetOwner(this);
    tree->Clear();
    QStandardItem* root = tree->AddItem(nullptr, QStringLiteral("Circuit"), QVariant(), -1);
    FTree.InputsRoot = tree->AddItem(root, QStringLiteral("Inputs"), int(ccInput), -1);
    FTree.OutputsRoot = tree->AddItem(root, QStringLiteral("Outputs"), int(ccOutput), -1);
    FTree.ComponentsRoot = tree->AddItem(root, QStringLiteral("Components"), int(ccComponent), -1);
    FTree.LinksRoot = tree->AddItem(root, QStringLiteral("Links"), int(ccLink), -1);
    tree->ExpandAll();
}

void TCircuitDoc::LoadDocToTree() {
    if (!FTree.View || !FTree.InputsRoot) return;
    auto addElements = [this](QStandardItem* group, const auto& list, int image) {
        QList<QStandardItem*> items;
        items.reserve(qsizetype(list.size()));
        for (const auto& e : list) {
            QStandardItem* item = FTree.View->NewItem(e->Name(), PtrData(e.get()), image);
            e->SetTreeNode(item);
            items.append(item);
        }
        FTree.View->AddItems(group, items);
    };
    addElements(FTree.InputsRoot, FCircuit.InputList, 1);
    addElements(FTree.OutputsRoot, FCircuit.OutputList, 1);
    addElements(FTree.ComponentsRoot, FCircuit.ComponentList, 0);
    QList<QStandardItem*> links;
    links.reserve(qsizetype(FCircuit.LinkList.size()));
    // Links are walked by index because their names sit in a separate list at the same positions;
    // a link past its end gets an empty name.
    for (size_t i = 0; i < FCircuit.LinkList.size(); ++i)
        links.append(FTree.View->NewItem(i < size_t(FCircuit.LinkListNames.size())
                                             ? FCircuit.LinkListNames.at(qsizetype(i))
                                             : QString(),
                                         PtrData(FCircuit.LinkList[i].get()), 2));
    FTree.View->AddItems(FTree.LinksRoot, links);
}

QStandardItem* TCircuitDoc::AddElementToTree(QStandardItem* parent, const QString& text, void* ptr,
                                             TComponentType type) {
    if (!FTree.View || !parent) return nullptr;
    static constexpr int images[] = {1, 1, 0, 2}; // by TComponentType
    const int image = type <= ccLink ? images[type] : -1;
    QStandardItem* item = FTree.View->AddItem(parent, text, PtrData(ptr), image);
    // Stays null for a link, which therefore gets an item but is neither given a tree node nor
    // selected. The casts below need ptr to have been made from the very class that type stands
    // for, as a void* carries no type to check.
    TElement* element = nullptr;
    if (type == ccInput || type == ccOutput)
        element = static_cast<TIOMarker*>(ptr);
    else if (type == ccComponent)
        element = static_cast<TBaseComponent*>(ptr);
    if (element) {
        element->SetTreeNode(item);
        SelectElement(*element);
    }
    return item;
}

// Replaces the document's selection with what the item stands for. The item's parent tells which
// list to search, and the stored pointer counts only if that list still holds it. Picking a marker
// or component also selects the links on its pins; picking a link selects just that link.
void TCircuitDoc::SelectTreeNodeComponents(QStandardItem* item) {
    ResetSelection();
    QStandardItem* group = item ? item->parent() : nullptr;
    const void* p = TDocTree::ItemPtr(item);
    // Links on a marker's or component's pins: the link that owns each pin node.
    auto addPinLinks = [this](const TElement& e) {
        // A marker's main node is looked at as well as its pins; AddOnce drops the link if both
        // lead to the same one.
        if (e.MainNode() && e.IsMarker()) AddOnce(FEdit.SelectedLinkList, e.MainNode()->OwnerLink);
        for (PLinkNode n : e.Input())
            if (n) AddOnce(FEdit.SelectedLinkList, n->OwnerLink);
        for (PLinkNode n : e.Output())
            if (n) AddOnce(FEdit.SelectedLinkList, n->OwnerLink);
    };
    if (!group || !p) {
        // The root or a group item: nothing to select.
    } else if (group == FTree.InputsRoot || group == FTree.OutputsRoot) {
        auto& list = group == FTree.InputsRoot ? FCircuit.InputList : FCircuit.OutputList;
        auto& selected =
            group == FTree.InputsRoot ? FEdit.SelectedInputList : FEdit.SelectedOutputList;
        if (TIOMarker* m = FindIn(list, p)) {
            AddOnce(selected, m);
            SelectElement(*m);
            addPinLinks(*m);
        }
    } else if (group == FTree.ComponentsRoot) {
        if (TBaseComponent* c = FindIn(FCircuit.ComponentList, p)) {
            AddOnce(FEdit.SelectedCompList, c);
            SelectElement(*c);
            addPinLinks(*c);
        }
    } else if (group == FTree.LinksRoot) {
        if (TLink* l = FindIn(FCircuit.LinkList, p)) AddOnce(FEdit.SelectedLinkList, l);
    }
    // Runs even when nothing was found, because the old selection has been cleared by then and the
    // display must follow.
    CalcMoveDir();
    DocRepaint();
}

void TCircuitDoc::UpdateLinkName(int index, const QString& name) {
    // An index without a name entry is ignored; the list is not extended to reach it.
    if (index >= 0 && index < FCircuit.LinkListNames.size()) FCircuit.LinkListNames[index] = name;
}

// Returns the prefix with the lowest positive number that no marker, component or link name uses.
// With prefix "X" and the names X1, X2, X4 and X07, the limit is 5, the numbers 1, 2 and 4 are
// marked, and the result is X3; X07 doesn't count because of its leading zero.
QString TCircuitDoc::GenerateElementName(const QString& prefix) const {
    // Only the numbers 1 .. (number of names + 1) can matter: one of them is free.
    const size_t limit = FCircuit.InputList.size() + FCircuit.OutputList.size() +
                         FCircuit.ComponentList.size() + size_t(FCircuit.LinkListNames.size()) + 1;
    // One slot more than the limit, so that a number can be its own index; slot 0 stays unused.
    std::vector<bool> used(limit + 1, false);
    auto note = [&](const QString& name) {
        if (!name.startsWith(prefix, Qt::CaseSensitive)) return;
        const QStringView rest = QStringView(name).mid(prefix.size());
        // Exactly the decimal form of a positive number: no sign, no leading zero.
        if (rest.isEmpty() || rest.size() > 19 || rest.front() < u'1' || rest.front() > u'9')
            return;
        // The cap of 19 digits above keeps this sum within an unsigned 64-bit range, whose largest
        // value has 20.
        size_t m = 0;
        for (QChar ch : rest) {
            if (ch < u'0' || ch > u'9') return;
            m = m * 10 + size_t(ch.unicode() - u'0');
        }
        // Larger numbers are dropped, as they can't be the lowest free one and would index past
        // the end.
        if (m <= limit) used[m] = true;
    };
    for (const auto& e : FCircuit.InputList)
        note(e->Name());
    for (const auto& e : FCircuit.OutputList)
        note(e->Name());
    for (const auto& e : FCircuit.ComponentList)
        note(e->Name());
    for (const QString& name : FCircuit.LinkListNames)
        note(name);
    size_t m = 1;
    // Needs no bound: each name marks at most one slot and there is one more slot than names, so a
    // free one turns up by the limit.
    while (used[m])
        ++m;
    return prefix + QString::number(m);
}
