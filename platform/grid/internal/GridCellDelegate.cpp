#include "grid/internal/GridCellDelegate.h"

#include "grid/internal/GridPainting.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor background =
        option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    painter->fillRect(option.rect, background);
    DrawCellText(
        *painter, option.rect, index.data(Qt::DisplayRole).toString(),
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = background;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}
