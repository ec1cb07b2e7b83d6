#include "shell/TreeDelegate.h"

#include <QPainter>

void TTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    // Element items are on level 2: under a group, under the root "Circuit".
    const bool element = index.parent().isValid() && index.parent().parent().isValid() &&
                         !index.parent().parent().parent().isValid();
    if (!element || !(option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, QColor(166, 202, 240));
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
}
