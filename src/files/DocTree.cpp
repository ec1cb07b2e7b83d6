// The document tree model over a circuit, and its Ctrl+click selection.
#include "files/DocTree.h"

#include "document/CrcDoc.h"

#include <algorithm>

namespace {
// The internal id carries the kind of item and, for an object, its group, so an index needs no
// pointer to be traced back. Row 5 of group 2 is createIndex(5, 0, 4), and 4 - kObjectId gives
// group 2 again. Ids from kObjectId upward are read as objects, so a new kind of item would need
// an id below it.
constexpr quintptr kRootId = 0, kGroupId = 1, kObjectId = 2; // object ids: kObjectId + group

// Indexed by group number, as is kImages, so the entries must stay in the order of the
// TComponentType values.
const char* const kGroupNames[] = {"Inputs", "Outputs", "Components", "Links"};
constexpr int kImages[] = {1, 1, 0, 2}; // by group
} // namespace

TDocTree::TDocTree(QObject* parent) : QAbstractItemModel(parent), FSelection(this) {}

TDocTree::~TDocTree() {
    // The document must not reach a tree that is about to go.
    SetOwner(nullptr);
}

// Passing the present owner again leaves its tree binding alone but still renews the observer and
// the rows. With nullptr the circuit goes too, so ListSize gives 0 and the reload empties each
// group.
void TDocTree::SetOwner(TCircuitDoc* doc) {
    if (FOwner && FOwner != doc) {
        TCircuitDoc* old = FOwner;
        // Cleared before the old document is told, so the tree no longer names an owner whose
        // binding is gone.
        FOwner = nullptr;
        old->FTree.View = nullptr;
    }
    // Must come before FCircuit is replaced, since the old circuit is reached through it. Removing
    // before adding also keeps the same circuit from holding this observer twice.
    if (FCircuit) FCircuit->RemoveObserver(this);
    FOwner = doc;
    FCircuit = doc ? &doc->Circuit() : nullptr;
    if (FCircuit) FCircuit->AddObserver(this);
    ReloadRows();
}

void TDocTree::ShowGroups() {
    // QItemSelectionModel drops its selection without signals on a model reset, so clearing it
    // first lets listeners hear of the deselection.
    FSelection.clear();
    beginResetModel();
    FShown = true;
    FExpanded = false;
    for (int g = 0; g < 4; ++g) {
        FRows[g].clear();
        // Without a circuit ListSize is 0, so ListRow, which dereferences FCircuit unchecked, is
        // not reached.
        for (size_t r = 0; r < ListSize(g); ++r)
            FRows[g].push_back(ListRow(g, r));
        FRowOfValid[g] = false;
    }
    endResetModel();
}

void TDocTree::ReloadRows() {
    for (int g = 0; g < 4; ++g)
        CircuitChanged({TCircuitChange::Reset, TComponentType(g)});
}

size_t TDocTree::ListSize(int group) const {
    if (!FCircuit) return 0;
    switch (group) {
    case ccInput:
        return FCircuit->InputList.size();
    case ccOutput:
        return FCircuit->OutputList.size();
    case ccComponent:
        return FCircuit->ComponentList.size();
    case ccLink:
        return FCircuit->LinkList.size();
    default:
        return 0;
    }
}

// Needs a circuit and a row below ListSize(group); neither is checked here.
TDocTree::TRow TDocTree::ListRow(int group, size_t row) const {
    switch (group) {
    case ccInput:
        return {FCircuit->InputList[row].get(), FCircuit->InputList[row]->Name()};
    case ccOutput:
        return {FCircuit->OutputList[row].get(), FCircuit->OutputList[row]->Name()};
    case ccComponent:
        return {FCircuit->ComponentList[row].get(), FCircuit->ComponentList[row]->Name()};
    default:
        // The names are a separate list paired with the links by index and may be shorter, in
        // which case the link gets an empty name.
        return {FCircuit->LinkList[row].get(), qsizetype(row) < FCircuit->LinkListNames.size()
                                                   ? FCircuit->LinkListNames.at(qsizetype(row))
                                                   : QString()};
    }
}

