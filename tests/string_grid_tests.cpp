#include "controls/TEdit.h"
#include "drawn_text.h"
#include "grid/TStringGrid.h"
#include "grid/internal/GridCells.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

AnsiString Label(int col, int row) {
    return std::to_string(col) + "," + std::to_string(row);
}

void Fill(TStringGrid& grid) {
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            grid.SetCells(col, row, Label(col, row));
        }
    }
}

void ExpectFilled(const TStringGrid& grid, int cols, int rows) {
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            EXPECT_EQ(grid.Cells(col, row), Label(col, row)) << "cell " << Label(col, row);
        }
    }
}

TEST(StringGridSize, NeverDropsBelowTheHeadings) {
    const struct {
        int requested;
        int expected;
    } cases[] = {{7, 7}, {2, 2}, {1, 1}, {0, 1}, {-3, 1}, {INT_MIN, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        TStringGrid grid;
        grid.SetRowCount(c.requested);
        grid.SetColCount(c.requested);
        EXPECT_EQ(grid.RowCount(), c.expected);
        EXPECT_EQ(grid.ColCount(), c.expected);
        EXPECT_EQ(grid.model()->rowCount(), c.expected - 1);
        EXPECT_EQ(grid.model()->columnCount(), c.expected - 1);
    }
}

TEST(StringGridCells, OutsideTheGridReadsBlankAndWritesAreIgnored) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    Fill(grid);
    const struct {
        int col;
        int row;
    } outside[] = {{-1, 0},      {0, -1},     {3, 0},       {0, 4},       {3, 4},
                   {3, 1},       {-1, 1},     {1000000, 1}, {1, 1000000}, {INT_MAX, INT_MAX},
                   {INT_MIN, 0}, {0, INT_MIN}};
    for (const auto& cell : outside) {
        SCOPED_TRACE(Label(cell.col, cell.row));
        grid.SetCells(cell.col, cell.row, "x");
        EXPECT_EQ(grid.Cells(cell.col, cell.row), "");
    }
    ExpectFilled(grid, 3, 4);
}

// Rows or columns shrunk to 2 and grown back: the cells that stayed keep their text, and the
// ones that went come back blank.
TEST(StringGridCells, ShrinkingThenGrowingGivesBlankCells) {
    const struct {
        const char* name;
        void (TStringGrid::*resize)(int);
        int cols; // before the shrink; the one resized is 4
        int rows;
    } cases[] = {{"rows", &TStringGrid::SetRowCount, 3, 4},
                 {"columns", &TStringGrid::SetColCount, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid grid;
        grid.SetColCount(c.cols);
        grid.SetRowCount(c.rows);
        Fill(grid);
        (grid.*c.resize)(2);
        const int keptCols = grid.ColCount();
        const int keptRows = grid.RowCount();
        ExpectFilled(grid, keptCols, keptRows);
        (grid.*c.resize)(4);
        ExpectFilled(grid, keptCols, keptRows);
        for (int row = 0; row < c.rows; ++row) {
            for (int col = 0; col < c.cols; ++col) {
                if (row >= keptRows || col >= keptCols) {
                    EXPECT_EQ(grid.Cells(col, row), "") << "cell " << Label(col, row);
                }
            }
        }
    }
}

// The cells live in fixed chunks, and text longer than a cell holds in place lives on the heap:
// rows that straddle a chunk's edge, and long texts there, must survive growing one row at a
// time, shrinking across an edge, and growing again.
TEST(StringGridStorage, CellsAcrossChunkEdgesKeepTheirTextAndComeBackBlank) {
    constexpr int cols = 5; // chunk edges then fall inside rows
    const int rowsPerChunk = static_cast<int>(GridCells::cellsPerChunk) / cols;
    const auto text = [](int col, int row) {
        AnsiString t = Label(col, row);
        if ((col + row) % 3 == 0)
            t += " is longer than fits in place";
        return t;
    };
    TStringGrid grid;
    grid.SetColCount(cols);
    const int rows = 3 * rowsPerChunk + 2;
    for (int row = 1; row < rows; ++row) {
        grid.SetRowCount(row + 1);
        for (int col = 0; col < cols; ++col)
            grid.SetCells(col, row, text(col, row));
    }
    const int kept = rowsPerChunk + 1; // ends inside the second chunk
    grid.SetRowCount(kept);
    grid.SetRowCount(rows);
    for (int row = 1; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            ASSERT_EQ(grid.Cells(col, row), row < kept ? text(col, row) : "")
                << "cell " << Label(col, row);
        }
    }
    grid.SetColCount(cols - 1); // every cell moves to a new place
    for (int row = 1; row < kept; ++row)
        ASSERT_EQ(grid.Cells(cols - 2, row), text(cols - 2, row)) << "row " << row;
}

TEST(StringGridHeadings, RowZeroAndColumnZeroAreTheHeaders) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetCells(1, 0, "Firma");
    grid.SetCells(2, 0, "\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0"); // Cyrillic "Tsena"
    grid.SetCells(0, 1, "1");
    grid.SetCells(0, 2, "2");
    grid.SetCells(1, 1, "ACME");

    QHeaderView* columns = grid.horizontalHeader();
    QHeaderView* rows = grid.verticalHeader();
    EXPECT_EQ(columns->count(), 2);
    EXPECT_EQ(rows->count(), 2);
    EXPECT_EQ(columns->model()->headerData(0, Qt::Horizontal).toString(), "Firma");
    EXPECT_EQ(columns->model()->headerData(1, Qt::Horizontal).toString(),
              QString::fromUtf8("\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0"));
    EXPECT_EQ(rows->model()->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(rows->model()->headerData(1, Qt::Vertical).toString(), "2");
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), "ACME");
}

