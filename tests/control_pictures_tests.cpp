#include "text/ControlPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString nul(QChar(0));

TEST(ControlPictures, EachControlCharacterHasItsOwnPicture) {
    const QString controls = QString(nul) + "\t\n\x1b\x1f\x7f";
    EXPECT_EQ(WithControlPictures("a" + controls + "b"),
              QString::fromUtf8("a\u2400\u2409\u240a\u241b\u241f\u2421b"));
    // Printable text, and the pictures themselves, stay as they are.
    const QString plain = QString::fromUtf8("AMD \u00e9 \u2400 \xF0\x9F\x96\xA5 ~");
    EXPECT_EQ(WithControlPictures(plain), plain);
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

TEST_P(PicturedEdits, CarryTheChangeIntoTheText) {
    const Edits& e = GetParam();
    PicturedText text;
    text.Set(e.start);
    EXPECT_EQ(text.Shown(), WithControlPictures(e.start));
    for (const QString& shown : e.shown) {
        SCOPED_TRACE(shown.toStdString());
        const bool mustShow = text.TakeShown(shown);
        EXPECT_EQ(mustShow, text.Shown() != shown);
        EXPECT_EQ(text.Shown(), WithControlPictures(text.Text()));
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
        // The NUL deleted, then the deletion undone: the picture stands for the NUL again.
        Edits{"undo_delete",
              "a" + nul + "b",
              {"ab", "a" + pic + "b"},
              "a" + nul + "b",
              "a" + pic + "b"},
        // Replacing a selection in the middle that holds the NUL, with the same letters around.
        Edits{"replace_middle", "aa" + nul + "aa", {"aaxaa"}, "aaxaa", "aaxaa"},
        Edits{"clear", nul + nul, {""}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
