/*
 * Drives TStringGrid through its own coordinates, in which row 0 and column 0 are the headings,
 * and checks the result in Qt's model, headers, accessibility tree and drawn pixels. Qt's side
 * counts data cells only, so a model index or header section is one less than the grid's number:
 * grid cell (3, 50) is index(49, 2), row first. SetCells changes the stored text at once but tells
 * the view later, so tests that look at signals or pixels after a write call processEvents first.
 * Most tests make a grid of their own; those about focus and frames share the StringGridFocus
 * window.
 */
#include "controls/TEdit.h"
#include "drawn_text.h"
#include "grid/TStringGrid.h"
#include "grid/internal/GridCells.h"
#include "grid/internal/GridPainting.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

// The column comes first, as in Cells(col, row), so Label(3, 50) is "3,50". No two cells get the
// same text, which makes a cell that was moved or swapped show up as a mismatch.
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

// Takes the counts from the caller instead of asking the grid, so that it can check just the block
// that a resize should have kept.
void ExpectFilled(const TStringGrid& grid, int cols, int rows) {
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            EXPECT_EQ(grid.Cells(col, row), Label(col, row)) << "cell " << Label(col, row);
        }
    }
}

// The counts include the heading, so 7 leaves 6 for the model and the least count, 1, leaves it 0.
// INT_MIN is there because taking 1 from it before raising it to the minimum would overflow.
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

// The grid is filled first, so that a write which lands in some real cell instead of being ignored
// is caught by the check at the end.
TEST(StringGridCells, OutsideTheGridReadsBlankAndWritesAreIgnored) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    Fill(grid);
    // Some of these would hit a real cell if only the combined position were checked. With 3
    // columns, row * 3 + col makes (3, 1) the same place as (0, 2), and (-1, 1) the same as (2,
    // 0), so the column and the row each need a check of their own.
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
    // Run once after every stray write, so the 12 real cells must have come through them together.
    ExpectFilled(grid, 3, 4);
}

// Rows or columns shrunk to 2 and grown back: the cells that stayed keep their text, and the
// ones that went come back blank.
TEST(StringGridCells, ShrinkingThenGrowingGivesBlankCells) {
    // Both directions run through the same steps by way of a pointer to the setter. The other
    // dimension stays at 3 throughout.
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
        // Read after the shrink, so these bound the block that must survive: 3 columns by 2 rows
        // in the first case, 2 by 3 in the second.
        const int keptCols = grid.ColCount();
        const int keptRows = grid.RowCount();
        ExpectFilled(grid, keptCols, keptRows);
        (grid.*c.resize)(4);
        ExpectFilled(grid, keptCols, keptRows);
        for (int row = 0; row < c.rows; ++row) {
            for (int col = 0; col < c.cols; ++col) {
                // Only cells outside the kept block. In the rows case these are rows 2 and 3, six
                // cells that held a label before the shrink and must not show it again.
                if (row >= keptRows || col >= keptCols) {
                    EXPECT_EQ(grid.Cells(col, row), "") << "cell " << Label(col, row);
                }
            }
        }
    }
}

// The rows live in fixed chunks, and a row whose texts do not fit in it keeps them on the heap:
// rows at a chunk's edge, and long texts there, must survive growing one row at a time,
// shrinking across an edge, and growing again.
TEST(StringGridStorage, CellsAcrossChunkEdgesKeepTheirTextAndComeBackBlank) {
    constexpr int cols = 5;
    const int rowsPerChunk = static_cast<int>(GridCells::rowsPerChunk);
    // Long and short texts share a row: with 5 columns each row has one or two long ones, for
    // example columns 0 and 3 in row 3 but only column 2 in row 4. A row is thus tested with both
    // kinds of text side by side.
    const auto text = [](int col, int row) {
        AnsiString t = Label(col, row);
        if ((col + row) % 3 == 0)
            t += " is longer than fits in place";
        return t;
    };
    TStringGrid grid;
    grid.SetColCount(cols);
    const int rows = 3 * rowsPerChunk + 2;
    // Begins at 1 because a new grid already has row 0, whose cells stay blank here. Each row is
    // added only after the one before has its text, so every growth happens with filled rows
    // already stored.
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
            // Rows from kept on were dropped and came back, so they must be blank though they had
            // text before. ASSERT stops at the first wrong cell, since one misplaced chunk would
            // otherwise report a great many.
            ASSERT_EQ(grid.Cells(col, row), row < kept ? text(col, row) : "")
                << "cell " << Label(col, row);
        }
    }
    // The last column goes, which leaves column 3 (cols - 2) as the last one. Its text is checked
    // in the rows below kept, the only ones that still have any.
    grid.SetColCount(cols - 1); // every cell moves to a new place
    for (int row = 1; row < kept; ++row)
        ASSERT_EQ(grid.Cells(cols - 2, row), text(cols - 2, row)) << "row " << row;
}