TEST(StringGridHeadings, FixedCellsShowTheirTextAsItStands) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    grid->setGeometry(0, 0, 441, 321);
    grid->SetColCount(2);
    grid->SetRowCount(2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHeaderView* columns = grid->horizontalHeader();
    QHeaderView* rows = grid->verticalHeader();
    auto* corner = grid->findChild<QAbstractButton*>();
    ASSERT_NE(corner, nullptr);
    const struct {
        const char* cell;
        int col, row;
        QWidget* shownOn;
        QRect area; // with the lines on its right and bottom
    } fixedCells[] = {
        {"(0, 0)", 0, 0, corner, corner->rect()},
        {"(1, 0)", 1, 0, columns->viewport(),
         QRect(0, 0, columns->sectionSize(0), columns->height())},
        {"(0, 1)", 0, 1, rows->viewport(), QRect(0, 0, rows->width(), rows->sectionSize(0))},
    };
    for (const char* text : markupTexts) {
        for (const auto& fixed : fixedCells) {
            SCOPED_TRACE(std::string(text) + " in " + fixed.cell);
            grid->SetCells(fixed.col, fixed.row, text);
            QCoreApplication::processEvents();
            const QRect inside = fixed.area.adjusted(0, 0, -1, -1);
            EXPECT_TRUE(SamePixels(Drawn(fixed.shownOn, inside),
                                   PlainCell(inside.size(), grid->font(), QString::fromUtf8(text),
                                             grid->palette().color(QPalette::Button),
                                             grid->palette().color(QPalette::ButtonText))));
        }
    }
}

TEST(StringGridCells, WritesReachTheViewInOneQueuedFlush) {
    TStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(101);
    QAbstractItemModel* model = grid.model();
    QSignalSpy dataChanged(model, &QAbstractItemModel::dataChanged);
    QSignalSpy headerChanged(model, &QAbstractItemModel::headerDataChanged);

    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            grid.SetCells(col, row, Label(col, row));
        }
    }
    EXPECT_EQ(dataChanged.count(), 0);
    QCoreApplication::processEvents();

    ASSERT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(dataChanged[0][0].toModelIndex(), model->index(0, 0));
    EXPECT_EQ(dataChanged[0][1].toModelIndex(), model->index(99, 3));
    ASSERT_EQ(headerChanged.count(), 2);
    EXPECT_NE(headerChanged[0][0].value<Qt::Orientation>(),
              headerChanged[1][0].value<Qt::Orientation>());
    EXPECT_EQ(model->data(model->index(49, 2)).toString(), "3,50");

    grid.SetCells(2, 50, "changed");
    QCoreApplication::processEvents();
    EXPECT_EQ(dataChanged.count(), 2);
    EXPECT_EQ(model->data(model->index(49, 1)).toString(), "changed");
}

TEST(StringGridLayout, DesignerPropertiesSetCountsAndWidths) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    // As uic writes them for stdset="0" properties; widths may come before the columns exist.
    EXPECT_TRUE(grid->setProperty("ColWidths",
                                  QVariant(QStringList{"80", "98", "81", "82", "83", "84", "85"})));
    EXPECT_TRUE(grid->setProperty("ColCount", QVariant(8)));
    EXPECT_TRUE(grid->setProperty("RowCount", QVariant(3)));
    window.resize(600, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(grid->ColCount(), 8);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->ColWidth(0), 80);
    EXPECT_EQ(grid->verticalHeader()->width(), 80);
    const int columnWidths[] = {98, 81, 82, 83, 84, 85, 64}; // grid columns 1 to 7
    for (int col = 1; col < 8; ++col) {
        EXPECT_EQ(grid->ColWidth(col), columnWidths[col - 1]) << "column " << col;
        EXPECT_EQ(grid->columnWidth(col - 1), columnWidths[col - 1]) << "column " << col;
    }
    EXPECT_EQ(grid->rowHeight(0), 24);
    EXPECT_EQ(grid->horizontalHeader()->height(), 24);

    EXPECT_TRUE(grid->setProperty("DefaultColWidth", QVariant(70)));
    EXPECT_EQ(grid->columnWidth(6), 70);
    EXPECT_EQ(grid->columnWidth(5), 85);
}

TEST(StringGridLayout, RejectsAWidthThatIsNotANumber) {
    TStringGrid grid;
    EXPECT_THROW(grid.SetColWidths({"80", "wide"}), std::invalid_argument);
    EXPECT_THROW(grid.SetColWidths({"-4"}), std::invalid_argument);
}

TEST(StringGridKeyboard, TabMovesFocusToTheNextControl) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new TStringGrid;
    auto* edit = new TEdit;
    layout->addWidget(grid);
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());

    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
}

TEST(StringGridAccessibility, CellsAndHeadingsAreReadable) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    Fill(grid);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTableInterface* table = accessible->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 2);
    QAccessibleInterface* cell = table->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "1,2");
    EXPECT_EQ(table->columnDescription(1), "2,0");
    EXPECT_EQ(table->rowDescription(0), "0,1");
}

TEST(StringGridAccessibility, EmptyCellsAreNamedByTheBlankCellName) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(2);
    grid.SetCells(1, 1, "x");
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(&grid)->tableInterface();
    const auto nameAt = [table](int col) { return table->cellAt(0, col)->text(QAccessible::Name); };
    EXPECT_EQ(nameAt(1), ""); // no name given: read as it is shown

    grid.SetBlankCellName("blank");
    EXPECT_EQ(nameAt(0), "x");
    EXPECT_EQ(nameAt(1), "blank");
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "");
    grid.SetCells(2, 1, "y");
    grid.SetCells(1, 1, "");
    EXPECT_EQ(nameAt(0), "blank");
    EXPECT_EQ(nameAt(1), "y");
}

} // namespace
