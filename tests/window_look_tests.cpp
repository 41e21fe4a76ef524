/*
 * Drives the main window Form1 through a fixture and checks what a user sees, can press and hears
 * from a screen reader. Text is judged by its pixels: one helper takes a cell as the grid draws
 * it, another draws the same string plainly, and the two images must match. Where focus or
 * stacking matters, keys and clicks go in through the window, so Qt itself picks the receiver.
 * Grid coordinates include the heading row and column while the Qt model holds data cells alone,
 * so cell (1, 1) of the grid is index (0, 0) of the model.
 */
#include "drawn_text.h"
#include "text/RecordText.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOption>
#include <QWindow>

#include <map>

namespace {

// The inside of grid cell (col, row) of a data row, without its lines, as drawn.
QImage DrawnCell(TStringGrid* grid, int col, int row) {
    return Drawn(grid->viewport(), grid->visualRect(grid->model()->index(row - 1, col - 1)));
}

// The picture a data cell should give: the same size as the cell on screen, in the grid's own font
// and palette colours, so a difference can come only from how the text is drawn.
QImage ExpectedDataCell(TStringGrid* grid, int col, int row, const QString& text) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    return PlainCell(cell.size(), grid->font(), text, grid->palette().color(QPalette::Base),
                     grid->palette().color(QPalette::Text));
}

TEST_F(WindowTest, MakerAndModelAreShownAsTypedNeverAsMarkup) {
    // Records of earlier rounds stay in the stack with the same price 200. The newest lies on top,
    // so it is listed in row 1, and the search has to return it rather than an older one.
    for (const char* text : markupTexts) {
        SCOPED_TRACE(text);
        const QString typed = QString::fromUtf8(text);
        Add(text, text, "3000", "200");
        Type(Form1->Edit5, "200");
        Click(Form1->Button3);
        ASSERT_TRUE(shown.empty());

        TStringGrid* grid = Form1->StringGrid1;
        EXPECT_EQ(grid->Cells(1, 1), text);
        EXPECT_EQ(grid->Cells(2, 1), text);
        EXPECT_EQ(Form1->Label7->GetText(), text);
        // Label8 joins the model, the frequency and two quote marks, so a model typed as AMD would
        // read AMD3000''.
        EXPECT_EQ(Form1->Label8->GetText(), std::string(text) + "3000''");
        // Only columns 1 and 2 hold typed text; 3 and 4 are written from integers and can carry no
        // markup.
        for (int col : {1, 2})
            EXPECT_TRUE(SamePixels(DrawnCell(grid, col, 1), ExpectedDataCell(grid, col, 1, typed)))
                << "column " << col;
        // The string a label returns may be right even when it is painted as rich text, so the
        // pixels are compared as well.
        EXPECT_TRUE(SamePixels(Drawn(Form1->Label7, Form1->Label7->rect()),
                               PlainLabel(Form1->Label7, typed)));
        EXPECT_TRUE(SamePixels(Drawn(Form1->Label8, Form1->Label8->rect()),
                               PlainLabel(Form1->Label8, typed + "3000''")));
        // A screen reader reads them as typed, too.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1->Label7)->text(QAccessible::Name),
                  typed);
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(grid)->tableInterface();
        EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), typed);
    }
}

// Swaps each button's handler for a counter, so pressing Add or Exit here neither changes the
// stack nor closes the window.
TEST_F(WindowTest, ReturnAndEnterPressTheFocusedButtonOnceAndDoNothingInAnEdit) {
    // A button gets an entry only when it is pressed, so comparing whole maps also catches a press
    // of some button other than the focused one.
    std::map<TButton*, int> presses;
    for (TButton* button :
         {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button5})
        button->OnClick = [&presses, button] { ++presses[button]; };
    const struct {
        QWidget* focused;
        TButton* pressed; // nullptr: none
    } cases[] = {
        {Form1->Button1, Form1->Button1}, {Form1->Button2, Form1->Button2},
        {Form1->Button3, Form1->Button3}, {Form1->Button4, Form1->Button4},
        {Form1->Button5, Form1->Button5}, {Form1->Edit1, nullptr},
        {Form1->Edit2, nullptr},          {Form1->Edit3, nullptr},
        {Form1->Edit4, nullptr},          {Form1->Edit5, nullptr},
    };
    // Qt tells the two keys apart: the main one is Key_Return, the keypad's is Key_Enter with the
    // keypad modifier.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    Form1->activateWindow();
    // QApplication reports a focus widget only while one of its windows is active, so the focus
    // checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    for (const auto& c : cases) {
        for (const auto& k : keys) {
            SCOPED_TRACE(c.focused->objectName().toStdString() + ", " + k.name);
            presses.clear();
            c.focused->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), c.focused);
            // Through the window, as the window system delivers a key.
            QTest::keyClick(Form1->windowHandle(), k.key, k.modifiers);
            // Stays empty for an edit, which must match a presses map that no handler has touched.
            std::map<TButton*, int> expected;
            if (c.pressed)
                expected[c.pressed] = 1;
            EXPECT_EQ(presses, expected);
        }
    }
    // Still the initial texts, so neither key typed anything into the first and the last edit.
    EXPECT_EQ(Form1->Edit1->GetText(), "AMD");
    EXPECT_EQ(Form1->Edit5->GetText(), "700");
}

