#pragma once

// Part of TStringGrid's internals, used nowhere else: drawing a cell, fixed or not.

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;
class QWidget;

// How the grid draws a cell, shared by the data cells and the fixed ones.

// The colour of the lines between cells, the one the table view draws its own lines in.
QColor GridLineColour(const QWidget* widget);

// Plain text from the top left of the cell, inset a little, cut off at the cell's edge.
void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour);
// Whether DrawCellText shows all of text in cell.
bool CellTextFits(const QFontMetrics& metrics, const QRect& cell, const QString& text);

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// The colour of the current cell's focus frame: the palette's highlight where it stands out at
// least 3:1 from the cell's background inside the frame and the grid's lines outside it, else
// its text colour, else whichever of black and white stands out more.
QColor FocusFrameColour(const QPalette& palette, QPalette::ColorGroup group,
                        const QColor& background, const QColor& lines);
// A frame two pixels wide along the inside of cell's edges.
void DrawFocusFrame(QPainter& painter, const QRect& cell, const QColor& colour);

// A fixed cell: heading fill, its text, and the lines on its right and bottom edges, which lie
// inside rect as the table view's own lines lie inside each data cell.
void PaintFixedCell(QPainter& painter, const QRect& rect, const QString& text,
                    const QPalette& palette, const QColor& lineColour);
