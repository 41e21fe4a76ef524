#include "application/ScreenPlacement.h"

#include <algorithm>

namespace {

// The start of a span of length size, moved as little as needed into [first, first + room).
int PlaceSpan(int start, int size, int first, int room) {
    if (size >= room)
        return first;
    return std::clamp(start, first, first + room - size);
}

} // namespace

QPoint PlaceOnScreen(const QRect& frame, const QRect& available) {
    return {PlaceSpan(frame.x(), frame.width(), available.x(), available.width()),
            PlaceSpan(frame.y(), frame.height(), available.y(), available.height())};
}

QPoint KeepFramedEdgeOnScreen(const QPoint& placed, const QRect& available, qreal scale) {
    if (scale == 1)
        return placed;
    return placed +
           QPoint(placed.x() == available.x() ? 1 : 0, placed.y() == available.y() ? 1 : 0);
}
