#pragma once

#include "AnsiString.h"

#include <QAbstractTableModel>

#include <vector>

// The cells of a TStringGrid, addressed (column, row). Grid row 0 is the horizontal header and
// grid column 0 the vertical header; the rest are the model's items, shifted by one.
// Writes only store text: the view hears of them once, in a queued flush.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit StringGridModel(QObject* parent = nullptr);

    // Empty outside the grid; writes outside it are ignored.
    const AnsiString& Cell(int col, int row) const;
    void SetCell(int col, int row, const AnsiString& text);
    int GridRowCount() const { return rows_; }
    void SetGridRowCount(int rows);
    int GridColCount() const { return cols_; }
    void SetGridColCount(int cols);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool Contains(int col, int row) const;
    std::size_t IndexOf(int col, int row) const;
    void Flush();

    int cols_ = 5;
    int rows_ = 5;
    std::vector<AnsiString> cells_; // row by row
    bool flushPending_ = false;
};
