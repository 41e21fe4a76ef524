/*
 * Checks FromCompoundText with a table of byte strings: each gives its decoded text, or no value
 * when part of it cannot be read.
 */
#include "text/CompoundText.h"

#include <gtest/gtest.h>

namespace {

TEST(FromCompoundText, ReadsTheSetsItDesignatesAndRefusesWhatItCannotRead) {
    const struct {
        const char* name;
        // Some literals are split because a hex escape takes all the hex digits that follow it:
        // "\x9b" joined to "2]" would be read as the single escape \x9b2.
        QByteArray data;
        // Refusal covers the whole input: "abc" before a cut-short escape gives no value, not
        // "abc". Empty input is no refusal and gives an empty text.
        std::optional<QString> text;
    } cases[] = {
        {"ascii", "Acer 75\t1\n", QStringLiteral("Acer 75\t1\n")},
        {"latin-1 right half at start", "M\xfcller", QStringLiteral("Müller")},
        // What Xlib makes of Cyrillic: ISO 8859-5 on the right half.
        {"cyrillic", "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2 \x1b-A\xe9", QStringLiteral("Привет é")},
        {"ascii designated again", "\x1b(BLG", QStringLiteral("LG")},
        {"utf-8 segment", "a\x1b%G\xe4\xb8\xad\xf0\x9f\x99\x82\x1b%@b",
         QStringLiteral("a中🙂b")},
        {"utf-8 to the end", "\x1b%G\xd0\xaf", QStringLiteral("Я")},
        {"direction marks",
         "\x9b"
         "2]abc\x9b]",
         QStringLiteral("abc")},
        {"empty", "", QString()},
        // A set this does not read, an escape cut short, a C1 control, bad UTF-8.
        {"japanese", "\x1b$(B\x30\x21", std::nullopt},
        {"cut short", "abc\x1b-", std::nullopt},
        {"unknown 96 set", "\x1b-Z\xa0", std::nullopt},
        {"c1 control",
         "a\x85"
         "b",
         std::nullopt},
        {"bad utf-8", "\x1b%G\xc3(\x1b%@", std::nullopt},
        {"unknown direction",
         "\x9b"
         "3]a",
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromCompoundText(c.data), c.text) << c.name;
}

} // namespace
