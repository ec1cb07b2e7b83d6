// The document tree: a document's elements by group, as an item model over its circuit, with a
// multi-selection.
#pragma once

#include "model/Circuit.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QItemSelectionModel>
#include <QList>
#include <unordered_map>
#include <vector>

class TCircuitDoc;

// The model a tree view shows: the root "Circuit" with the groups "Inputs", "Outputs",
// "Components" and "Links", and under each group one row per object of the circuit's list, in
// list order (a row's position is its object's list index). It holds no items, only each row's
// object and name as the views know them: it hears of every change of the circuit's lists
// (TCircuitObserver) and passes it on to the views, taking the rows from the lists as it does.
// (Its rows must read as the views knew them until the views are told, and the circuit's edits
// are heard after they are made.) One document at a time fills it (TCircuitDoc::SetTreeView);
// without one the root and its groups stay, empty. Selecting an item "the way a Ctrl+click does"
// adds it to the selection or toggles it, and makes it the current item.
//
// Rows, as model indexes: the root has internal id 0, a group 1 (its row is the group's
// TComponentType), an object 2 + its group.
class TDocTree : public QAbstractItemModel, private TCircuitObserver {
    Q_OBJECT
public:
    enum TRole {
        DataRole = Qt::UserRole + 1, // group items: the TComponentType; object items: the pointer
        ImageRole,                   // picture index: -1 none, 0 component, 1 marker, 2 link
        ExpandedRole,                // true when the item is to be shown expanded
    };

    explicit TDocTree(QObject* parent = nullptr);
    ~TDocTree() override;

    QAbstractItemModel& Model() { return *this; }
    const QAbstractItemModel& Model() const { return *this; }
    QItemSelectionModel& Selection() { return FSelection; }
    const QItemSelectionModel& Selection() const { return FSelection; }

    // The document that fills the tree now, or nullptr.
    TCircuitDoc* Owner() const { return FOwner; }

    // The root ("Circuit"), invalid while the tree shows nothing; a group's item; the item of
    // row `row` of a group; the item of an object of the shown circuit (invalid for one it does
    // not hold).
    QModelIndex FirstItem() const;
    QModelIndex Group(TComponentType group) const;
    QModelIndex Item(TComponentType group, int row) const;
    QModelIndex ItemOf(const TElement* element) const;
    QModelIndex ItemOf(const TLink* link) const;
    // 0 for the root, 1 for a group, 2 for an object.
    static int Level(const QModelIndex& item);
    // The object an item stands for (a TIOMarker, TBaseComponent or TLink); nullptr for the root,
    // a group or an invalid index.
    static void* ItemPtr(const QModelIndex& item);
    // The group an object's item is in; -1 for anything else.
    static int GroupOf(const QModelIndex& item);
    // The text an item shows.
    static QString Text(const QModelIndex& item) { return item.data(Qt::DisplayRole).toString(); }

    bool IsSelected(const QModelIndex& item) const;
    // Ctrl+click on an item that is not selected: adds it to the selection.
    void SelectAdd(const QModelIndex& item);
    // Ctrl+click: toggles the item's selection.
    void Toggle(const QModelIndex& item);
    // Adds rows first .. last of a group to the selection in one step, the last one current:
    // what Ctrl+clicking them one by one leaves.
    void SelectRows(TComponentType group, int first, int last);
    // The selected items, in tree order.
    QModelIndexList SelectedItems() const;
    QModelIndex CurrentItem() const;

    // Marks every item expanded and asks the view to expand everything.
    void ExpandAll();

    // Pictures for the picture indexes (the main window's tree image list); shown as decoration.
    void SetImages(const QList<QIcon>& images);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& item) const override;

signals:
    void ExpandAllRequested();

private:
    friend class TCircuitDoc;
    // The document whose circuit the tree shows from now on (nullptr: none, the root and groups
    // stay). The previous one is told that it is off the tree.
    void SetOwner(TCircuitDoc* doc);
    // Shows the root and its four groups, with the rows of the circuit's lists when it has one.
    void ShowGroups();
    // Every group's rows anew from the circuit.
    void ReloadRows();
    void CircuitChanged(const TCircuitChange& change) override;
    struct TRow {
        const void* Object = nullptr;
        QString Name;
    };
    // Row `row` of a group as the circuit's list holds it now.
    TRow ListRow(int group, size_t row) const;
    size_t ListSize(int group) const;
    const void* ObjectAt(int group, int row) const;
    int RowCount(int group) const { return int(FRows[group].size()); }
    QModelIndex ItemOfObject(int group, const void* object) const;

    QItemSelectionModel FSelection;
    QList<QIcon> FImages;
    TCircuitDoc* FOwner = nullptr;
    const TCircuit* FCircuit = nullptr;
    bool FShown = false;    // the root and its groups are there
    bool FExpanded = false; // ExpandAll marked everything expanded
    // the rows of each group as the views know them; the row of each object, built when first
    // asked after a change
    std::vector<TRow> FRows[4];
    mutable std::unordered_map<const void*, int> FRowOf[4];
    mutable bool FRowOfValid[4] = {false, false, false, false};
};