TEST(StringGridHeadings, RowZeroAndColumnZeroAreTheHeaders) {
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetCells(1, 0, "Firma");
    // Given as UTF-8, two bytes for each of the four letters; the header must hand it back
    // decoded, not as eight separate characters.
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
    // The first data cell, grid cell (1, 1), is the model's (0, 0).
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), "ACME");
}

// A grid that came down from many rows gets a new row header, which must show the rows and their
// headings as the one it replaces did.
TEST(StringGridHeadings, RowHeaderStaysAsItWasAfterTheGridShrinksFromManyRows) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    grid->setGeometry(0, 0, 441, 321);
    grid->SetColWidths({"30"});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Used only for the height on the next line. The header may be replaced by the resizes below,
    // so the loop asks the grid for it again each time and never goes back to this pointer.
    const QHeaderView* before = grid->verticalHeader();
    const int rowHeight = before->sectionSize(0);
    // The order matters: the grid has to have had many rows before the count of 3 can test the way
    // down.
    for (const int rows : {100'000, 3}) {
        SCOPED_TRACE(rows);
        grid->SetRowCount(rows);
        // Grid row 2 is header section 1, the one whose text and position are checked below. It is
        // written in both rounds.
        grid->SetCells(0, 2, "2");
        QCoreApplication::processEvents();
        const QHeaderView* header = grid->verticalHeader();
        EXPECT_TRUE(header->isVisible());
        EXPECT_EQ(header->count(), rows - 1);
        EXPECT_EQ(header->width(), 30);
        EXPECT_EQ(header->sectionSize(rows - 2), rowHeight);
        // Section 1 starting exactly one row down means that section 0 is fully in view above it,
        // so the header is not left scrolled from the time of many rows.
        EXPECT_EQ(header->sectionViewportPosition(1), rowHeight);
        EXPECT_EQ(header->model()->headerData(1, Qt::Vertical).toString(), "2");
    }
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
    // The corner is the table view's own button and has no accessor, so it is looked up by type
    // among the grid's children.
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
            // Leaves out the one-pixel lines on the right and bottom, which PlainCell is not asked
            // to draw: an area of 64 by 24 is compared as 63 by 23.
            const QRect inside = fixed.area.adjusted(0, 0, -1, -1);
            EXPECT_TRUE(SamePixels(Drawn(fixed.shownOn, inside),
                                   PlainCell(inside.size(), grid->font(), QString::fromUtf8(text),
                                             grid->palette().color(QPalette::Button),
                                             grid->palette().color(QPalette::ButtonText))));
        }
    }
}

// Writing every cell one by one must not send a signal for each. The changes are gathered and sent
// once, when the event loop next runs, as one range that covers them.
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
    // 101 rows and 5 columns with the headings make 100 by 4 in the model, so the last index is
    // (99, 3).
    EXPECT_EQ(dataChanged[0][1].toModelIndex(), model->index(99, 3));
    // One signal for each orientation, since both headings were written. Which comes first is left
    // open; the next check only asks that they differ.
    ASSERT_EQ(headerChanged.count(), 2);
    EXPECT_NE(headerChanged[0][0].value<Qt::Orientation>(),
              headerChanged[1][0].value<Qt::Orientation>());
    EXPECT_EQ(model->data(model->index(49, 2)).toString(), "3,50");

    // A write after a flush must queue a new one. If the first flush left its pending mark set,
    // the count would stay at 1.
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
    // The list's first width, 80, belongs to the row headings. The other six go to columns 1 to 6,
    // and column 7, which has none, gets the default of 64.
    const int columnWidths[] = {98, 81, 82, 83, 84, 85, 64}; // grid columns 1 to 7
    for (int col = 1; col < 8; ++col) {
        EXPECT_EQ(grid->ColWidth(col), columnWidths[col - 1]) << "column " << col;
        EXPECT_EQ(grid->columnWidth(col - 1), columnWidths[col - 1]) << "column " << col;
    }
    EXPECT_EQ(grid->rowHeight(0), 24);
    EXPECT_EQ(grid->horizontalHeader()->height(), 24);

    // Setting the default later reaches only a column without a width of its own: grid column 7
    // goes from 64 to 70, while column 6 keeps its 85.
    EXPECT_TRUE(grid->setProperty("DefaultColWidth", QVariant(70)));
    EXPECT_EQ(grid->columnWidth(6), 70);
    EXPECT_EQ(grid->columnWidth(5), 85);
}

