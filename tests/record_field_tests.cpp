#include "oracles.h"
#include "text/RecordText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Every byte a field can hold is shown as the code page's character, and that character is
// stored as the same byte again.
TEST(RecordField, EveryByteIsShownAsItsCharacterAndStoredBack) {
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char field[10] = {static_cast<char>(byte)};
        const std::string text(RecordFieldText{field});
        EXPECT_EQ(text, DecodedField(field));
        char stored[10];
        std::memset(stored, '#', sizeof stored);
        CopyToRecordField(stored, text);
        EXPECT_EQ(std::string_view(stored, sizeof stored), std::string_view(field, sizeof field));
    }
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
