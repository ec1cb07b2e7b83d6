// The document tree model and its Ctrl+click selection.
#include "files/DocTree.h"

#include "document/CrcDoc.h"

#include <algorithm>
#include <functional>

TDocTree::TDocTree(QObject* parent) : QObject(parent), FSelection(&FModel) {}

TDocTree::~TDocTree() {
    // The document must not reach into items that are about to go.
    SetOwner(nullptr);
}

void TDocTree::SetOwner(TCircuitDoc* doc) {
    if (FOwner && FOwner != doc) {
        TCircuitDoc* old = FOwner;
        FOwner = nullptr;
        old->ForgetTreeItems();
        old->FTree.View = nullptr;
    }
    FOwner = doc;
}

void TDocTree::Clear() {
    FSelection.clear();
    FModel.clear();
}

QStandardItem* TDocTree::NewItem(const QString& text, const QVariant& data, int image) const {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(data, DataRole);
    item->setData(image, ImageRole);
    ApplyImage(item);
    return item;
}

QStandardItem* TDocTree::AddItem(QStandardItem* parent, const QString& text, const QVariant& data,
                                 int image) {
    QStandardItem* item = NewItem(text, data, image);
    if (parent)
        parent->appendRow(item);
    else
        FModel.appendRow(item);
    return item;
}

void TDocTree::AddItems(QStandardItem* parent, const QList<QStandardItem*>& items) {
    if (items.isEmpty()) return;
    if (parent)
        parent->appendRows(items);
    else
        FModel.invisibleRootItem()->appendRows(items);
}

QStandardItem* TDocTree::FirstItem() const {
    return FModel.item(0);
}

int TDocTree::Level(const QStandardItem* item) {
    int level = 0;
    for (const QStandardItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

void* TDocTree::ItemPtr(const QStandardItem* item) {
    if (!item) return nullptr;
    const QVariant v = item->data(DataRole);
    return v.metaType() == QMetaType::fromType<void*>() ? v.value<void*>() : nullptr;
}

bool TDocTree::IsSelected(const QStandardItem* item) const {
    return item && item->model() == &FModel && FSelection.isSelected(item->index());
}

void TDocTree::SelectAdd(QStandardItem* item) {
    if (!item || item->model() != &FModel || IsSelected(item)) return;
    FSelection.setCurrentIndex(item->index(), QItemSelectionModel::Select);
}

void TDocTree::Toggle(QStandardItem* item) {
    if (!item || item->model() != &FModel) return;
    FSelection.setCurrentIndex(item->index(), QItemSelectionModel::Toggle);
}

QList<QStandardItem*> TDocTree::SelectedItems() const {
    QModelIndexList indexes = FSelection.selectedIndexes();
    // Tree order: compare the chains of rows from the top.
    auto path = [](QModelIndex i) {
        std::vector<int> rows;
        for (; i.isValid(); i = i.parent())
            rows.push_back(i.row());
        std::reverse(rows.begin(), rows.end());
        return rows;
    };
    std::sort(indexes.begin(), indexes.end(),
              [&](const QModelIndex& a, const QModelIndex& b) { return path(a) < path(b); });
    QList<QStandardItem*> items;
    for (const QModelIndex& i : indexes)
        items.append(FModel.itemFromIndex(i));
    return items;
}

QStandardItem* TDocTree::CurrentItem() const {
    return FModel.itemFromIndex(FSelection.currentIndex());
}

void TDocTree::ExpandAll() {
    std::function<void(QStandardItem*)> mark = [&](QStandardItem* item) {
        for (int r = 0; r < item->rowCount(); ++r) {
            QStandardItem* child = item->child(r);
            child->setData(true, ExpandedRole);
            mark(child);
        }
    };
    mark(FModel.invisibleRootItem());
    emit ExpandAllRequested();
}

void TDocTree::SetImages(const QList<QIcon>& images) {
    FImages = images;
    std::function<void(QStandardItem*)> apply = [&](QStandardItem* item) {
        for (int r = 0; r < item->rowCount(); ++r) {
            ApplyImage(item->child(r));
            apply(item->child(r));
        }
    };
    apply(FModel.invisibleRootItem());
}

void TDocTree::ApplyImage(QStandardItem* item) const {
    const int image = item->data(ImageRole).toInt();
    if (image >= 0 && image < FImages.size()) item->setIcon(FImages.at(image));
}
