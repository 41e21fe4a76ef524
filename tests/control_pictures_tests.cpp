#include "text/ControlPictures.h"
#include "text/EditHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString nul(QChar(0));

TEST(ControlPictures, EachControlCharacterHasItsOwnPicture) {
    const QString controls = QString(nul) + "\t\n\x1b\x1f\x7f";
    EXPECT_EQ(WithControlPictures("a" + controls + "b"),
              QString::fromUtf8("a\u2400\u2409\u240a\u241b\u241f\u2421b"));
    EXPECT_EQ(WithVisibleControls("a" + controls + "b"), WithControlPictures("a" + controls + "b"));
    // Printable text, and the pictures themselves, stay as they are.
    const QString plain = QString::fromUtf8("AMD \u00e9 \u2400 \xF0\x9F\x96\xA5 ~ \u00a0");
    EXPECT_EQ(WithControlPictures(plain), plain);
    EXPECT_EQ(WithVisibleControls(plain), plain);
}

// C1 controls, direction marks, embeddings, overrides, isolates and line separators: one
// replacement character each in an edit, their code elsewhere.
TEST(ControlPictures, ReorderingAndInvisibleCharactersAreShownByCode) {
    const struct {
        char16_t character;
        const char* code;
    } cases[] = {{0x80, "<U+0080>"},   {0x85, "<U+0085>"},   {0x98, "<U+0098>"},
                 {0x9f, "<U+009F>"},   {0x061c, "<U+061C>"}, {0x200e, "<U+200E>"},
                 {0x200f, "<U+200F>"}, {0x2028, "<U+2028>"}, {0x2029, "<U+2029>"},
                 {0x202a, "<U+202A>"}, {0x202e, "<U+202E>"}, {0x2066, "<U+2066>"},
                 {0x2069, "<U+2069>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString text = "12" + QString(QChar(c.character)) + "34";
        EXPECT_EQ(WithControlPictures(text), QString::fromUtf8("12\uFFFD34"));
        EXPECT_EQ(WithVisibleControls(text), "12" + QString::fromLatin1(c.code) + "34");
    }
    // Their neighbours in the code table stay.
    for (const char16_t kept : {0x7e, 0xa0, 0x061b, 0x200d, 0x2027, 0x202f, 0x2065, 0x206a}) {
        const QString text(QChar{kept});
        EXPECT_EQ(WithControlPictures(text), text) << int(kept);
        EXPECT_EQ(WithVisibleControls(text), text) << int(kept);
    }
}

// A run of edits, each the text the edit shows after it, and the text meant after the last.
struct Edits {
    const char* name;
    QString start;
    std::vector<QString> shown;
    QString text;
    QString finallyShown;
    friend void PrintTo(const Edits& e, std::ostream* os) { *os << e.name; }
};

class PicturedEdits : public ::testing::TestWithParam<Edits> {};

// Each change is returned as it was made to the text, so undoing it brings the text back.
TEST_P(PicturedEdits, CarryTheChangeIntoTheText) {
    const Edits& e = GetParam();
    PicturedText text;
    text.Set(e.start);
    EXPECT_EQ(text.Shown(), WithControlPictures(e.start));
    for (const QString& shown : e.shown) {
        SCOPED_TRACE(shown.toStdString());
        const QString before = text.Text();
        const TextChange change = text.TakeShown(shown);
        EXPECT_EQ(text.Shown(), WithControlPictures(text.Text()));
        PicturedText undone;
        undone.Set(text.Text());
        undone.Replace(change.position, change.inserted.size(), change.removed);
        EXPECT_EQ(undone.Text(), before);
    }
    EXPECT_EQ(text.Text(), e.text);
    EXPECT_EQ(text.Shown(), e.finallyShown);
}

const QString pic = QString::fromUtf8("\u2400");

INSTANTIATE_TEST_SUITE_P(
    Runs, PicturedEdits,
    ::testing::Values(
        // A paste brings a NUL in; the edit holds it raw until it shows the picture.
        Edits{"paste_nul", "12", {"1" + nul + "x2"}, "1" + nul + "x2", "1" + pic + "x2"},
        // Typing beside a pictured NUL keeps the NUL.
        Edits{"type_beside", "1" + nul, {"1" + pic + "5"}, "1" + nul + "5", "1" + pic + "5"},
        // A picture typed or pasted is a character of its own.
        Edits{"typed_picture", "12", {"1" + pic + "2"}, "1" + pic + "2", "1" + pic + "2"},
        // Replacing a selection in the middle that holds the NUL, with the same letters around.
        Edits{"replace_middle", "aa" + nul + "aa", {"aaxaa"}, "aaxaa", "aaxaa"},
        Edits{"direction_control",
              "1",
              {QString::fromUtf8("1\u202E2"), QString::fromUtf8("1\uFFFD23")},
              QString::fromUtf8("1\u202E23"),
              QString::fromUtf8("1\uFFFD23")},
        Edits{"clear", nul + nul, {""}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TextChange Typed(qsizetype position, const QString& text) {
    return {position, {}, text};
}

TEST(EditHistory, UndoesAndRedoesInOrderAndForgetsRedoOnANewChange) {
    EditHistory history;
    history.Record(Typed(0, "a"));
    history.Record(Typed(1, "b"));
    EXPECT_EQ(history.Undo()->inserted, "b");
    EXPECT_EQ(history.Undo()->inserted, "a");
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(history.Redo()->inserted, "a");
    history.Record(Typed(1, "c"));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Undo()->inserted, "c");
    EXPECT_EQ(history.Undo()->inserted, "a");
    EXPECT_FALSE(history.CanUndo());
}

// The oldest steps go first; a step larger than the budget leaves none, as the steps before it
// no longer fit the text.
TEST(EditHistory, KeepsItsStepsWithinTheBudget) {
    EditHistory history;
    const QString tenth(EditHistory::budgetBytes / 20, 'x'); // a tenth of the budget in UTF-16
    for (int i = 0; i < 25; ++i) {
        history.Record(Typed(0, tenth));
        EXPECT_LE(history.Bytes(), EditHistory::budgetBytes);
    }
    int kept = 0;
    while (history.Undo())
        ++kept;
    EXPECT_EQ(kept, 9);
    history.Record(Typed(0, "a"));
    history.Record(Typed(0, QString(EditHistory::budgetBytes / 2 + 1, 'y')));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Bytes(), 0u);
}

} // namespace
