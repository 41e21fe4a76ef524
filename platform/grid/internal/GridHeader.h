#pragma once

// Part of TStringGrid's internals, used nowhere else: the fixed row and column.

#include <QHeaderView>

// The grid's fixed row or column: every section a fixed cell with lines round it, and the
// grid's window colour beyond the last section.
class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    GridHeader(Qt::Orientation orientation, QWidget* parent);

    // The size the grid fixes for the header. Qt's hint measures the text of up to 200
    // sections, again after every row inserted: over 1 ms of each Add (listing_bench).
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
