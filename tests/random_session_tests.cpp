/*
 * Drives the real window through a long random session and checks it against a simple model after
 * every step. NextAction draws a typing or a click with the help of Draw, looking at the model so
 * that search keys often match a held price. Perform carries the action out on Form1 first and
 * then applies it to Model, which works out the result with the helpers from oracles.h.
 * WindowMatches then compares the grid, labels, edits, newly shown messages and the global stack
 * st with the model. The number of messages must be taken before each step, since a step is judged
 * by what it adds.
 */
#include "oracles.h"
#include "window_fixture.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace {

// A minimum, not a limit: the session loop runs past it while the model holds fewer than two
// records.
constexpr int sessionSteps = 5000;

// One successful Add as the model keeps it. The names are the stored form given by
// ExpectedFieldOf, not the typed text, so they compare directly with the grid cells and with the
// decoded fields of a node.
struct Record {
    std::string firma, marka;
    std::int32_t chastota, zena;
};

enum class Kind { Type, Add, Delete, Clear, Search, Exit };

// One step of a session. edit and text matter for Kind::Type alone; clicks leave them at 0 and
// empty.
struct Action {
    Kind kind;
    int edit = 0; // 0..4 for Edit1..Edit5
    std::string text;

    std::string Describe() const {
        switch (kind) {
        case Kind::Type:
            return "type \"" + text + "\" into Edit" + std::to_string(edit + 1);
        case Kind::Add:
            return "click Add";
        case Kind::Delete:
            return "click Delete";
        case Kind::Clear:
            return "click Clear";
        case Kind::Search:
            return "click Search";
        case Kind::Exit:
            return "click Exit";
        }
        return "";
    }
};

// What the window should show and what st should hold.
struct Model {
    // Row 0 is the header and row 1 starts blank. These starting values are themselves checked
    // against the fresh window before the first step.
    std::vector<Cells> grid{{"firma", "marka", "chastota", "zena"}, {"", "", "", ""}};
    std::vector<Record> records; // the top is last
    std::array<std::string, 5> edits{"AMD", "Athlon", "3000", "200", "700"};
    std::string label6, label7 = "результат", label8 = "поиска";
    std::optional<std::string> error; // shown by the last step
    // Once set, clicks change nothing in the model, while typing still changes the edits.
    bool exited = false;

    // Keeps at least the header row, however often Delete is clicked. Added rows are blank and go
    // at the bottom; the rows that stay keep their text until Relist.
    void Resize(int rows) { grid.resize(std::max(rows, 1), Cells(dataColumns)); }

    // Blanks all rows below the header before filling them, so a row whose record is gone does not
    // keep old text. Label6 changes here alone, so a refused Add leaves it as it was.
    void Relist() {
        for (std::size_t r = 1; r < grid.size(); ++r)
            grid[r] = Cells(dataColumns);
        // The top record goes to row 1, so with records A then B, B is in row 1 and A in row 2.
        // Add, Delete and Clear keep at least one more row than there are records, so each record
        // has a row; the second bound guards the index if that ever changes.
        for (std::size_t i = 0; i < records.size() && i + 1 < grid.size(); ++i) {
            const Record& rec = records[records.size() - 1 - i];
            grid[i + 1] = {rec.firma, rec.marka, std::to_string(rec.chastota),
                           std::to_string(rec.zena)};
        }
        label6 = records.empty() ? "stek pust" : " ";
    }

