/*
 * Checks the main window as it starts, its layout, its fonts and grid settings, and how closing it
 * ends the program. The expected geometry, texts and tab positions stand in one table, which a
 * single test walks twice over: first control by control, then by pressing Tab from one to the
 * next. The closing test runs in a process of its own, because it lets the program reach its exit.
 */
#include "window_fixture.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <cstring>

namespace {

TEST_F(WindowTest, StartsWithHeadingsDefaultsAndAnEmptyStack) {
    EXPECT_EQ(Form1->windowTitle(), "Form1");
    // The heading row and one blank data row; an empty stack still keeps that blank row.
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    EXPECT_EQ(Form1->StringGrid1->ColCount(), 5);
    EXPECT_EQ(Row(0), (Cells{"firma", "marka", "chastota", "zena"}));
    EXPECT_EQ(Form1->StringGrid1->Cells(0, 0), "");
    EXPECT_EQ(Row(1), (Cells{"", "", "", ""}));
    EXPECT_EQ(Form1->Edit1->GetText(), "AMD");
    EXPECT_EQ(Form1->Edit2->GetText(), "Athlon");
    EXPECT_EQ(Form1->Edit3->GetText(), "3000");
    EXPECT_EQ(Form1->Edit4->GetText(), "200");
    EXPECT_EQ(Form1->Edit5->GetText(), "700");
    EXPECT_EQ(Form1->Label7->GetText(), "результат");
    EXPECT_EQ(Form1->Label8->GetText(), "поиска");
    EXPECT_EQ(Form1->Label6->GetText(), "");
    EXPECT_TRUE(st.empty());
    const monitor zero{};
    // Compares every byte, so the unused ends of the text fields must be zero too, not just the
    // strings in them.
    EXPECT_EQ(std::memcmp(&mon, &zero, sizeof mon), 0);
    EXPECT_EQ(Application->MainForm, Form1);
}

struct ControlLayout {
    const char* name;
    int left, top, width, height;
    const char* text; // caption or initial text; nullptr for the grid
    int tab;          // position in the tab order; -1 for labels
};

// Positions are relative to the form. The tab values must run from 0 to 10 without gaps or
// repeats, because the test uses them as indexes into a vector of 11 pointers and follows each
// one.
const ControlLayout layout[] = {
    {"Label1", 168, 368, 34, 13, "фирма", -1},     {"Label2", 168, 392, 32, 13, "марка", -1},
    {"Label3", 160, 416, 39, 13, "частота", -1},   {"Label4", 176, 440, 24, 13, "цена", -1},
    {"Label7", 368, 416, 51, 13, "результат", -1}, {"Label5", 352, 376, 24, 13, "цена", -1},
    {"Label6", 232, 232, 4, 20, "", -1},           {"Label8", 376, 440, 36, 13, "поиска", -1},
    {"StringGrid1", 8, 8, 441, 321, nullptr, 0},   {"Button1", 192, 336, 75, 25, "добавить", 1},
    {"Edit1", 208, 368, 60, 21, "AMD", 2},         {"Edit2", 208, 392, 60, 21, "Athlon", 3},
    {"Edit3", 208, 416, 60, 21, "3000", 4},        {"Edit4", 208, 440, 60, 21, "200", 5},
    {"Button2", 16, 336, 75, 25, "удалить", 6},    {"Button3", 368, 336, 75, 25, "поиск", 7},
    {"Edit5", 384, 376, 60, 21, "700", 8},         {"Button4", 16, 376, 97, 25, "очистить стек", 9},
    {"Button5", 16, 416, 75, 25, "выход", 10},
};

// Tries the three Qt base classes in turn, as qobject_cast gives null for a widget of another
// class. The grid matches none and would yield an empty string, but its null text keeps it from
// being asked.
QString TextOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return {};
}

TEST_F(WindowTest, ControlsStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(Form1->pos(), QPoint(119, 73));
    EXPECT_EQ(Form1->size(), QSize(465, 496));

    std::vector<QWidget*> tab_order(11);
    for (const ControlLayout& c : layout) {
        SCOPED_TRACE(c.name);
        auto* w = Form1->findChild<QWidget*>(c.name);
        // Stops the test here, since the checks below use the pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
        if (c.text) {
            EXPECT_EQ(TextOf(w), QString::fromUtf8(c.text));
        }
        if (c.tab >= 0) {
            EXPECT_NE(w->focusPolicy() & Qt::TabFocus, 0);
            tab_order[c.tab] = w;
        } else {
            // Labels take no focus at all, neither by Tab nor by a click.
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
        }
    }
    // Tab walks the controls in the layout's order, and wraps round.
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    // Starts on the grid. A Qt table view by default keeps Tab for moving between its cells, so
    // the first step also shows that this grid passes the key on.
    tab_order.front()->setFocus(Qt::OtherFocusReason);
    // Runs one step past the last control: at i = 11 the index 11 % 11 is 0, so Tab on Button5 has
    // to return to the grid.
    for (std::size_t i = 1; i <= tab_order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), tab_order[i % tab_order.size()])
            << "after " << tab_order[i - 1]->objectName().toStdString();
    }
}

TEST_F(WindowTest, FontsGridAndIconFollowTheLayout) {
    // QFontInfo describes the font actually in use, not merely the one requested.
    EXPECT_EQ(QFontInfo(Form1->font()).pixelSize(), 11);
    EXPECT_EQ(QFontInfo(Form1->Label6->font()).pixelSize(), 16);
    EXPECT_EQ(QFontInfo(Form1->Label1->font()).pixelSize(), 11);

    TStringGrid* grid = Form1->StringGrid1;
    // Together 418 of the grid's 441 pixels, so the columns fit without a horizontal scroll bar.
    const int widths[] = {80, 98, 80, 80, 80};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(grid->ColWidth(col), widths[col]) << col;
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The heading row and the fixed column are drawn by the header views.
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    // Section 0 of the model's header is column 1 of the grid, as the fixed column is not part of
    // the model.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "firma");

    const QList<QSize> sizes = Form1->windowIcon().availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.front(), QSize(32, 32));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    // A fresh process, like the program: Run until the window's own close control is used, then
    // the program ends and destroys st, whose records closing left alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process alone, and the parent judges it by its exit status. The
    // timer fires once Run is handling events, so the window closes from inside the loop. Both
    // added records must still be in st afterwards, unlike after Button5, which empties it.
    // std::exit then destroys the globals, so a crash while st is released would also fail the
    // test.
    EXPECT_EXIT(
        {
            Click(Form1->Button1);
            Click(Form1->Button1);
            QTimer::singleShot(0, Form1, [] { Form1->windowHandle()->close(); });
            Application->Run();
            const bool kept = NodesOf(st).size() == 2 && !Form1->isVisible() && shown.empty();
            std::exit(kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
