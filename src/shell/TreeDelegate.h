// Draws the document tree's items: a selected element item on a sky-blue background.
#pragma once

#include <QStyledItemDelegate>

class TTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