    void Apply(const Action& a) {
        // Cleared before the exited check as well, so a click after Exit is expected to show no
        // message.
        error.reset();
        if (a.kind == Kind::Type) {
            edits[a.edit] = a.text;
            return;
        }
        if (exited)
            return;
        switch (a.kind) {
        case Kind::Add: {
            // The row is added before the fields are checked, so a refused Add still leaves the
            // grid one row longer, with nothing relisted. From 2 rows, a refused Add followed by a
            // good one gives 4 rows and one record.
            Resize(static_cast<int>(grid.size()) + 1);
            // The steps of Add in their order: the first that fails is the one reported.
            const ExpectedField firma = ExpectedFieldOf(edits[0]);
            const ExpectedField marka = ExpectedFieldOf(edits[1]);
            const auto chastota = ExpectedInt(edits[2]);
            const auto zena = ExpectedInt(edits[3]);
            if (firma.refused || marka.refused) {
                error = firma.refused ? firma.message : marka.message;
                return;
            }
            if (!chastota || !zena) {
                // A bad chastota is reported ahead of a bad zena: index 3 is chosen only when
                // chastota converted. With "abc" and "1.5" the message names "abc".
                error = NotAnIntegerMessage(edits[chastota ? 3 : 2]);
                return;
            }
            records.push_back({firma.stored, marka.stored, *chastota, *zena});
            Relist();
            return;
        }
        case Kind::Delete:
            // On an empty stack the click still takes a row away and relists; only the pop is
            // skipped.
            if (!records.empty())
                records.pop_back();
            Resize(static_cast<int>(grid.size()) - 1);
            Relist();
            return;
        case Kind::Clear:
            records.clear();
            Resize(2);
            Relist();
            return;
        case Kind::Search: {
            const auto key = ExpectedInt(edits[4]);
            if (!key) {
                error = NotAnIntegerMessage(edits[4]);
                return;
            }
            // Set after the key has converted, so a bad key leaves both labels showing the
            // previous result.
            label7 = "net takogo";
            label8 = "monitora";
            // Searches from the top down and stops at the first match, so of several records with
            // the same price the latest added wins. A match of Athlon with chastota 3000 gives
            // "Athlon3000''".
            for (auto it = records.rbegin(); it != records.rend(); ++it)
                if (it->zena == *key) {
                    label7 = it->firma;
                    label8 = it->marka + std::to_string(it->chastota) + "''";
                    break;
                }
            return;
        }
        case Kind::Exit:
            // The grid and labels are left alone: after Exit they are expected to keep their last
            // contents although the stack is empty.
            records.clear();
            exited = true;
            return;
        case Kind::Type:
            return;
        }
    }
};

::testing::AssertionResult Differs(const std::string& what, const std::string& actual,
                                   const std::string& expected) {
    return ::testing::AssertionFailure()
           << what << " is \"" << actual << "\", expected \"" << expected << "\"";
}

// Compares the window, st and the messages shown since `before` with the model.
::testing::AssertionResult WindowMatches(const Model& m, const std::vector<AnsiString>& shown,
                                         std::size_t before) {
    TStringGrid* grid = Form1->StringGrid1;
    if (grid->RowCount() != static_cast<int>(m.grid.size()))
        return ::testing::AssertionFailure()
               << "row count is " << grid->RowCount() << ", expected " << m.grid.size();
    // The row counts are known to be equal here, so indexing m.grid by r is in range. The widget's
    // column 0 has no counterpart in the model and is not compared, hence c - 1.
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 1; c <= dataColumns; ++c)
            if (grid->Cells(c, r) != m.grid[r][c - 1])
                return Differs("cell (" + std::to_string(c) + ", " + std::to_string(r) + ")",
                               grid->Cells(c, r), m.grid[r][c - 1]);

    const std::pair<TLabel*, const std::string*> labels[] = {
        {Form1->Label6, &m.label6}, {Form1->Label7, &m.label7}, {Form1->Label8, &m.label8}};
    for (const auto& [label, expected] : labels)
        if (label->GetText() != *expected)
            return Differs(label->objectName().toStdString(), label->GetText(), *expected);

    const TEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
    for (int e = 0; e < 5; ++e)
        if (edits[e]->GetText() != m.edits[e])
            return Differs("Edit" + std::to_string(e + 1), edits[e]->GetText(), m.edits[e]);

    // Counting the new messages catches one shown twice or one that was not expected, which
    // comparing the last text alone would miss.
    const std::size_t fresh = shown.size() - before;
    if (fresh != (m.error ? 1u : 0u))
        return ::testing::AssertionFailure()
               << fresh << " messages shown, expected " << (m.error ? "one: " + *m.error : "none")
               << (fresh ? "; the last: " + shown.back() : "");
    if (m.error && shown.back() != *m.error)
        return Differs("the message", shown.back(), *m.error);

    const std::vector<const node*> nodes = NodesOf(st);
    if (nodes.size() != m.records.size())
        return ::testing::AssertionFailure()
               << "st holds " << nodes.size() << " records, expected " << m.records.size();
    // Nodes run from the top down and the model's records from the bottom up, so the index is
    // reversed. The size check above keeps the subtraction from wrapping.
    for (std::size_t depth = 0; depth < nodes.size(); ++depth) {
        const node& n = *nodes[depth];
        const Record& rec = m.records[m.records.size() - 1 - depth];
        const std::string firma = DecodedField(n.firma);
        const std::string marka = DecodedField(n.marka);
        if (firma != rec.firma || marka != rec.marka || n.chastota != rec.chastota ||
            n.zena != rec.zena)
            return ::testing::AssertionFailure()
                   << "st record " << depth << " from the top is {" << firma << ", " << marka
                   << ", " << n.chastota << ", " << n.zena << "}, expected {" << rec.firma << ", "
                   << rec.marka << ", " << rec.chastota << ", " << rec.zena << "}";
    }
    return ::testing::AssertionSuccess();
}

