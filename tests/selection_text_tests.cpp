/*
 * Checks the two steps of reading text from a selection: choosing which offered formats to ask
 * for, best first, and decoding the bytes that arrive according to their type.
 */
#include "text/SelectionText.h"

#include <gtest/gtest.h>

namespace {

// The order offered doesn't matter, and names such as TARGETS or image/png drop out. An empty
// offer yields the full list, while an offer without text yields nothing to ask for.
TEST(TextFormatsToAsk, PutsTheOfferedTextFormatsInOrderOfFaithfulness) {
    const struct {
        const char* name;
        std::vector<QByteArray> offered;
        std::vector<QByteArray> asked;
    } cases[] = {
        {"an old X client",
         {"TARGETS", "STRING", "TEXT", "COMPOUND_TEXT"},
         {"COMPOUND_TEXT", "STRING", "TEXT"}},
        {"a toolkit of today",
         {"TIMESTAMP", "text/plain", "STRING", "text/plain;charset=utf-8", "UTF8_STRING"},
         {"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "text/plain"}},
        {"no text", {"TARGETS", "image/png"}, {}},
        {"no formats named",
         {},
         {"UTF8_STRING", "text/plain;charset=utf-8", "COMPOUND_TEXT", "STRING", "TEXT",
          "text/plain"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFormatsToAsk(c.offered), c.asked) << c.name;
}

// Malformed UTF-8 is kept with U+FFFD in place of the bad byte, but an unsupported character set,
// empty data or a non-text type gives no value. The "a\xff" literal is split because the hex
// escape would otherwise take in the b.
TEST(SelectionText, ReadsEachTypeInItsOwnEncoding) {
    const struct {
        const char* type;
        QByteArray data;
        std::optional<QString> text;
    } cases[] = {
        {"UTF8_STRING", "\xd0\x9f\xd1\x80\xd0\xb8 75", QStringLiteral("При 75")},
        {"text/plain;charset=utf-8", "\xe2\x84\x96", QStringLiteral("№")},
        {"UTF8_STRING",
         "a\xff"
         "b",
         QStringLiteral("a\uFFFDb")},
        // Latin-1, where the same bytes as UTF-8 would be malformed.
        {"STRING", "M\xfcller \xe9", QStringLiteral("Müller é")},
        {"COMPOUND_TEXT", "\x1b-L\xbf\xe0\xd8", QStringLiteral("При")},
        {"COMPOUND_TEXT", "\x1b$(B\x30\x21", std::nullopt},
        {"UTF8_STRING", "", std::nullopt},
        {"image/png", "\x89PNG", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionText(c.type, c.data), c.text) << c.type << " " << c.data.toHex().data();
}

} // namespace
