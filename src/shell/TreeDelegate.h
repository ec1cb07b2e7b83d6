// Draws the document tree's items: a selected element item on a sky-blue background, across the
// whole row (the indentation included).
#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

// True for the items of elements: level 2, under a group under the root "Circuit".
bool IsElementItem(const QModelIndex& index);

class TTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The document tree view: paints the indentation of a selected element row in the same sky blue
// as the item, where the style would use its own highlight.
class TDocTreeView : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

protected:
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
};
