/*
 * Shows a StringGridModel in a read-only table view whose two headers stand for grid row 0 and
 * grid column 0. Cell and count calls go straight to the model, while the column widths are kept
 * here and pushed to the headers by ApplyColWidths whenever they change or columns are inserted.
 */
#include "TStringGrid.h"

#include "StringGridModel.h"

#include <QHeaderView>

#include <stdexcept>

namespace {

constexpr int defaultRowHeight = 24;

void MakeFixedHeading(QHeaderView* header) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new StringGridModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCornerButtonEnabled(false);

    MakeFixedHeading(horizontalHeader());
    horizontalHeader()->setFixedHeight(defaultRowHeight);
    // Lets a column be as narrow as ColWidths allows, down to 0, whatever the style's own minimum.
    horizontalHeader()->setMinimumSectionSize(0);
    MakeFixedHeading(verticalHeader());
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight);

    // Connected after setModel, so the header already has the new sections when their widths are
    // applied.
    connect(model_, &QAbstractItemModel::columnsInserted, this, &TStringGrid::ApplyColWidths);
    ApplyColWidths();
}

AnsiString TStringGrid::Cells(int col, int row) const {
    return AnsiString(model_->Cell(col, row));
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
    model_->SetCell(col, row, text);
}

int TStringGrid::RowCount() const {
    return model_->GridRowCount();
}

void TStringGrid::SetRowCount(int rows) {
    model_->SetGridRowCount(rows);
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
    // Parsed apart from colWidths_, so a bad entry throws with the old widths still in place.
    std::vector<int> parsed;
    for (const QString& entry : widths) {
        bool isNumber = false;
        const int width = entry.toInt(&isNumber);
        if (!isNumber || width < 0) {
            throw std::invalid_argument("ColWidths entry '" + entry.toStdString() +
                                        "' is not a width in pixels");
        }
        parsed.push_back(width);
    }
    colWidths_ = std::move(parsed);
    ApplyColWidths();
}

int TStringGrid::ColWidth(int col) const {
    // Columns past the list take the default: with widths 30 and 50, column 2 is defaultColWidth_
    // wide.
    return col >= 0 && static_cast<std::size_t>(col) < colWidths_.size() ? colWidths_[col]
                                                                         : defaultColWidth_;
}

void TStringGrid::ApplyColWidths() {
    verticalHeader()->setFixedWidth(ColWidth(0));
    QHeaderView* columns = horizontalHeader();
    // Set before the loop, since it also resizes existing sections and would undo their own
    // widths.
    columns->setDefaultSectionSize(defaultColWidth_);
    for (int col = 1; col < ColCount(); ++col) {
        columns->resizeSection(col - 1, ColWidth(col));
    }
}