const void* TDocTree::ObjectAt(int group, int row) const {
    return row >= 0 && row < RowCount(group) ? FRows[group][size_t(row)].Object : nullptr;
}

// Brings FRows from the state the views know to the state the circuit's list already has. Each
// notice is first weighed against both sizes; one that doesn't fit is replaced by a Reset of the
// same group, which relies on no positions and doesn't call back here, so the recursion is one
// level deep.
void TDocTree::CircuitChanged(const TCircuitChange& change) {
    const int g = int(change.List);
    if (!FShown || g < 0 || g > 3) return;
    const QModelIndex group = Group(change.List);
    std::vector<TRow>& rows = FRows[g];
    const size_t listSize = ListSize(g);
    switch (change.Kind) {
    case TCircuitChange::Inserted: {
        const int first = change.First, count = change.Count;
        // With 5 rows, an insert of 3 at row 2 is taken only if the list now holds 8. If it holds
        // 9, another change is still unheard and rows read by position could be the wrong ones, so
        // the group is reloaded.
        if (count <= 0 || first < 0 || first > RowCount(g) || size_t(first + count) > listSize ||
            rows.size() + size_t(count) != listSize) {
            CircuitChanged({TCircuitChange::Reset, change.List});
            return;
        }
        beginInsertRows(group, first, first + count - 1);
        std::vector<TRow> added;
        added.reserve(size_t(count));
        for (int r = first; r < first + count; ++r)
            added.push_back(ListRow(g, size_t(r)));
        // The new rows are built apart and put in at one go, between the begin and end calls that
        // QAbstractItemModel requires around any change of the row count.
        rows.insert(rows.begin() + first, added.begin(), added.end());
        // Rows appended keep every other row where it was.
        if (FRowOfValid[g] && first + count == RowCount(g)) {
            // Adding 2 rows to 5 makes first + count equal the new size 7, so the lookup stays
            // usable once entries 5 and 6 are added.
            for (int r = first; r < RowCount(g); ++r)
                FRowOf[g][rows[size_t(r)].Object] = r;
        } else {
            // Rows behind the insertion have moved, so the whole lookup is rebuilt at the next
            // ItemOfObject.
            FRowOfValid[g] = false;
        }
        endInsertRows();
        break;
    }
    case TCircuitChange::Removed: {
        // The list may already be shorter than this notice alone explains. If 10 rows lose runs of
        // 2 and 3, the list holds 5 while the first notice leaves 8 rows, which passes; only
        // falling below the list's size forces a reset.
        const int first = change.First, count = change.Count;
        // One edit may remove several runs of rows, each heard on its own (the last run first).
        if (count <= 0 || first < 0 || first + count > RowCount(g) ||
            rows.size() - size_t(count) < listSize) {
            CircuitChanged({TCircuitChange::Reset, change.List});
            return;
        }
        beginRemoveRows(group, first, first + count - 1);
        rows.erase(rows.begin() + first, rows.begin() + first + count);
        FRowOfValid[g] = false;
        endRemoveRows();
        break;
    }
    case TCircuitChange::Renamed: {
        if (rows.size() != listSize) {
            CircuitChanged({TCircuitChange::Reset, change.List});
            return;
        }
        // A negative First or a Count of zero or less means that every name in the group is read
        // again.
        const bool one = change.First >= 0 && change.Count > 0;
        const int first = one ? change.First : 0;
        // The end is cut to the rows there are: First 3 with Count 4 in a group of 5 gives min(7,
        // 5) - 1 = 4. An empty group or a First past the end leaves first > last, and nothing is
        // announced.
        const int last =
            one ? std::min(change.First + change.Count, RowCount(g)) - 1 : RowCount(g) - 1;
        if (first > last) break;
        for (int r = first; r <= last; ++r)
            rows[size_t(r)].Name = ListRow(g, size_t(r)).Name;
        emit dataChanged(Item(change.List, first), Item(change.List, last), {Qt::DisplayRole});
        break;
    }
    // Removing and inserting within one group, rather than resetting the model, keeps the views'
    // indexes, selection and expansion in the other groups. Either half is skipped when it has no
    // rows, as its last row would be -1.
    case TCircuitChange::Reset:
        // Out with every row the views know, in with every row the list has.
        if (!rows.empty()) {
            beginRemoveRows(group, 0, RowCount(g) - 1);
            rows.clear();
            endRemoveRows();
        }
        FRowOfValid[g] = false;
        if (listSize > 0) {
            beginInsertRows(group, 0, int(listSize) - 1);
            rows.reserve(listSize);
            for (size_t r = 0; r < listSize; ++r)
                rows.push_back(ListRow(g, r));
            endInsertRows();
        }
        break;
    }
}