TEST(StringGridLayout, RejectsAWidthThatIsNotANumber) {
    TStringGrid grid;
    EXPECT_THROW(grid.SetColWidths({"80", "wide"}), std::invalid_argument);
    // This one does parse as a number, but a negative width is refused with the same exception.
    EXPECT_THROW(grid.SetColWidths({"-4"}), std::invalid_argument);
}

// Qt's table view by default uses Tab to walk from cell to cell, which would hold the keyboard
// user inside the grid. The window must be active first, as no widget has the focus in an inactive
// one.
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
    // cellAt takes the row first, so (1, 0) is grid column 1, row 2.
    QAccessibleInterface* cell = table->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "1,2");
    // Nothing is ever selected, so no cell is read as "not selected".
    EXPECT_FALSE(cell->state().selectable);
    EXPECT_EQ(table->columnDescription(1), "2,0");
    EXPECT_EQ(table->rowDescription(0), "0,1");
}

TEST(StringGridAccessibility, AnEmptyRowIsNamedBlankOnceAndAnEmptyCellBesideTextEachTime) {
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetCells(2, 2, "x");
    grid.SetCells(1, 3, "y");
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(&grid)->tableInterface();
    // Takes the grid's row number and returns the names of its three data cells, left to right.
    const auto names = [table](int row) {
        std::vector<QString> found;
        for (int col = 0; col < 3; ++col)
            found.push_back(table->cellAt(row - 1, col)->text(QAccessible::Name));
        return found;
    };
    using Names = std::vector<QString>;
    EXPECT_EQ(names(1), (Names{"", "", ""})); // no name given: read as it is shown

    grid.SetBlankCellName("blank");
    // Row 1 has no text, so only its first cell says so. In a row with some text each empty cell
    // is named, as the user could not otherwise tell which column is empty.
    EXPECT_EQ(names(1), (Names{"blank", "", ""}));
    EXPECT_EQ(names(2), (Names{"blank", "x", "blank"}));
    EXPECT_EQ(names(3), (Names{"y", "blank", "blank"}));
    // The name is for screen readers only; the model still gives the empty text that is shown.
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "");
    // These two writes swap the parts: row 1 now has a text and row 2 has none. The names must
    // follow at once, as no events are processed in between.
    grid.SetCells(2, 2, "");
    grid.SetCells(3, 1, "z");
    EXPECT_EQ(names(1), (Names{"blank", "blank", "z"}));
    EXPECT_EQ(names(2), (Names{"blank", "", ""}));
}

TEST(StringGridAccessibility, HeadingsAreNamedByHeadingNamesAndShowTheirText) {
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(2);
    for (int col = 1; col < 4; ++col)
        grid.SetCells(col, 0, "h" + std::to_string(col));
    grid.SetHeadingNames({"first", ""}); // column 2 left as shown, column 3 has no entry
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&grid);
    const QString expected[] = {"first", "h2", "h3"};
    for (int col = 0; col < 3; ++col) {
        SCOPED_TRACE(col);
        // The table's first children are the corner, then the column headers.
        QAccessibleInterface* header = accessible->child(col + 1);
        ASSERT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(header->text(QAccessible::Name), expected[col]);
        // The names given for reading must not leak into what is shown: column 1 is read as
        // "first" but still displays "h1".
        EXPECT_EQ(grid.model()->headerData(col, Qt::Horizontal).toString(),
                  "h" + QString::number(col + 1));
    }
}

