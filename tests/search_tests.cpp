/*
 * Drives the window's search through its own controls: records go in with Add, a price is typed
 * into Edit5, Button3 is clicked, and the outcome is read from Label7 and Label8. A hit puts firma
 * in the first label and marka, chastota and two quote marks in the second; a miss puts a fixed
 * two-part text there. Messages collect in shown, so a test can tell a miss from a refused key.
 * The last test covers how a result too wide for the window is still readable in full.
 */
#include "window_fixture.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace {

struct Record {
    const char* firma;
    const char* marka;
    const char* chastota;
    const char* zena;
};

struct SearchCase {
    const char* name;
    std::vector<Record> added; // in this order; the last is on top
    const char* key;
    const char* label7;
    const char* label8;
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class Search : public WindowTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Search, ShowsTheNearestMatchFromTheTopOrTheNotFoundTexts) {
    const SearchCase& c = GetParam();
    for (const Record& r : c.added)
        Add(r.firma, r.marka, r.chastota, r.zena);
    // Taken after the records went in and before the search, so any difference found below is the
    // search's doing.
    const auto rows = DataRows();
    const std::string status = Form1->Label6->GetText();

    Type(Form1->Edit5, c.key);
    Click(Form1->Button3);
    EXPECT_EQ(Form1->Label7->GetText(), c.label7);
    EXPECT_EQ(Form1->Label8->GetText(), c.label8);
    EXPECT_TRUE(shown.empty());
    // A search never touches the grid or the status line.
    EXPECT_EQ(DataRows(), rows);
    EXPECT_EQ(Form1->Label6->GetText(), status);
}

// With equal prices the record added last wins: New lies above Old, so key 200 gives "B" + "2" +
// "''". The stack's find returns the bottom record on a miss too, so default_key_misses and
// bottom_alone together pin that a bottom record is shown only when its price matches. Key "+5"
// reads as 5, and the empty firma it finds is still a hit, not the not-found text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(
        SearchCase{
            "default_record", {{"AMD", "Athlon", "3000", "200"}}, "200", "AMD", "Athlon3000''"},
        SearchCase{"default_key_misses",
                   {{"AMD", "Athlon", "3000", "200"}},
                   "700",
                   "net takogo",
                   "monitora"},
        SearchCase{"empty_stack", {}, "0", "net takogo", "monitora"},
        SearchCase{"later_of_equal_prices",
                   {{"Old", "A", "1", "200"}, {"New", "B", "2", "200"}},
                   "200",
                   "New",
                   "B2''"},
        SearchCase{"bottom_alone",
                   {{"Bottom", "b", "-5", "-1"}, {"Mid", "m", "0", "2"}, {"Top", "t", "0", "3"}},
                   "-1",
                   "Bottom",
                   "b-5''"},
        SearchCase{"empty_texts_found", {{"", "", "0", "5"}}, "+5", "", "0''"},
        SearchCase{"cyrillic", {{"Вега", "Эра", "85", "150"}}, "150", "Вега", "Эра85''"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, EachSearchReplacesBothLabels) {
    Add("AMD", "Athlon", "3000", "200");
    Type(Form1->Edit5, "1");
    Click(Form1->Button3);
    EXPECT_EQ(Form1->Label7->GetText(), "net takogo");
    Type(Form1->Edit5, "200");
    Click(Form1->Button3);
    EXPECT_EQ(Form1->Label7->GetText(), "AMD");
    EXPECT_EQ(Form1->Label8->GetText(), "Athlon3000''");
    Type(Form1->Edit5, "201");
    Click(Form1->Button3);
    EXPECT_EQ(Form1->Label7->GetText(), "net takogo");
    EXPECT_EQ(Form1->Label8->GetText(), "monitora");
}

// Each key fails differently: no digits at all, letters O in place of zeros, and a number above
// 2147483647. Each leaves the earlier hit on show and adds one message.
TEST_F(WindowTest, BadSearchKeyIsShownAndTheLabelsStay) {
    Add("AMD", "Athlon", "3000", "200");
    Type(Form1->Edit5, "200");
    Click(Form1->Button3);
    const int rows = Form1->StringGrid1->RowCount();
    for (const char* bad : {"", "2OO", "99999999999"}) {
        Type(Form1->Edit5, bad);
        Click(Form1->Button3);
        EXPECT_EQ(Form1->Label7->GetText(), "AMD") << bad;
        EXPECT_EQ(Form1->Label8->GetText(), "Athlon3000''") << bad;
    }
    // Stops the test here if a message is absent, since the next line indexes the second one, from
    // "2OO".
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "'2OO' is not a valid integer value");
    EXPECT_EQ(Form1->StringGrid1->RowCount(), rows);
    EXPECT_EQ(Form1->Label6->GetText(), " ");
}

// A result cut at the window's edge carries its whole text as its tooltip, shown over the label,
// and as its accessible name; a result that fits has no tooltip.
TEST_F(WindowTest, ClippedResultLabelCarriesItsWholeText) {
    // Nine characters and a ten-digit number make the second label wide, and the leading <b> would
    // vanish if the text were taken for markup.
    Add("ШШШШШШШШШ", "<b>ШШШШШШ", "2147483647", "1");
    Add("AMD", "Athlon", "3000", "200");
    const auto showTipOver = [](TLabel* label) {
        // The mouse's events go past the label to the form, which is asked for the tooltip.
        const QPoint over = label->geometry().topLeft() + QPoint(4, 4);
        QHelpEvent help(QEvent::ToolTip, over, Form1->mapToGlobal(over));
        QApplication::sendEvent(Form1, &help);
    };
    Type(Form1->Edit5, "1");
    Click(Form1->Button3);
    TLabel* cut = Form1->Label8;
    const QString whole = QString::fromUtf8("<b>ШШШШШШ2147483647''");
    // Without a label that really runs past the edge, the tooltip checks below would prove
    // nothing.
    ASSERT_GT(cut->geometry().right(), Form1->rect().right());
    EXPECT_EQ(cut->toolTip(), whole);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cut)->text(QAccessible::Name), whole);
    showTipOver(cut);
    EXPECT_TRUE(QToolTip::isVisible());
    // Reads the tip as HTML and turns it back into plain text: an unescaped <b> would be swallowed
    // as a tag and the comparison would fail.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), whole)
        << "shown as plain text";
    QToolTip::hideText();

    ASSERT_LE(Form1->Label7->geometry().right(), Form1->rect().right());
    EXPECT_EQ(Form1->Label7->toolTip(), "");
    Type(Form1->Edit5, "200");
    Click(Form1->Button3);
    EXPECT_EQ(cut->toolTip(), "");
    showTipOver(cut);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
