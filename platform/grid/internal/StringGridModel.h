#pragma once

// Part of TStringGrid's internals, used nowhere else: the table model holding the grid's cells.

#include "grid/internal/GridCells.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

// The cells of a TStringGrid, addressed (column, row). Grid row 0 is the horizontal header and
// grid column 0 the vertical header; the rest are the model's items, shifted by one.
// Writes only store text: the view hears of them once, in a queued flush covering what changed.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit StringGridModel(QObject* parent = nullptr);

    // Empty outside the grid; writes outside it are ignored.
    CellText Cell(int col, int row) const;
    void SetCell(int col, int row, std::string_view text);
    int GridRowCount() const { return rows_; }
    void SetGridRowCount(int rows);
    int GridColCount() const { return cols_; }
    void SetGridColCount(int cols);
    // What a screen reader is told an empty data cell holds; in a row of empty data cells, only
    // the first is told it.
    const QString& BlankCellName() const { return blankCellName_; }
    void SetBlankCellName(const QString& name) { blankCellName_ = name; }
    // What a screen reader is told the headings of grid columns 1, 2, ... read.
    const QStringList& HeadingNames() const { return headingNames_; }
    void SetHeadingNames(const QStringList& names) { headingNames_ = names; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Enabled, never selectable: the grid selects nothing, and a screen reader would call
    // each selectable cell "not selected".
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // What was written since the last flush: the grid rows it lies in, and whether a heading
    // cell of either header was among it.
    struct Written {
        int firstRow, lastRow;
        bool headingRow, headingCol;
    };

    bool Contains(int col, int row) const {
        return col >= 0 && col < cols_ && row >= 0 && row < rows_;
    }
    void SetHeadingColCell(int row, std::string_view text);
    bool DataRowBlank(int row) const;
    void ScheduleFlush();
    void Flush();

    int cols_ = 5;
    int rows_ = 5;
    // The cells of every column but the heading column, row by row. The heading column is blank
    // in most grids, so it holds only its cells that are not, by row: at 1,000,000 rows that
    // spares 16 MB (the peak resident set per record in growth_bench).
    GridCells cells_{static_cast<std::size_t>(cols_ - 1)};
    std::map<int, std::string> headingCol_;
    Written written_{};
    bool flushPending_ = false;
    QString blankCellName_;
    QStringList headingNames_;
};

inline CellText StringGridModel::Cell(int col, int row) const {
    if (!Contains(col, row))
        return CellText({});
    if (col > 0)
        return cells_.Text(static_cast<std::size_t>(row), static_cast<std::size_t>(col - 1));
    const auto found = headingCol_.find(row);
    return CellText(found == headingCol_.end() ? std::string_view()
                                               : std::string_view(found->second));
}

inline void StringGridModel::SetCell(int col, int row, std::string_view text) {
    if (!Contains(col, row))
        return;
    if (col > 0)
        cells_.Assign(static_cast<std::size_t>(row), static_cast<std::size_t>(col - 1), text);
    else
        SetHeadingColCell(row, text);
    if (!flushPending_) {
        ScheduleFlush();
        written_ = {row, row, false, false};
    }
    if (row < written_.firstRow)
        written_.firstRow = row;
    if (row > written_.lastRow)
        written_.lastRow = row;
    if (row == 0)
        written_.headingRow = true;
    if (col == 0)
        written_.headingCol = true;
}
