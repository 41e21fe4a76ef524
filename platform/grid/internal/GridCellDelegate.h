#pragma once

// Part of TStringGrid's internals, used nowhere else: how a data cell is drawn.

#include <QStyledItemDelegate>

// Draws a data cell of the grid as plain text from its top left; the table view draws the
// lines between cells.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