// ---- items ----------------------------------------------------------------------------------

QModelIndex TDocTree::FirstItem() const {
    return FShown ? createIndex(0, 0, kRootId) : QModelIndex();
}

QModelIndex TDocTree::Group(TComponentType group) const {
    return FShown && int(group) < 4 ? createIndex(int(group), 0, kGroupId) : QModelIndex();
}

QModelIndex TDocTree::Item(TComponentType group, int row) const {
    const int g = int(group);
    if (!FShown || g > 3 || row < 0 || row >= RowCount(g)) return {};
    return createIndex(row, 0, kObjectId + quintptr(g));
}

// Finds the row through a lookup from object to row that is rebuilt here when a change has made it
// stale. That is why the lookup is mutable and why a run of edits costs no rebuilding until
// somebody asks.
QModelIndex TDocTree::ItemOfObject(int group, const void* object) const {
    if (!FShown || !object || !FCircuit) return {};
    if (!FRowOfValid[group]) {
        auto& rows = FRowOf[group];
        rows.clear();
        rows.reserve(FRows[group].size());
        for (int r = 0; r < RowCount(group); ++r)
            rows.emplace(ObjectAt(group, r), r);
        FRowOfValid[group] = true;
    }
    const auto it = FRowOf[group].find(object);
    return it == FRowOf[group].end() ? QModelIndex() : Item(TComponentType(group), it->second);
}

QModelIndex TDocTree::ItemOf(const TElement* element) const {
    return element ? ItemOfObject(TCircuit::ListOf(*element), element) : QModelIndex();
}

QModelIndex TDocTree::ItemOf(const TLink* link) const {
    return ItemOfObject(ccLink, link);
}

int TDocTree::Level(const QModelIndex& item) {
    int level = 0;
    for (QModelIndex p = item.parent(); p.isValid(); p = p.parent())
        ++level;
    return level;
}

// The type check matters because a group answers DataRole with an int, which must not be taken for
// a pointer.
void* TDocTree::ItemPtr(const QModelIndex& item) {
    const QVariant v = item.data(DataRole);
    return v.metaType() == QMetaType::fromType<void*>() ? v.value<void*>() : nullptr;
}

int TDocTree::GroupOf(const QModelIndex& item) {
    return item.isValid() && item.internalId() >= kObjectId ? int(item.internalId() - kObjectId)
                                                            : -1;
}

// ---- selection ------------------------------------------------------------------------------

bool TDocTree::IsSelected(const QModelIndex& item) const {
    return item.isValid() && item.model() == this && FSelection.isSelected(item);
}

// An item already selected is left as it is, and the current item doesn't move to it either.
void TDocTree::SelectAdd(const QModelIndex& item) {
    if (!item.isValid() || item.model() != this || IsSelected(item)) return;
    FSelection.setCurrentIndex(item, QItemSelectionModel::Select);
}

// The item becomes current even when the toggle deselects it.
void TDocTree::Toggle(const QModelIndex& item) {
    if (!item.isValid() || item.model() != this) return;
    FSelection.setCurrentIndex(item, QItemSelectionModel::Toggle);
}

