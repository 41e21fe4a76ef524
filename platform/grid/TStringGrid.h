#pragma once

// TStringGrid, a grid of text cells addressed by column, then row; what the window code uses of the
// grid.

#include "grid/internal/StringGridModel.h"
#include "text/AnsiString.h"

#include <QStringList>
#include <QTableView>

#include <string_view>
#include <vector>

class QAbstractButton;

// A read-only grid of text cells addressed (column, row). Row 0 and column 0 are the fixed
// heading row and column, shown as the view's headers. Every cell shows its text as it stands,
// from its top left, cut off at its edge; lines separate all cells, the fixed ones included.
// Nothing is ever selected: while the grid has the focus its current cell has a focus frame,
// and only then is a change of the current cell told to a screen reader as a focus change.
class TStringGrid : public QTableView {
    Q_OBJECT
    // Settable from a Qt Designer layout as dynamic properties.
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(QStringList ColWidths READ ColWidths WRITE SetColWidths)
    Q_PROPERTY(QString BlankCellName READ BlankCellName WRITE SetBlankCellName)
    Q_PROPERTY(QStringList HeadingNames READ HeadingNames WRITE SetHeadingNames)

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // Reads outside the grid give ""; writes outside it are ignored.
    AnsiString Cells(int col, int row) const;
    void SetCells(int col, int row, std::string_view text) { model_->SetCell(col, row, text); }

    // Never below 1: row 0 is the heading row. Growth that runs out of memory throws
    // std::bad_alloc and leaves the grid as it was.
    int RowCount() const;
    void SetRowCount(int rows);
    // Never below 1: column 0 is the heading column.
    int ColCount() const;
    void SetColCount(int cols);

    // The width of every column without its own entry in ColWidths.
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    // Widths in pixels from column 0 on; throws std::invalid_argument for an entry that is not
    // a non-negative whole number.
    QStringList ColWidths() const;
    void SetColWidths(const QStringList& widths);
    int ColWidth(int col) const;

    // What a screen reader is told an empty data cell holds, e.g. a word for blank. A row whose
    // data cells are all empty is told once, by its first cell; the others have no name.
    QString BlankCellName() const { return model_->BlankCellName(); }
    void SetBlankCellName(const QString& name) { model_->SetBlankCellName(name); }

    // What a screen reader is told the headings of columns 1, 2, ... read, where that differs
    // from the text shown; an empty or missing entry leaves the shown text.
    QStringList HeadingNames() const { return model_->HeadingNames(); }
    void SetHeadingNames(const QStringList& names) { model_->SetHeadingNames(names); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;

private:
    // A grid that came down from this many rows more gets a new row header.
    static constexpr int manyRows = 65'536;

    void ApplyColWidths();
    void SetNewRowHeader();
    // Makes the first data cell current when the grid has the focus and no current cell.
    void EnsureCurrentCell();

    StringGridModel* const model_;
    QAbstractButton* corner_ = nullptr;
    int defaultColWidth_ = 64;
    std::vector<int> colWidths_;
    int mostRows_ = 0; // since the row header was made
};
