/*
 * Paints a selected element row of the document tree in one colour, split over two painters: the
 * delegate fills the item's own rectangle and the view fills the indentation. Both ask
 * IsElementItem first and leave other rows to the base class.
 */
#include "shell/TreeDelegate.h"

#include <QItemSelectionModel>
#include <QPainter>

namespace {
const QColor kSelectedElement(166, 202, 240);
}

bool IsElementItem(const QModelIndex& index) {
    return index.parent().isValid() && index.parent().parent().isValid() &&
           !index.parent().parent().parent().isValid();
}

void TTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    if (!IsElementItem(index) || !(option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, kSelectedElement);
    QStyleOptionViewItem plain(option);
    // With both flags cleared the base class draws the content without its own highlight or focus
    // frame over the fill.
    plain.state &= ~QStyle::State_Selected;
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
}

void TDocTreeView::drawBranches(QPainter* painter, const QRect& rect,
                                const QModelIndex& index) const {
    if (IsElementItem(index) && selectionModel() && selectionModel()->isSelected(index)) {
        // Element items have no children, so the indentation shows no branch sign to draw.
        painter->fillRect(rect, kSelectedElement);
        return;
    }
    QTreeView::drawBranches(painter, rect, index);
}