// A grid and a button beside it in a shown, active window, the focus on the button, and the
// grid's last data row current, as after a user moved there and tabbed away.
class StringGridFocus : public ::testing::Test {
protected:
    // The layout makes window the parent of the grid and the button, so window deletes both. The
    // pointers stay valid for as long as the fixture lives.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        grid = new TStringGrid;
        button = new QPushButton("button");
        layout->addWidget(grid);
        layout->addWidget(button);
        grid->SetColCount(3);
        grid->SetRowCount(5);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The current cell's inside, as drawn.
    QImage DrawnCurrentCell() const {
        return Drawn(grid->viewport(), grid->visualRect(grid->currentIndex()));
    }

    // Whether image is all of one colour.
    static bool OneColour(const QImage& image, const QColor& colour) {
        // Stops at the first pixel that differs. An image without pixels counts as one colour, so
        // callers make sure that there is a current cell to draw before they rely on the result.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != colour)
                    return false;
        return true;
    }

    QWidget window;
    TStringGrid* grid = nullptr;
    QPushButton* button = nullptr;
};

// Qt's table view tells a screen reader of a focus change whenever the current cell moves, as it
// does when its row is removed; Qt's offscreen platform sends no such event, so the checks on
// a private X server hear what a screen reader is told.
TEST_F(StringGridFocus, ChangesWithTheFocusElsewhereKeepItAndPaintNothingSelected) {
    const struct {
        const char* change;
        int rows; // the row count set; 0 writes a cell instead
    } changes[] = {{"the current row removed", 4},
                   {"all but one data row removed", 2},
                   {"every data row removed", 1},
                   {"rows added", 8},
                   {"a cell written", 0}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // Puts the grid back to four data rows, so that each change starts from the same state
        // whatever the one before left.
        grid->SetRowCount(5);
        grid->setFocus(Qt::TabFocusReason);
        // Ctrl+End goes to the last cell, which is in data row 3, that is grid row 4. This is the
        // row that a count of 4 removes.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(grid->currentIndex().row(), 3);
        button->setFocus(Qt::TabFocusReason);

        if (c.rows > 0)
            grid->SetRowCount(c.rows);
        else
            grid->SetCells(1, 4, "x");
        QCoreApplication::processEvents();
        EXPECT_TRUE(button->hasFocus());
        EXPECT_FALSE(grid->selectionModel()->hasSelection());
        const int dataRows = grid->RowCount() - 1;
        // With only the heading row left there is no cell that could be current, and nothing to
        // draw.
        if (dataRows == 0) {
            EXPECT_FALSE(grid->currentIndex().isValid());
            continue;
        }
        ASSERT_TRUE(grid->currentIndex().isValid());
        EXPECT_LT(grid->currentIndex().row(), dataRows);
        if (c.rows > 0) {
            // No text has been written in these cases, so any pixel that is not the base colour
            // would come from a selection or a focus frame.
            EXPECT_TRUE(OneColour(DrawnCurrentCell(), grid->palette().color(QPalette::Base)));
        }
    }
}

TEST_F(StringGridFocus, AGridGivenTheFocusWithNoCurrentCellMakesItsFirstCellCurrent) {
    // Removing every data row also removes the current cell, and rows added while the focus is
    // elsewhere do not bring one back. That is how each round below reaches its starting state.
    grid->SetRowCount(1);
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        SCOPED_TRACE(reason);
        button->setFocus(Qt::TabFocusReason);
        grid->SetRowCount(1);
        grid->SetRowCount(3);
        ASSERT_FALSE(grid->currentIndex().isValid());
        grid->setFocus(reason);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
    }
    // Rows that come while the grid has the focus and no cell.
    grid->SetRowCount(1);
    ASSERT_FALSE(grid->currentIndex().isValid());
    // The grid had the focus all along, so no focus event comes to choose a cell; adding the rows
    // has to do it.
    grid->SetRowCount(3);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
}

