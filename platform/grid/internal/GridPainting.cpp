#include "grid/internal/GridPainting.h"

#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int textInset = 2;

} // namespace

QColor GridLineColour(const QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    return QColor::fromRgba(static_cast<QRgb>(
        widget->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, widget)));
}

void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour) {
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setPen(colour);
    // A rectangle as wide as the text, so nothing is elided or wrapped; the clip cuts it.
    const QRect textArea(cell.left() + textInset, cell.top() + textInset,
                         painter.fontMetrics().horizontalAdvance(text) + 1,
                         std::max(0, cell.height() - textInset));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void PaintFixedCell(QPainter& painter, const QRect& rect, const QString& text,
                    const QPalette& palette, const QColor& lineColour) {
    const QRect inside = rect.adjusted(0, 0, -1, -1);
    painter.fillRect(inside, palette.button());
    painter.save();
    painter.setPen(lineColour);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
    DrawCellText(painter, inside, text, palette.color(QPalette::ButtonText));
}
