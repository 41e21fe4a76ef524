/*
 * Draws the grid's cells and picks colours that stay visible. Data and fixed cells share
 * DrawCellText, and CellTextFits repeats its left inset so that the two agree. FocusFrameColour
 * rates each candidate by contrast ratio, built on relative luminance, against both colours the
 * frame touches. The functions keep no state, and pen and clip changes are undone before they
 * return.
 */
#include "grid/internal/GridPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int textInset = 2;
constexpr int focusFrameWidth = 2;
constexpr double focusFrameContrast = 3.0;

// The relative luminance of an sRGB colour, from 0 for black to 1 for white.
double Luminance(const QColor& colour) {
    // Undoes the sRGB transfer curve, since the weights below apply to linear light.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// How much colour stands out from the weaker of its two neighbours.
double LeastContrast(const QColor& colour, const QColor& inside, const QColor& outside) {
    return std::min(ContrastRatio(colour, inside), ContrastRatio(colour, outside));
}

} // namespace

QColor GridLineColour(const QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    // The style hint comes back as an int that carries the colour's bits, hence the cast.
    return QColor::fromRgba(static_cast<QRgb>(
        widget->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, widget)));
}

void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour) {
    painter.save();
    // Intersecting keeps any clip the painter already has, so a partial repaint does not spill
    // out.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setPen(colour);
    // A single line is laid out whatever the rectangle's width and never elided; the cell's clip
    // cuts it. Measuring the text first would shape it twice (the Add's paint in listing_bench).
    const QRect textArea(cell.left() + textInset, cell.top() + textInset,
                         std::max(0, cell.width() - textInset),
                         std::max(0, cell.height() - textInset));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     text);
    painter.restore();
}

bool CellTextFits(const QFontMetrics& metrics, const QRect& cell, const QString& text) {
    // Only the left inset counts: a cell 50 pixels wide shows a text of up to 48 whole.
    return textInset + metrics.horizontalAdvance(text) <= cell.width();
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // White on black gives 1.05 / 0.05 = 21. The added 0.05 also keeps the divisor above zero, and
    // the order of the colours does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusFrameColour(const QPalette& palette, QPalette::ColorGroup group,
                        const QColor& background, const QColor& lines) {
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::Text}) {
        const QColor colour = palette.color(group, role);
        // A highlight at 5:1 from the background but 2:1 from the lines counts as 2 and is passed
        // over.
        if (LeastContrast(colour, background, lines) >= focusFrameContrast)
            return colour;
    }
    const QColor black(Qt::black), white(Qt::white);
    return LeastContrast(black, background, lines) >= LeastContrast(white, background, lines)
               ? black
               : white;
}

void DrawFocusFrame(QPainter& painter, const QRect& cell, const QColor& colour) {
    // The frame thins in small cells so opposite sides never overlap: a cell 3 pixels high gets 1
    // pixel, and one 1 pixel high gets none.
    const int w = std::min({focusFrameWidth, cell.width() / 2, cell.height() / 2});
    if (w <= 0)
        return;
    painter.fillRect(cell.left(), cell.top(), cell.width(), w, colour);
    // QRect's bottom() is the last row inside, top + height - 1, so the band starts at bottom - w
    // + 1.
    painter.fillRect(cell.left(), cell.bottom() - w + 1, cell.width(), w, colour);
    // The sides run between the two bands, so no corner is painted twice, which would show with a
    // translucent colour.
    painter.fillRect(cell.left(), cell.top() + w, w, cell.height() - 2 * w, colour);
    painter.fillRect(cell.right() - w + 1, cell.top() + w, w, cell.height() - 2 * w, colour);
}

void PaintFixedCell(QPainter& painter, const QRect& rect, const QString& text,
                    const QPalette& palette, const QColor& lineColour) {
    // Leaves out the last pixel column and row, which the lines take; the text is clipped to this
    // too and cannot run over them.
    const QRect inside = rect.adjusted(0, 0, -1, -1);
    painter.fillRect(inside, palette.button());
    painter.save();
    painter.setPen(lineColour);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
    DrawCellText(painter, inside, text, palette.color(QPalette::ButtonText));
}
