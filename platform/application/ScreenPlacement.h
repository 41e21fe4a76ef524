#pragma once

// PlaceOnScreen, where a window goes so that the screen shows it.

#include <QPoint>
#include <QRect>
#include <QtGlobal>

// Where a window's frame goes so that it shows on the screen: where it lies wholly inside
// available, where it is; otherwise moved as little as needed to lie inside. Along a side longer
// than the area, its top or left edge goes to the area's, so its top-left corner stays visible.
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);

// Where a framed window placed by PlaceOnScreen goes at a scale other than 1: one logical pixel
// in from the area's top or left edge where it lies on it. Qt rounds the frame's device pixels
// to logical ones, which can put the frame's first device pixel before that edge.
QPoint KeepFramedEdgeOnScreen(const QPoint& placed, const QRect& available, qreal scale);
