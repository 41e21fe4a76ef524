/*
 * Stores a grid's text in one row-major vector and presents it to a Qt view as items plus two
 * headers. SetCell changes only the storage and queues Flush, which tells the view from the event
 * loop. Changing a count instead notifies the view at once, because Qt must hear of inserted or
 * removed rows and columns around the change itself.
 */
#include "StringGridModel.h"

#include "QtText.h"

#include <algorithm>

StringGridModel::StringGridModel(QObject* parent)
    : QAbstractTableModel(parent), cells_(static_cast<std::size_t>(cols_) * rows_) {
}

const AnsiString& StringGridModel::Cell(int col, int row) const {
    // Returned by reference, so it has to outlive the call.
    static const AnsiString outside;
    return Contains(col, row) ? cells_[IndexOf(col, row)] : outside;
}

void StringGridModel::SetCell(int col, int row, const AnsiString& text) {
    if (!Contains(col, row)) {
        return;
    }
    cells_[IndexOf(col, row)] = text;
    // A burst of writes queues one Flush: the flag stays set until that runs.
    if (!flushPending_) {
        flushPending_ = true;
        QMetaObject::invokeMethod(this, &StringGridModel::Flush, Qt::QueuedConnection);
    }
}

void StringGridModel::SetGridRowCount(int rows) {
    rows = std::max(rows, 1);
    if (rows == rows_) {
        return;
    }
    // Grid row r is model row r - 1.
    const auto newSize = static_cast<std::size_t>(cols_) * rows;
    if (rows > rows_) {
        // Growing from 5 to 7 grid rows inserts model rows 4 to 5, after the existing 0 to 3.
        beginInsertRows(QModelIndex(), rows_ - 1, rows - 2);
        cells_.resize(newSize);
        rows_ = rows;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows - 1, rows_ - 2);
        cells_.resize(newSize);
        rows_ = rows;
        endRemoveRows();
    }
}

void StringGridModel::SetGridColCount(int cols) {
    cols = std::max(cols, 1);
    if (cols == cols_) {
        return;
    }
    // Another column count moves the start of each row after the first, so the cells are copied
    // across row by row. IndexOf needs the old cols_ here, which is why cols_ changes only
    // together with cells_.
    std::vector<AnsiString> resized(static_cast<std::size_t>(cols) * rows_);
    const int kept = std::min(cols, cols_);
    for (int row = 0; row < rows_; ++row) {
        const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(IndexOf(0, row));
        std::move(from, from + kept, resized.begin() + static_cast<std::ptrdiff_t>(row) * cols);
    }
    // Grid column c is model column c - 1.
    if (cols > cols_) {
        beginInsertColumns(QModelIndex(), cols_ - 1, cols - 2);
        cells_ = std::move(resized);
        cols_ = cols;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), cols - 1, cols_ - 2);
        cells_ = std::move(resized);
        cols_ = cols;
        endRemoveColumns();
    }
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_ - 1;
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_ - 1;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return QVariant();
    }
    return ToQString(Cell(index.column() + 1, index.row() + 1));
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    return ToQString(orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1));
}

bool StringGridModel::Contains(int col, int row) const {
    return col >= 0 && col < cols_ && row >= 0 && row < rows_;
}

std::size_t StringGridModel::IndexOf(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
}

void StringGridModel::Flush() {
    // Cleared first, so a write made while the signals below are handled queues another flush.
    flushPending_ = false;
    const int lastRow = rowCount() - 1;
    const int lastColumn = columnCount() - 1;
    if (lastRow >= 0 && lastColumn >= 0) {
        emit dataChanged(index(0, 0), index(lastRow, lastColumn), {Qt::DisplayRole});
    }
    // A grid of 1 row and 5 columns has no items, yet its headings 0 to 3 still need a repaint.
    if (lastColumn >= 0) {
        emit headerDataChanged(Qt::Horizontal, 0, lastColumn);
    }
    if (lastRow >= 0) {
        emit headerDataChanged(Qt::Vertical, 0, lastRow);
    }
}
