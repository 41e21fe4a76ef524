#include "grid/TStringGrid.h"

#include "application/MemoryReserve.h"
#include "grid/internal/GridCellDelegate.h"
#include "grid/internal/GridHeader.h"
#include "grid/internal/GridPainting.h"
#include "grid/internal/StringGridModel.h"
#include "text/QtText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int defaultRowHeight = 24;

} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new StringGridModel(this)) {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    SetNewRowHeader();
    setItemDelegate(new GridCellDelegate(this));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCornerButtonEnabled(false);

    horizontalHeader()->setFixedHeight(defaultRowHeight);
    // Cell (0, 0) is where the two headers meet, on the table view's corner button.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    corner_->installEventFilter(this);
    connect(model_, &QAbstractItemModel::headerDataChanged, corner_, qOverload<>(&QWidget::update));

    connect(model_, &QAbstractItemModel::columnsInserted, this, &TStringGrid::ApplyColWidths);
    ApplyColWidths();
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != corner_ || event->type() != QEvent::Paint) {
        return QTableView::eventFilter(watched, event);
    }
    QPainter painter(corner_);
    PaintFixedCell(painter, corner_->rect(), ToQString(Cells(0, 0)), palette(),
                   GridLineColour(this));
    return true;
}

// Qt 6.4's table view tells a screen reader every change of the current cell as a focus
// change, also while the grid has no focus, e.g. when the selection model moves the current
// cell off rows being removed; a reader then speaks the grid as if the user had moved there.
// Without the focus the grid takes only the item view's handling (repaint, scroll).
void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // A click makes the cell under it current once the press is handled; one beside the cells
    // makes none.
    if (event->reason() == Qt::MouseFocusReason)
        QMetaObject::invokeMethod(this, &TStringGrid::EnsureCurrentCell, Qt::QueuedConnection);
    else
        EnsureCurrentCell();
}

void TStringGrid::rowsInserted(const QModelIndex& parent, int first, int last) {
    QTableView::rowsInserted(parent, first, last);
    EnsureCurrentCell();
}

// The item view picks a current cell on focus only until one was ever set, and never for a
// click.
void TStringGrid::EnsureCurrentCell() {
    const QModelIndex first = model_->index(0, 0);
    if (hasFocus() && !currentIndex().isValid() && first.isValid())
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

AnsiString TStringGrid::Cells(int col, int row) const {
    return AnsiString(model_->Cell(col, row));
}

int TStringGrid::RowCount() const {
    return model_->GridRowCount();
}

void TStringGrid::SetRowCount(int rows) {
    if (rows > RowCount())
        RequireRoomToDraw();
    model_->SetGridRowCount(rows);
    mostRows_ = std::max(mostRows_, RowCount());
    // Qt's header keeps the capacity of its list of rows, 8 bytes a row, when rows go; a new one
    // holds the rows there are (the resident set after Clear in growth_bench).
    if (mostRows_ - RowCount() >= manyRows && RowCount() <= mostRows_ / 2) {
        SetNewRowHeader();
        ApplyColWidths();
        mostRows_ = RowCount();
    }
}

void TStringGrid::SetNewRowHeader() {
    // The table view deletes the header it had.
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    verticalHeader()->setDefaultSectionSize(defaultRowHeight);
    if (isVisible())
        verticalHeader()->show();
}

int TStringGrid::ColCount() const {
    return model_->GridColCount();
}

void TStringGrid::SetColCount(int cols) {
    model_->SetGridColCount(cols);
}

void TStringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = width;
    ApplyColWidths();
}

QStringList TStringGrid::ColWidths() const {
    QStringList widths;
    for (const int width : colWidths_) {
        widths.append(QString::number(width));
    }
    return widths;
}

void TStringGrid::SetColWidths(const QStringList& widths) {
    std::vector<int> parsed;
    for (const QString& entry : widths) {
        bool isNumber = false;
        const int width = entry.toInt(&isNumber);
        if (!isNumber || width < 0) {
            throw std::invalid_argument("ColWidths entry '" + FromQString(entry) +
                                        "' is not a width in pixels");
        }
        parsed.push_back(width);
    }
    colWidths_ = std::move(parsed);
    ApplyColWidths();
}

int TStringGrid::ColWidth(int col) const {
    return col >= 0 && static_cast<std::size_t>(col) < colWidths_.size() ? colWidths_[col]
                                                                         : defaultColWidth_;
}

void TStringGrid::ApplyColWidths() {
    verticalHeader()->setFixedWidth(ColWidth(0));
    QHeaderView* columns = horizontalHeader();
    columns->setDefaultSectionSize(defaultColWidth_);
    for (int col = 1; col < ColCount(); ++col) {
        columns->resizeSection(col - 1, ColWidth(col));
    }
}