// Draws from mt19937 alone, so a seed gives the same session with every standard library.
class Draw {
public:
    explicit Draw(unsigned seed) : gen_(seed) {}

    // n must not be 0, as it is the divisor; Key checks that there are records before drawing one.
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(gen_() % n); }
    bool Chance(std::uint32_t percent) { return Below(100) < percent; }
    // Reinterprets the 32 drawn bits, so about half of the values are negative.
    std::int32_t AnyInt() { return static_cast<std::int32_t>(gen_()); }
    template <class T, std::size_t N> const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

    // Six draws in ten give a plain number from 0 to 4999; the rest are split evenly between the
    // four special cases. The text carries no verdict: Model::Apply asks ExpectedInt whether it
    // converts.
    std::string Number() {
        static const char* const edge[] = {
            "2147483647", "-2147483648", "2147483648", "-2147483649", "+5",
            "-0",         "+0",          "007",        "-00042",      "00000000002147483647",
            "4294967296", "99999999999"};
        static const char* const bad[] = {"abc",  " 1", "1 ",  "0x10", "1e3", "",    "-", "+",
                                          "１２", "٣٤", "1.5", "--1",  "+-1", "12a", "٠"};
        switch (Below(10)) {
        case 0:
            return Pick(bad);
        case 1:
            return Pick(edge);
        case 2:
            return "-" + std::to_string(1 + Below(100000));
        case 3:
            return std::to_string(AnyInt());
        default:
            return std::to_string(Below(5000));
        }
    }

    // Few distinct prices, so records share them and searches hit.
    std::string Price() {
        static const char* const pool[] = {"100", "150", "200", "-7", "0", "2147483647"};
        return Chance(60) ? std::string(Pick(pool)) : Number();
    }

    std::string Key(const Model& m) {
        // A little over half of the keys copy a price held in the stack, so that searches often
        // succeed and reach records below the top.
        if (!m.records.empty() && Chance(55)) {
            const std::int32_t zena = m.records[Below(m.records.size())].zena;
            // Writes the same price another way, such as "+200" or "00200" for 200. Negative
            // prices are left out, because a prefix before the sign would give text like "+-7",
            // which is not a number.
            if (zena >= 0 && Chance(15))
                return (Chance(50) ? "+" : "00") + std::to_string(zena);
            return std::to_string(zena);
        }
        return Chance(50) ? Price() : Number();
    }

    std::string Name() {
        static const char* const cyrillic[] = {"А", "Б", "Ж", "З", "И", "Л", "М", "Н", "П", "С",
                                               "Ф", "я", "ё", "Ё", "ш", "щ", "ю", "Ї", "є", "ґ",
                                               "ў", "ђ", "ј", "№", "«", "»", "€", "—"};
        // Characters the code page lacks, and letters written as a base and a combining mark.
        static const char* const refused[] = {"ü", "é", "中", "😀", "ש", "\u202E", "\u0301"};
        static const char* const decomposed[] = {"и\u0306", "е\u0308", "И\u0306", "Е\u0308"};
        const auto ascii = [this](std::uint32_t n) {
            static const char letters[] =
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
            std::string s;
            // The - 1 leaves out the terminating null of the literal, which sizeof counts.
            for (std::uint32_t i = 0; i < n; ++i)
                s += letters[Below(sizeof letters - 1)];
            return s;
        };
        std::string s;
        switch (Below(6)) {
        case 0:
            return "";
        case 1:
            return ascii(1 + Below(8));
        case 2:
            // From 9 to 20 characters, so names of exactly the stored length and longer ones that
            // must be cut both occur; the case above stays below 9.
            return ascii(9 + Below(12));
        case 3:
            for (std::uint32_t n = 1 + Below(12); n > 0; --n)
                s += Pick(cyrillic);
            return s;
        case 4: // refused when it lands within the first 9 characters, at the 6th to the 10th
            return ascii(5 + Below(5)) + Pick(refused) + ascii(Below(3));
        default: // a decomposed letter near the 9th character, where counting it twice would show
            for (std::uint32_t n = 6 + Below(4); n > 0; --n)
                s += Pick(cyrillic);
            return s + Pick(decomposed) + (Chance(50) ? Pick(cyrillic) : "");
        }
    }

private:
    std::mt19937 gen_;
};

