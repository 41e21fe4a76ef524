#include "RecordText.h"
#include "oracles.h"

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

// Nine characters of three UTF-8 bytes each, the most a field can show.
TEST(RecordField, ShowsNineThreeByteCharactersWhole) {
    char field[10];
    CopyToRecordField(field, "€€€€€€€€€€");
    EXPECT_EQ(std::string_view(RecordFieldText{field}), "€€€€€€€€€");
    EXPECT_EQ(field[9], '\0');
}

} // namespace
