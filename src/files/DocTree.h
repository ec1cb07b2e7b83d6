// The document tree: a document's elements by group in an item model with a multi-selection.
#pragma once

#include <QIcon>
#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QStandardItemModel>

class TCircuitDoc;

// The model a tree view shows. One document at a time fills it (SetTreeView); items carry the
// element they stand for, a picture index and an expanded mark. Selecting an item "the way a
// Ctrl+click does" adds it to the selection or toggles it, and makes it the current item.
class TDocTree : public QObject {
    Q_OBJECT
public:
    enum TRole {
        DataRole = Qt::UserRole + 1, // group items: the TComponentType; element items: the pointer
        ImageRole,                   // picture index: -1 none, 0 component, 1 marker, 2 link
        ExpandedRole,                // true when the item is to be shown expanded
    };

    explicit TDocTree(QObject* parent = nullptr);
    ~TDocTree() override;

    QStandardItemModel& Model() { return FModel; }
    const QStandardItemModel& Model() const { return FModel; }
    QItemSelectionModel& Selection() { return FSelection; }
    const QItemSelectionModel& Selection() const { return FSelection; }

    // The document that fills the tree now, or nullptr.
    TCircuitDoc* Owner() const { return FOwner; }

    // Removes every item.
    void Clear();
    // Appends an item under `parent` (nullptr: a top-level item).
    QStandardItem* AddItem(QStandardItem* parent, const QString& text, const QVariant& data,
                           int image);
    // Appends many items under `parent` in one step, so that a view updates once.
    void AddItems(QStandardItem* parent, const QList<QStandardItem*>& items);
    // A new item, not yet in the tree, for AddItems.
    QStandardItem* NewItem(const QString& text, const QVariant& data, int image) const;
    // The first item of the tree (the root "Circuit"), or nullptr.
    QStandardItem* FirstItem() const;
    // 0 for a top-level item, 1 for its children, and so on.
    static int Level(const QStandardItem* item);
    // The pointer an element item carries.
    static void* ItemPtr(const QStandardItem* item);

    bool IsSelected(const QStandardItem* item) const;
    // Ctrl+click on an item that is not selected: adds it to the selection.
    void SelectAdd(QStandardItem* item);
    // Ctrl+click: toggles the item's selection.
    void Toggle(QStandardItem* item);
    // The selected items, in tree order.
    QList<QStandardItem*> SelectedItems() const;
    QStandardItem* CurrentItem() const;

    // Marks every item expanded and asks the view to expand everything.
    void ExpandAll();

    // Pictures for the picture indexes (the main window's tree image list); shown as decoration.
    void SetImages(const QList<QIcon>& images);

signals:
    void ExpandAllRequested();

private:
    friend class TCircuitDoc;
    // The document that fills the tree from now on. The previous one forgets its items.
    void SetOwner(TCircuitDoc* doc);
    void ApplyImage(QStandardItem* item) const;

    QStandardItemModel FModel;
    QItemSelectionModel FSelection;
    QList<QIcon> FImages;
    TCircuitDoc* FOwner = nullptr;
};
