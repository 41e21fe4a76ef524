/*
 * Paints a data cell and answers its tooltip request, both from the index's display text and the
 * option's rectangle. Neither method keeps state between calls. Drawing and the test for cut-off
 * text both come from GridPainting, so the tooltip's idea of what fits follows the inset the text
 * is drawn with.
 */
#include "grid/internal/GridCellDelegate.h"

#include "grid/internal/GridPainting.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor background = option.palette.color(group, QPalette::Base);
    painter->fillRect(option.rect, background);
    DrawCellText(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
                 option.palette.color(group, QPalette::Text));
    if (option.state & QStyle::State_HasFocus) {
        // Without a widget there is no style to ask for the line colour, so the background stands
        // for both neighbours of the frame.
        const QWidget* view = option.widget;
        DrawFocusFrame(*painter, option.rect,
                       FocusFrameColour(option.palette, group, background,
                                        view ? GridLineColour(view) : background));
    }
}

bool GridCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (CellTextFits(view->fontMetrics(), option.rect, text)) {
        // Takes down a tooltip that may still be up from another cell.
        QToolTip::hideText();
    } else {
        // A tooltip takes markup; the cell's text is plain.
        QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text), view->viewport(),
                           option.rect);
    }
    return true;
}
