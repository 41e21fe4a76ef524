/*
 * Draws the fixed row or column itself: paintEvent fills the exposed area, finds the range of
 * sections touching it, and hands each to paintSection, which takes the text from the model and
 * leaves the drawing to PaintFixedCell.
 */
#include "grid/internal/GridHeader.h"

#include "grid/internal/GridPainting.h"

#include <QPaintEvent>
#include <QPainter>

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setMinimumSectionSize(0);
}

void GridHeader::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().base());
    const bool horizontal = orientation() == Qt::Horizontal;
    const int first = visualIndexAt(horizontal ? area.left() : area.top());
    // No section lies at the start of the area, so the fill is all there is to paint.
    if (first < 0) {
        return;
    }
    int last = visualIndexAt(horizontal ? area.right() : area.bottom());
    // The area reaches past the last section.
    if (last < 0) {
        last = count() - 1;
    }
    for (int visual = first; visual <= last; ++visual) {
        // The loop runs in screen order, while positions, sizes and header data are asked for by
        // logical index.
        const int logical = logicalIndex(visual);
        const int start = sectionViewportPosition(logical);
        const int size = sectionSize(logical);
        const QRect section = horizontal ? QRect(start, 0, size, viewport()->height())
                                         : QRect(0, start, viewport()->width(), size);
        paintSection(&painter, section, logical);
    }
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    PaintFixedCell(*painter, rect, model()->headerData(logicalIndex, orientation()).toString(),
                   palette(), GridLineColour(this));
}
