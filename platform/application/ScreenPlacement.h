#pragma once

#include <QPoint>
#include <QRect>

// Where a window's frame goes so that it shows on the screen: where it lies wholly inside
// available, where it is; otherwise moved as little as needed to lie inside. Along a side longer
// than the area, its top or left edge goes to the area's, so its top-left corner stays visible.
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);
