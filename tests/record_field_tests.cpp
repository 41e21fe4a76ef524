#include "oracles.h"
#include "text/Exception.h"
#include "text/RecordText.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Every byte a field can hold is shown as the code page's character, and that character is
// stored as the same byte again; 0x98, which the code page leaves unassigned, is never stored.
TEST(RecordField, EveryByteIsShownAsItsCharacterAndStoredBack) {
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char field[10] = {static_cast<char>(byte)};
        const std::string text(RecordFieldText{field});
        EXPECT_EQ(text, DecodedField(field));
        char stored[10];
        std::memset(stored, '#', sizeof stored);
        if (byte == 0x98) {
            EXPECT_THROW(CopyToRecordField(stored, text), EConvertError);
            continue;
        }
        CopyToRecordField(stored, text);
        EXPECT_EQ(std::string_view(stored, sizeof stored), std::string_view(field, sizeof field));
    }
}

// What CopyToRecordField made of text: the field's characters, or the refusal's message.
std::string Outcome(const std::string& text) {
    char field[10];
    try {
        CopyToRecordField(field, text);
    } catch (const EConvertError& e) {
        return e.Message;
    }
    return DecodedField(field);
}

std::string Repeated(const char* piece, int times) {
    return QString::fromUtf8(piece).repeated(times).toStdString();
}

// Marks reordered and composed across the 9th character, same-class compositions (ü, then ǖ),
// three jamo making one syllable, marks before any letter, a mark that decomposes into two, and
// C1 controls: each as the NFC of the whole text says.
TEST(RecordField, KeepsTheFirstNineCharactersOfTheWholeTextsNfc) {
    const std::string texts[] = {
        "ABCDEFGH\u0438\u0306" + Repeated("\u0316", 40),
        "ABCDEFGH\u0438" + Repeated("\u0306", 40) + "\u0316",
        "\u0435" + Repeated("\u0308\u0316", 40),
        "ABCDEFGHu\u0308\u0304" + Repeated("\u0301", 30),
        "ABCDEFGH\u1100\u1161\u11A8" + Repeated("\u1100\u1161\u11A8", 12),
        Repeated("\u1100\u1161\u11A8", 12),
        Repeated("\u0301\u0316", 30) + "abc",
        "ABCDEFGH\u0344" + Repeated("\u0301", 20),
        "ABCDEFGH\u0f73" + Repeated("\u0f71", 20) + "\u0f40",
        "ABC\u0098DEF",
        "ABC\u0085",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const ExpectedField expected = ExpectedFieldOf(text);
        EXPECT_EQ(Outcome(text), expected.refused ? expected.message : expected.stored);
    }
}

// A letter with 80,000 marks after it, too many for the whole text to be normalized.
TEST(RecordField, ReadsALetterFollowedByManyMarks) {
    // Joined as QStrings: g++ 12 at -O3 warns falsely of an overlap in "a" + std::string.
    const QString marks = QString::fromUtf8("\u0301\u0316").repeated(40000);
    const std::string accented = ("a" + marks).toStdString();
    EXPECT_EQ(Outcome(accented),
              ("'a" + marks + QString::fromUtf8("': '\u00e1' has no 8-bit form")).toStdString());
    const std::string yo =
        (QString::fromUtf8("ABCDEFGH\u0435") + QString::fromUtf8("\u0316\u0308").repeated(40000))
            .toStdString();
    EXPECT_EQ(Outcome(yo), "ABCDEFGH\u0451");
}

// The text ends at the first NUL, or after 9 bytes, whatever lies past it.
TEST(RecordField, ShowsTheBytesBeforeTheFirstNulAndNoMoreThanNine) {
    for (const char filler : {'a', '\x01', '\x7F', '\x80', '\x81', '\xC0', '\xFF'}) {
        for (std::size_t length = 0; length <= 9; ++length) {
            SCOPED_TRACE(testing::Message() << "byte " << int(static_cast<unsigned char>(filler))
                                            << ", length " << length);
            char field[10];
            std::memset(field, 'z', sizeof field);
            std::memset(field, filler, length);
            if (length < 9)
                field[length] = '\0';
            const RecordFieldText text{field};
            const std::string_view shown = text;
            EXPECT_EQ(shown, DecodedField(field));
            if (filler == 'a') {
                EXPECT_EQ(shown, std::string(length, 'a'));
            }
        }
    }
}

// Nine characters of three UTF-8 bytes each, the most a field can show.
TEST(RecordField, ShowsNineThreeByteCharactersWhole) {
    char field[10];
    CopyToRecordField(field, "€€€€€€€€€€");
    EXPECT_EQ(std::string_view(RecordFieldText{field}), "€€€€€€€€€");
    EXPECT_EQ(field[9], '\0');
}

} // namespace
