// What placed components and markers share: the tree item goes with the element.
#include "model/Element.h"

#include <QStandardItem>
#include <QStandardItemModel>

TElement::~TElement() {
    if (!FTreeNode) return;
    if (QStandardItem* parent = FTreeNode->parent())
        parent->removeRow(FTreeNode->row());
    else if (QStandardItemModel* model = FTreeNode->model())
        model->removeRow(FTreeNode->row());
    FTreeNode = nullptr;
}
