#include "grid/internal/StringGridModel.h"

#include "text/ControlPictures.h"
#include "text/QtText.h"

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) {
    cells_.Resize(static_cast<std::size_t>(rows_));
}

void StringGridModel::SetHeadingColCell(int row, std::string_view text) {
    if (text.empty())
        headingCol_.erase(row);
    else
        headingCol_.insert_or_assign(row, std::string(text));
}

void StringGridModel::SetGridRowCount(int rows) {
    rows = std::max(rows, 1);
    if (rows == rows_) {
        return;
    }
    // Grid row r is model row r - 1.
    if (rows > rows_) {
        // Grown before the views hear of it: growth that fails leaves the model as it was.
        cells_.Resize(static_cast<std::size_t>(rows));
        beginInsertRows(QModelIndex(), rows_ - 1, rows - 2);
        rows_ = rows;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows - 1, rows_ - 2);
        cells_.Resize(static_cast<std::size_t>(rows));
        headingCol_.erase(headingCol_.lower_bound(rows), headingCol_.end());
        rows_ = rows;
        endRemoveRows();
    }
}

void StringGridModel::SetGridColCount(int cols) {
    cols = std::max(cols, 1);
    if (cols == cols_) {
        return;
    }
    GridCells resized(static_cast<std::size_t>(cols - 1));
    resized.Resize(static_cast<std::size_t>(rows_));
    const int kept = std::min(cols, cols_);
    for (int row = 0; row < rows_; ++row) {
        for (int col = 1; col < kept; ++col) {
            const CellText text = Cell(col, row);
            resized.Assign(static_cast<std::size_t>(row), static_cast<std::size_t>(col - 1), text);
        }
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
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return QVariant();
    }
    const int col = index.column() + 1, row = index.row() + 1;
    const CellText text = Cell(col, row);
    // With no name given, Qt's accessibility takes the shown text. A screen reader reads a
    // cell with no name as blank by itself, and says nothing for it when it reads the row.
    if (role == Qt::AccessibleTextRole) {
        return text.empty() && (col == 1 || !DataRowBlank(row)) ? QVariant(blankCellName_)
                                                                : QVariant();
    }
    return WithVisibleControls(ToQString(text));
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

bool StringGridModel::DataRowBlank(int row) const {
    for (int col = 1; col < cols_; ++col) {
        if (!Cell(col, row).empty())
            return false;
    }
    return true;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::AccessibleTextRole && orientation == Qt::Horizontal &&
        section < headingNames_.size() && !headingNames_[section].isEmpty()) {
        return headingNames_[section];
    }
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    const CellText text =
        orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1);
    return WithVisibleControls(ToQString(text));
}

void StringGridModel::ScheduleFlush() {
    flushPending_ = true;
    QMetaObject::invokeMethod(this, &StringGridModel::Flush, Qt::QueuedConnection);
}

// Tells the views of what was written since the last flush and is still in the grid: every
// item of the rows written, and a header only when one of its cells was written.
void StringGridModel::Flush() {
    flushPending_ = false;
    const Written w = written_;
    const int lastRow = std::min(w.lastRow, rows_ - 1);
    const int firstItemRow = std::max(w.firstRow, 1);
    const int lastItemCol = cols_ - 1;
    if (firstItemRow <= lastRow && lastItemCol >= 1) {
        emit dataChanged(index(firstItemRow - 1, 0), index(lastRow - 1, lastItemCol - 1),
                         {Qt::DisplayRole});
    }
    if (w.headingRow && lastItemCol >= 1) {
        emit headerDataChanged(Qt::Horizontal, 0, lastItemCol - 1);
    }
    if (w.headingCol && firstItemRow <= lastRow) {
        emit headerDataChanged(Qt::Vertical, firstItemRow - 1, lastRow - 1);
    }
}