void TDocTree::SelectRows(TComponentType group, int first, int last) {
    const QModelIndex from = Item(group, first), to = Item(group, last);
    if (!from.isValid() || !to.isValid()) return;
    // The range is selected as one block, so listeners hear one selection change; the current
    // index is then moved with NoUpdate so that the selection stays as it is.
    FSelection.select(QItemSelection(from, to), QItemSelectionModel::Select);
    FSelection.setCurrentIndex(to, QItemSelectionModel::NoUpdate);
}

QModelIndexList TDocTree::SelectedItems() const {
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
    return indexes;
}

QModelIndex TDocTree::CurrentItem() const {
    return FSelection.currentIndex();
}

void TDocTree::ExpandAll() {
    // Set before the signal, so a view that asks for ExpandedRole while handling it already gets
    // true. It holds for rows added later too, until ShowGroups clears it.
    FExpanded = true;
    emit ExpandAllRequested();
}

void TDocTree::SetImages(const QList<QIcon>& images) {
    FImages = images;
    // Only object rows answer DecorationRole, so the root and groups need no notice; empty groups
    // have no valid first and last index to pass.
    for (int g = 0; g < 4; ++g)
        if (RowCount(g) > 0)
            emit dataChanged(Item(TComponentType(g), 0), Item(TComponentType(g), RowCount(g) - 1),
                             {Qt::DecorationRole});
}

// ---- the model ------------------------------------------------------------------------------

QModelIndex TDocTree::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row == 0 ? FirstItem() : QModelIndex();
    if (parent.model() != this) return {};
    if (parent.internalId() == kRootId) return row < 4 ? Group(TComponentType(row)) : QModelIndex();
    if (parent.internalId() == kGroupId) return Item(TComponentType(parent.row()), row);
    return {};
}

// The id alone names the parent: an object's id less kObjectId is its group, whose row is the same
// number.
QModelIndex TDocTree::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kRootId) return {};
    if (child.internalId() == kGroupId) return FirstItem();
    return Group(TComponentType(child.internalId() - kObjectId));
}

int TDocTree::rowCount(const QModelIndex& parent) const {
    if (!FShown) return 0;
    if (!parent.isValid()) return 1;
    if (parent.column() != 0) return 0;
    if (parent.internalId() == kRootId) return 4;
    if (parent.internalId() == kGroupId) return RowCount(parent.row());
    return 0;
}

int TDocTree::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TDocTree::data(const QModelIndex& item, int role) const {
    if (!item.isValid() || item.model() != this) return {};
    const quintptr id = item.internalId();
    // Answered before root, groups and objects part ways, so it is the same for each of them.
    if (role == ExpandedRole) return FExpanded;
    if (id == kRootId || id == kGroupId) {
        switch (role) {
        case Qt::DisplayRole:
            return id == kRootId ? QStringLiteral("Circuit")
                                 : QString::fromLatin1(kGroupNames[item.row()]);
        case DataRole:
            return id == kRootId ? QVariant() : QVariant(item.row());
        case ImageRole:
            return -1;
        default:
            return {};
        }
    }
    const int g = int(id - kObjectId);
    // Null when the index's row is no longer within FRows; text and pointer then come back empty
    // instead of being read out of range.
    const void* object = ObjectAt(g, item.row());
    switch (role) {
    case Qt::DisplayRole:
        return object ? FRows[g][size_t(item.row())].Name : QString();
    case DataRole:
        return object ? QVariant::fromValue(const_cast<void*>(object)) : QVariant();
    case ImageRole:
        return kImages[g];
    case Qt::DecorationRole:
        // A picture index beyond the list set by SetImages gives no decoration, which is also the
        // state before any images are set.
        return kImages[g] < FImages.size() ? QVariant(FImages.at(kImages[g])) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TDocTree::flags(const QModelIndex& item) const {
    return item.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