TEST_F(WindowTest, GridShowsItsWindowColourPastTheCellsAndLinesRoundEveryCell) {
    TStringGrid* grid = Form1->StringGrid1;
    // Without focus the grid has no focus mark to draw over the pixels read below.
    grid->clearFocus();
    const QImage image = grid->grab().toImage();
    const QPalette& palette = grid->palette();
    const QColor white = palette.color(QPalette::Base);
    const QColor heading = palette.color(QPalette::Button);
    // The grid line colour belongs to the style, not the palette. The hint comes back as an int
    // that holds an RGB value, hence the cast.
    QStyleOption option;
    option.initFrom(grid);
    const QColor line = QColor::fromRgba(
        static_cast<QRgb>(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid)));
    // If the heading colour equalled either of the others, the pixel checks could not tell a
    // heading from a line or from the empty area.
    ASSERT_NE(line, heading);
    ASSERT_NE(white, heading);

    // In the grid's own pixels: the frame, then column 0 (80 wide) and row 0 (24 high).
    const int frame = grid->frameWidth();
    const int fixedRight = frame + 79; // the last pixel of column 0: its line
    const int headingBottom = frame + 23;
    const int row1Bottom = headingBottom + 24;
    // The widths add up to 418, so the last line lies at frame + 417. The grid is 441 wide, which
    // leaves a strip to its right for the last two points of the table.
    const int lastColumnRight = frame + 80 + 98 + 80 + 80 + 80 - 1;
    const struct {
        const char* where;
        QPoint at;
        QColor colour;
    } pixels[] = {
        {"cell (0, 0)", {frame + 40, frame + 12}, heading},
        {"line between cell (0, 0) and the firma heading", {fixedRight, frame + 12}, line},
        {"the firma heading", {fixedRight + 40, frame + 12}, heading},
        {"line under the heading row in column 0", {frame + 40, headingBottom}, line},
        {"cell (0, 1)", {frame + 40, headingBottom + 12}, heading},
        {"line between cell (0, 1) and its data cell", {fixedRight, headingBottom + 12}, line},
        {"cell (1, 1)", {fixedRight + 40, headingBottom + 12}, white},
        {"line under the last row", {fixedRight + 40, row1Bottom}, line},
        {"column 0 under the last row", {frame + 40, row1Bottom + 40}, white},
        {"data columns under the last row", {fixedRight + 40, row1Bottom + 40}, white},
        {"line right of the last heading", {lastColumnRight, frame + 12}, line},
        {"heading row right of the last column", {lastColumnRight + 8, frame + 12}, white},
        {"data row right of the last column", {lastColumnRight + 8, headingBottom + 12}, white},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(image.pixelColor(p.at), p.colour) << p.where;
}

TEST_F(WindowTest, CellTextStartsTopLeftAndIsCutAtTheCellsEdge) {
    TStringGrid* grid = Form1->StringGrid1;
    grid->clearFocus();
    // A text that fits with room to spare, the longest text an int can give, and one far too wide
    // for column 3, which is 80 pixels with its line.
    const char* const texts[] = {
        "AMD",
        "-2147483648",
        "Samsung SyncMaster 2494HM, far wider than any column of the grid",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Written straight into the grid, past the stack, since column 3 otherwise receives only
        // numbers.
        grid->SetCells(3, 1, text);
        EXPECT_TRUE(SamePixels(DrawnCell(grid, 3, 1),
                               ExpectedDataCell(grid, 3, 1, QString::fromUtf8(text))));
    }
}

TEST_F(WindowTest, StatusLineLiesAboveTheGridAndLetsClicksThroughToTheCells) {
    TStringGrid* grid = Form1->StringGrid1;
    const QObjectList& children = Form1->children();
    // Qt paints siblings in child order, so the later child lies on top.
    EXPECT_GT(children.indexOf(Form1->Label6), children.indexOf(grid));

    // With the two rows of the start there is no cell beneath the label. By the layout its centre
    // is at y 241, which is 233 inside the grid and about 209 below the heading row; at 24 pixels
    // a row that is the ninth data row.
    grid->SetRowCount(20);
    for (const char* status : {"", "stek pust"}) {
        SCOPED_TRACE(status);
        Form1->Label6->SetText(status);
        const QPoint centre = Form1->Label6->geometry().center();
        // The label's geometry is in the form's coordinates, but indexAt expects those of the
        // viewport, which begins after the frame and the headers.
        const QPoint inViewport = grid->viewport()->mapFrom(Form1, centre);
        const QModelIndex under = grid->indexAt(inViewport);
        ASSERT_TRUE(under.isValid());
        // Moves the current cell away from the target, so the second round cannot pass on the
        // selection left by the first.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Through the window, so the click lands on whatever lies on top at that point.
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(grid->currentIndex(), under);
    }
}

