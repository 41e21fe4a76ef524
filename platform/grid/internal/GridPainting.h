#pragma once

// Part of TStringGrid's internals, used nowhere else: drawing a cell, fixed or not.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QPalette;
class QWidget;

// How the grid draws a cell, shared by the data cells and the fixed ones.

// The colour of the lines between cells, the one the table view draws its own lines in.
QColor GridLineColour(const QWidget* widget);

// Plain text from the top left of the cell, inset a little, cut off at the cell's edge.
void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour);

// A fixed cell: heading fill, its text, and the lines on its right and bottom edges, which lie
// inside rect as the table view's own lines lie inside each data cell.
void PaintFixedCell(QPainter& painter, const QRect& rect, const QString& text,
                    const QPalette& palette, const QColor& lineColour);
