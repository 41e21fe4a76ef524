/*
 * Clicks the window's buttons and compares what the grid, the labels, the stack st and the
 * messages collected in shown say afterwards. Button1 adds a record, Button2 deletes the newest,
 * Button4 clears and Button5 exits. The grid starts with a heading row and one blank row, an add
 * brings one more row, and records are listed newest first, so row 1 shows the top of the stack. A
 * failing add still changes the grid and the shared record mon, which the parametrised cases pin
 * down.
 */
#include "heap_in_use.h"
#include "oracles.h"
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, AddWithTheDefaultsListsTheRecord) {
    Click(Form1->Button1);
    EXPECT_EQ(Row(1), (Cells{"AMD", "Athlon", "3000", "200"}));
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 3);
    EXPECT_EQ(Form1->Label6->GetText(), " ");
    EXPECT_EQ(Row(2), (Cells{"", "", "", ""}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(WindowTest, RecordsAreListedFromTheTopDown) {
    Add("a", "x", "-60", "100");
    Add("b", "y", "0", "200");
    Add("c", "z", "2147483647", "-2147483648");
    EXPECT_EQ(DataRows(), (Rows{{"c", "z", "2147483647", "-2147483648"},
                                {"b", "y", "0", "200"},
                                {"a", "x", "-60", "100"},
                                {"", "", "", ""}}));
    // Three adds to a grid of two rows make five: the heading, three records and the blank row.
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 5);
}

TEST_F(WindowTest, AddAddDeleteShowsTheFirstRecordOnly) {
    Add("first", "m1", "1", "10");
    Add("second", "m2", "2", "20");
    Click(Form1->Button2);
    EXPECT_EQ(DataRows(), (Rows{{"first", "m1", "1", "10"}, {"", "", "", ""}}));
    EXPECT_EQ(st.top()->zena, 10);
}

TEST_F(WindowTest, ClearBlanksTheGridAndDeleteOnEmptyStillDropsARow) {
    for (int i = 0; i < 3; ++i)
        Click(Form1->Button1);
    Click(Form1->Button4);
    EXPECT_TRUE(st.empty());
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    EXPECT_EQ(DataRows(), (Rows{{"", "", "", ""}}));
    EXPECT_EQ(Form1->Label6->GetText(), "stek pust");

    // With nothing to pop, the delete still takes a row, here the blank one, so the count goes
    // from 2 to 1.
    Click(Form1->Button2);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 1);
    EXPECT_EQ(Form1->Label6->GetText(), "stek pust");
    for (int i = 0; i < 3; ++i)
        Click(Form1->Button2); // the heading row stays
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 1);
    EXPECT_EQ(Row(0), (Cells{"firma", "marka", "chastota", "zena"}));

    // With the grid at its floor, an Add lists the record in the row it adds.
    Click(Form1->Button1);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    EXPECT_EQ(Row(1), (Cells{"AMD", "Athlon", "3000", "200"}));
}

// One failing add: the texts entered for the two numbers, the text the message must quote, and the
// numbers mon holds afterwards.
struct BadAdd {
    const char* name;
    const char* chastota;
    const char* zena;
    const char* rejected;
    // chastota is converted and stored before zena. After a good add of 3000 and 200, a bad
    // chastota leaves both as they were, while 60 with "x1" leaves 60 and 200.
    std::int32_t chastota_after;
    std::int32_t zena_after;
    friend void PrintTo(const BadAdd& c, std::ostream* os) { *os << c.name; }
};

class FailedAdd : public WindowTest, public ::testing::WithParamInterface<BadAdd> {};