TEST_F(WindowTest, GridCellsAreReadOnlyAndTheHeadingRowStaysWhenScrolling) {
    TStringGrid* grid = Form1->StringGrid1;
    // Far more rows than the grid's 321 pixels can show, so there is something to scroll.
    grid->SetRowCount(200);
    grid->SetCells(1, 1, "AMD");
    const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
    // Double click, F2 and plain typing are the usual ways to open an item view's editor. Return
    // would then commit the x, which the check of the cell's text would reveal.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(grid, "x");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr); // no cell editor ever opened
    EXPECT_EQ(grid->Cells(1, 1), "AMD");

    const QRect headingRow = grid->horizontalHeader()->geometry();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    // Of 199 data rows only about a dozen fit, so at the end of the scroll range the top one is
    // well past 100.
    EXPECT_GT(grid->rowAt(0), 100);
    EXPECT_EQ(grid->horizontalHeader()->geometry(), headingRow);
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
}

TEST_F(WindowTest, EachEditIsNamedByTheLabelThatFacesIt) {
    // A screen reader speaks an edit by the name of the label that labels it, so the two price
    // edits differ in their labels' names too.
    const struct {
        TEdit* edit;
        TLabel* label;
        // The spoken name, which may differ from the caption: Label5 shows only цена, like Label4.
        const char* name;
    } edits[] = {
        {Form1->Edit1, Form1->Label1, "фирма"},           {Form1->Edit2, Form1->Label2, "марка"},
        {Form1->Edit3, Form1->Label3, "частота"},         {Form1->Edit4, Form1->Label4, "цена"},
        {Form1->Edit5, Form1->Label5, "цена для поиска"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        // The buddy link is what lets Qt derive the edit's name and its label relation, both
        // checked below.
        EXPECT_EQ(e.label->buddy(), e.edit);
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(e.edit);
        EXPECT_EQ(edit->text(QAccessible::Name), QString::fromUtf8(e.name));
        const auto labelledBy = edit->relations(QAccessible::Label);
        // Exactly one label may claim the edit; the assertion also keeps front() off an empty
        // list.
        ASSERT_EQ(labelledBy.size(), 1);
        EXPECT_EQ(labelledBy.front().first->object(), e.label);
        EXPECT_EQ(labelledBy.front().first->text(QAccessible::Name), QString::fromUtf8(e.name));
    }
}

TEST_F(WindowTest, TheGridIsNamedAndReadInRussianAndAnEmptyRowIsOneWord) {
    TStringGrid* grid = Form1->StringGrid1;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(grid);
    EXPECT_EQ(accessible->text(QAccessible::Name), "стек мониторов");
    QAccessibleTableInterface* table = accessible->tableInterface();
    // Each pair is the Latin heading shown in the grid and the Cyrillic word spoken for it.
    const char* const headings[][2] = {
        {"firma", "фирма"}, {"marka", "марка"}, {"chastota", "частота"}, {"zena", "цена"}};
    for (int col = 0; col < dataColumns; ++col) {
        EXPECT_EQ(grid->Cells(col + 1, 0), headings[col][0]); // shown as ever
        // The table's first children are the corner, then the column headers.
        QAccessibleInterface* header = accessible->child(col + 1);
        // Confirms that the offset past the corner landed on a column header before its name is
        // compared.
        ASSERT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(header->text(QAccessible::Name), QString::fromUtf8(headings[col][1]));
    }

    // The blank word is longer than a record's text field holds, so no record reads like it.
    const QString blank = grid->BlankCellName();
    EXPECT_GE(blank.size(), static_cast<qsizetype>(recordFieldSize));
    // The maker is the very word for empty and the model is missing, so a typed word and a blank
    // cell stand side by side in one row.
    Add("пусто", "", "3000", "200");
    EXPECT_EQ(Row(1), (std::vector<std::string>{"пусто", "", "3000", "200"}));
    // Adding leaves a spare blank row below the record. A blank cell in a filled row is spoken as
    // blank, while a wholly blank row says so once, in its first cell, and is silent in the
    // others.
    const QString rows[][4] = {{"пусто", blank, "3000", "200"}, {blank, "", "", ""}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(table->cellAt(row, col)->text(QAccessible::Name), rows[row][col])
                << "row " << row + 1 << ", column " << col + 1;
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), ""); // shown blank, as before
}

} // namespace
