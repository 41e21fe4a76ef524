#pragma once

// Part of TStringGrid's internals, used nowhere else: how a data cell is drawn.

#include <QStyledItemDelegate>

// Draws a data cell of the grid as plain text from its top left, with a focus frame when it is
// the current cell of a focused grid; the table view draws the lines between cells. A cell
// whose text is cut off shows the whole text as its tooltip.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
