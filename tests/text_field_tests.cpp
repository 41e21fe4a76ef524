#include "text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct CopyCase {
    std::string text;
    std::string stored;
};

class CopyTextField : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTextField, StoresAtMostNineBytesOfWholeCharacters) {
    char field[10];
    std::memset(field, '#', sizeof field);
    copy_text_field(field, GetParam().text);
    EXPECT_EQ(std::string(field), GetParam().stored);
    EXPECT_EQ(field[GetParam().stored.size()], '\0');
    EXPECT_EQ(text_field_view(field), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTextField,
    ::testing::Values(CopyCase{"", ""}, CopyCase{"AMD", "AMD"}, CopyCase{"123456789", "123456789"},
                      CopyCase{"1234567890", "123456789"},
                      CopyCase{std::string(5000, 'x'), "xxxxxxxxx"},
                      // Cyrillic letters are two bytes: four fit, the fifth would be split.
                      CopyCase{"Самсунг", "Самс"},
                      CopyCase{"a\xD0\x91\xD0\x91\xD0\x91\xD0\x91",
                               "a\xD0\x91\xD0\x91\xD0\x91\xD0\x91"},
                      CopyCase{"abcdefgh\xD0\x91", "abcdefgh"},
                      // Three- and four-byte characters at the cut.
                      CopyCase{"abcdefg\xE2\x82\xAC", "abcdefg"},
                      CopyCase{"abcdef\xE2\x82\xAC", "abcdef\xE2\x82\xAC"},
                      CopyCase{"abcdef\xF0\x9F\x96\xA5", "abcdef"},
                      CopyCase{"abcde\xF0\x9F\x96\xA5", "abcde\xF0\x9F\x96\xA5"},
                      // Copying stops at an embedded NUL.
                      CopyCase{std::string("ab\0cd", 5), "ab"}));

TEST(CopyTextField, NeverWritesPastTheField) {
    struct {
        char field[10];
        char guard[8];
    } block;
    std::memset(&block, '#', sizeof block);
    copy_text_field(block.field, std::string(100, 'z'));
    EXPECT_EQ(std::string(block.guard, sizeof block.guard), std::string(8, '#'));
}

} // namespace