// Phases: building the stack up, tearing it down, and a mix with an occasional Clear.
Action NextAction(Draw& d, const Model& m, int phase) {
    // Each row must add up to 100, and its columns must stay in the order of kinds below.
    static constexpr std::uint32_t weights[3][4] = {
        // Add, Delete, Clear, Search (percent of the clicks)
        {60, 15, 0, 25},
        {10, 70, 0, 20},
        {40, 30, 8, 22},
    };
    // Just under half of the steps type, spread evenly over the five edits; the others click. Exit
    // is not drawn here, since the test performs it itself at the end.
    if (d.Chance(45)) {
        const int edit = static_cast<int>(d.Below(5));
        switch (edit) {
        case 0:
        case 1:
            return {Kind::Type, edit, d.Name()};
        case 2:
            return {Kind::Type, edit, d.Chance(85) ? d.Number() : d.Price()};
        case 3:
            return {Kind::Type, edit, d.Price()};
        default:
            return {Kind::Type, edit, d.Key(m)};
        }
    }
    // Walks the weights, taking each off the roll until it falls inside one. In phase 2 a roll of
    // 75 becomes 35 after Add and 5 after Delete, which is below 8 and so picks Clear.
    std::uint32_t roll = d.Below(100);
    const Kind kinds[] = {Kind::Add, Kind::Delete, Kind::Clear, Kind::Search};
    for (int k = 0; k < 4; ++k) {
        if (roll < weights[phase][k])
            return {kinds[k], 0, {}};
        roll -= weights[phase][k];
    }
    // Reached only if a row of weights added up to less than 100.
    return {Kind::Search, 0, {}};
}

// The button numbers do not follow the order of Kind: Search is Button3 and Clear is Button4. The
// default stands for Exit; Perform handles Type before it gets here.
TButton* ButtonFor(Kind kind) {
    switch (kind) {
    case Kind::Add:
        return Form1->Button1;
    case Kind::Delete:
        return Form1->Button2;
    case Kind::Search:
        return Form1->Button3;
    case Kind::Clear:
        return Form1->Button4;
    default:
        return Form1->Button5;
    }
}

class RandomSession : public WindowTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void Perform(const Action& a) {
        if (a.kind == Kind::Type) {
            TEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
            Type(edits[a.edit], a.text);
        } else {
            Click(ButtonFor(a.kind));
            QCoreApplication::processEvents(); // lets the grid's queued updates reach the view
        }
        // Applied after the window has acted, so the next NextAction draws from the state that
        // this step left.
        model.Apply(a);
    }

    // GoogleTest makes a new fixture object for each seed, so each session starts from the default
    // model.
    Model model;
};

TEST_P(RandomSession, WindowFollowsTheModelAfterEveryStep) {
    const unsigned seed = GetParam();
    Draw draw(seed);
    ASSERT_TRUE(WindowMatches(model, shown, 0)) << "seed " << seed << ", at the start";

    // Runs on until the stack holds records, so clicks after Exit would show if they acted.
    int phase = 0;
    for (int step = 1; step <= sessionSteps || model.records.size() < 2; ++step) {
        // Draws a new phase at steps 1, 101, 201 and so on, so the stack has time to grow or drain
        // before the mix changes. The same phase may come up twice running.
        if (step % 100 == 1)
            phase = static_cast<int>(draw.Below(3));
        const Action a = NextAction(draw, model, phase);
        const std::size_t before = shown.size();
        Perform(a);
        // Stops at the first mismatch, because later steps would build on a state that already
        // differs. The seed, step and action in the message locate it.
        ASSERT_TRUE(WindowMatches(model, shown, before))
            << "seed " << seed << ", step " << step << ": " << a.Describe();
    }

    const std::size_t before = shown.size();
    Perform({Kind::Exit, 0, {}});
    ASSERT_TRUE(WindowMatches(model, shown, before)) << "seed " << seed << ", final Exit";
    EXPECT_FALSE(Form1->isVisible());

    // The window is hidden, so these clicks are programmatic; none may change anything.
    for (Kind kind : {Kind::Add, Kind::Delete, Kind::Clear, Kind::Search, Kind::Exit}) {
        // The model ignores these clicks, so the check fails if one of them shows a message, adds
        // a record or changes a row or label.
        const std::size_t at = shown.size();
        ButtonFor(kind)->click();
        model.Apply({kind, 0, {}});
        ASSERT_TRUE(WindowMatches(model, shown, at))
            << "seed " << seed << ", " << Action{kind, 0, {}}.Describe() << " after Exit";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Values(1u, 2u, 3u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

} // namespace