TEST(StringGridPainting, ContrastRatioIsWcags) {
    // The order of the two colours must not matter, and equal colours give the least ratio, 1.
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21. The other values are rounded to two
    // decimals, hence the tolerance of 0.01.
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {{Qt::black, Qt::white, 21.0},
                 {Qt::white, Qt::black, 21.0},
                 {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
                 {QColor(0x30, 0x8c, 0xc6), Qt::white, 3.69},
                 {QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56), 1.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

// The palettes the frame must show in: Qt's default, a dark one, and a high-contrast one.
std::vector<std::pair<const char*, QPalette>> FramePalettes() {
    // The two colours are those of buttons and of the window, from which Qt works out the rest.
    // The roles the cells are painted with are then set explicitly.
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    QPalette highContrast(Qt::white, Qt::black);
    highContrast.setColor(QPalette::Base, Qt::black);
    highContrast.setColor(QPalette::Text, Qt::white);
    highContrast.setColor(QPalette::Highlight, Qt::yellow);
    return {{"default", QApplication::palette()}, {"dark", dark}, {"high contrast", highContrast}};
}

TEST_F(StringGridFocus, TheCurrentCellOfTheFocusedGridHasAFrameThatStandsOutThreeToOne) {
    for (const auto& [name, palette] : FramePalettes()) {
        SCOPED_TRACE(name);
        grid->setPalette(palette);
        // Dropping the data rows clears the current cell left by the previous palette, so each
        // round has to make (0, 0) current anew.
        grid->SetRowCount(1);
        grid->SetRowCount(5);
        grid->setFocus(Qt::ActiveWindowFocusReason); // as at start
        ASSERT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
        const QRect cell = grid->visualRect(grid->currentIndex());
        // The cell, the lines on its right and bottom, and the cell beside it.
        const QImage image = Drawn(grid->viewport(), cell.adjusted(0, 0, 2, 2));
        const QColor frame = image.pixelColor(0, cell.height() / 2);
        // The frame takes up pixel rows 0 and 1, so row 2 is the first one inside it.
        const QColor inside = image.pixelColor(cell.width() / 2, 2);
        // The cell's pixels end at width - 1, so this is the grid line just to its right. The
        // frame has to stand out from both this line and the cell's background.
        const QColor line = image.pixelColor(cell.width(), cell.height() / 2);
        EXPECT_EQ(inside, grid->palette().color(QPalette::Base));
        EXPECT_GE(ContrastRatio(frame, inside), 3.0);
        EXPECT_GE(ContrastRatio(frame, line), 3.0);
        // Two pixels deep on all four sides. The outermost pixel on the left is missing here
        // because it is the one that frame was read from.
        const QPoint frameEdges[] = {{1, cell.height() / 2},
                                     {cell.width() - 1, cell.height() / 2},
                                     {cell.width() - 2, cell.height() / 2},
                                     {cell.width() / 2, 0},
                                     {cell.width() / 2, 1},
                                     {cell.width() / 2, cell.height() - 1},
                                     {cell.width() / 2, cell.height() - 2}};
        for (const QPoint& p : frameEdges)
            EXPECT_EQ(image.pixelColor(p), frame) << p.x() << ", " << p.y();

        button->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(OneColour(DrawnCurrentCell(), grid->palette().color(QPalette::Base)));
    }
}

TEST_F(StringGridFocus, AClippedCellShowsItsWholeTextAsATooltipAndInItsName) {
    const struct {
        const char* text;
        bool clipped;
    } cases[] = {
        {"AMD", false}, // first: a tooltip takes a while to hide
        {"ШШШШШШШШШ", true},
        {"<b>B</b> &amp; <i>markup</i>", true},
    };
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(grid)->tableInterface();
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        grid->SetCells(1, 1, c.text);
        QCoreApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        // Makes sure that each text really fits, or really does not, in the font in use; otherwise
        // the tooltip check would prove nothing. In a cell 63 pixels wide, an advance of 61 still
        // fits and 62 is clipped.
        ASSERT_EQ(grid->fontMetrics().horizontalAdvance(text) + 2 > cell.width(), c.clipped);
        QToolTip::hideText();
        // Sent straight to the viewport, so the test need not move the mouse and wait for the
        // hover delay.
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible(), c.clipped);
        if (c.clipped) {
            // The tooltip's text is read as HTML and turned back into plain text. It matches only
            // if markup in the cell was escaped: a bare <b> would vanish as a tag, and &amp; would
            // come back as a single &.
            EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), text);
        }
        EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), text);
    }
    // The tooltip is a window of its own and would otherwise still be up when the next test
    // starts.
    QToolTip::hideText();
}

} // namespace