TEST_P(FailedAdd, KeepsTheAddedRowAndPushesNothing) {
    const BadAdd& c = GetParam();
    Add("AMD", "Athlon", "3000", "200");
    const Rows before = DataRows();

    Add("Сони", "Vega", c.chastota, c.zena);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string("'") + c.rejected + "' is not a valid integer value");
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 4); // the row from step 1 stays
    // The good add left its record and one blank row; the failed one puts a second blank row
    // beneath them, making three data rows.
    Rows expected = before;
    expected.push_back({"", "", "", ""});
    EXPECT_EQ(DataRows(), expected); // not relisted: the new row is blank
    EXPECT_EQ(NodesOf(st).size(), 1u);
    // The texts are stored in mon before the numbers are converted, so they are already the new
    // ones although nothing was pushed.
    EXPECT_EQ(DecodedField(mon.firma), "Сони");
    EXPECT_EQ(DecodedField(mon.marka), "Vega");
    EXPECT_EQ(mon.chastota, c.chastota_after);
    EXPECT_EQ(mon.zena, c.zena_after);
    EXPECT_TRUE(Form1->isVisible());

    // The next good Add overwrites everything and every row is right again.
    Add("ok", "good", "75", "99");
    // Two records and two blank rows: the row from the failed add is not taken back, so the grid
    // stays one row longer than two good adds would make it.
    EXPECT_EQ(DataRows(), (Rows{{"ok", "good", "75", "99"},
                                {"AMD", "Athlon", "3000", "200"},
                                {"", "", "", ""},
                                {"", "", "", ""}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedAdd,
    ::testing::Values(BadAdd{"letters_in_frequency", "abc", "5", "abc", 3000, 200},
                      BadAdd{"empty_frequency", "", "5", "", 3000, 200},
                      BadAdd{"frequency_too_big", "2147483648", "5", "2147483648", 3000, 200},
                      BadAdd{"letters_in_price", "60", "x1", "x1", 60, 200},
                      BadAdd{"price_with_space", "60", " 7", " 7", 60, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, EmptyTextsArePushedAsEmptyFields) {
    Add("", "", "0", "0");
    EXPECT_EQ(Row(1), (Cells{"", "", "0", "0"}));
    // A record with empty texts is still a record, so the label must not say "stek pust".
    EXPECT_EQ(Form1->Label6->GetText(), " ");
    EXPECT_EQ(std::string(st.top()->firma), "");
}

TEST_F(WindowTest, RelistingKeepsTheStackInTheSameNodes) {
    Add("a", "x", "1", "100");
    Add("b", "y", "2", "200");
    Add("c", "z", "3", "300");
    // The nodes are compared by address, so a relisting that rebuilt the stack from new nodes
    // would be noticed even if the values matched.
    const std::vector<const node*> nodes = NodesOf(st);
    const Rows rows = DataRows();

    ShowStack(st);
    ShowStack(st);
    EXPECT_EQ(NodesOf(st), nodes);
    EXPECT_EQ(DataRows(), rows);
    for (std::int32_t price : {300, 200, 100})
        EXPECT_EQ(st.pop()->zena, price);
}

TEST_F(WindowTest, ShowStackOfAnEmptyStackBlanksEveryDataRow) {
    for (int i = 0; i < 3; ++i)
        Click(Form1->Button1);
    stack empty;
    ShowStack(empty);
    // Three adds made four data rows. Listing a stack without records blanks all four but removes
    // none, and st, which was not passed, keeps its three nodes.
    EXPECT_EQ(DataRows(), Rows(4, Cells{"", "", "", ""}));
    EXPECT_EQ(Form1->Label6->GetText(), "stek pust");
    EXPECT_EQ(NodesOf(st).size(), 3u);
    EXPECT_EQ(Row(0), (Cells{"firma", "marka", "chastota", "zena"}));
}

TEST_F(WindowTest, ExitReleasesTheStackOnceAndLaterClicksDoNothing) {
    constexpr int records = 100'000;
    // Pushed straight onto st, so the grid does not grow with the records.
    for (int i = 0; i < records; ++i)
        st.push(monitor{"f", "m", i, i});
    const std::size_t held = HeapInUse();

    Click(Form1->Button5);
    EXPECT_TRUE(st.empty());
    EXPECT_FALSE(Form1->isVisible());
    // Signed, so that a heap that grew gives a negative number and fails; an unsigned difference
    // would wrap to a huge one and pass.
    const auto freed = static_cast<long long>(held) - static_cast<long long>(HeapInUse());
    // Closing the window allocates a little of its own.
    EXPECT_GE(freed, static_cast<long long>(records * sizeof(node) * 99 / 100));

    // Clicks still handled before the window is gone touch nothing.
    const Rows rows = DataRows();
    const int row_count = Form1->StringGrid1->RowCount();
    // Button5 comes first, to try a second exit on a stack that is already released.
    for (TButton* button :
         {Form1->Button5, Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4})
        button->click();
    EXPECT_TRUE(st.empty());
    EXPECT_EQ(DataRows(), rows);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), row_count);
    EXPECT_EQ(Form1->Label7->GetText(), "результат");
    EXPECT_TRUE(shown.empty());
}

} // namespace
