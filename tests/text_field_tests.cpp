#include "text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

struct CopyCase {
    std::string text;
    std::string stored;
};

class CopyTextField : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTextField, StoresAtMostNineBytes) {
    char field[10];
    std::memset(field, '#', sizeof field);
    copy_text_field(field, GetParam().text);
    std::string whole = GetParam().stored;
    whole.resize(sizeof field, '\0');
    EXPECT_EQ(std::string(field, sizeof field), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTextField,
    ::testing::Values(CopyCase{"", ""}, CopyCase{"AMD", "AMD"}, CopyCase{"123456789", "123456789"},
                      CopyCase{"1234567890", "123456789"},
                      CopyCase{std::string(5000, 'x'), "xxxxxxxxx"},
                      // One byte a character in the code page: "СинкМастер" keeps 9 letters.
                      CopyCase{"\xD1\xE8\xED\xEA\xCC\xE0\xF1\xF2\xE5\xF0",
                               "\xD1\xE8\xED\xEA\xCC\xE0\xF1\xF2\xE5"},
                      // Bytes that would be UTF-8 continuations are whole characters here.
                      CopyCase{"abcdefgh\x80\xBF", "abcdefgh\x80"},
                      CopyCase{std::string(12, '\xB8'), std::string(9, '\xB8')},
                      // Copying stops at an embedded NUL.
                      CopyCase{std::string("ab\0cd", 5), "ab"}));

// A text shorter than the field that is the start of a longer buffer: nothing past its end is
// read, and the field holds NULs after it.
TEST(CopyTextField, ReadsNothingPastTheText) {
    const char buffer[] = "abcdefghijkl";
    for (const std::size_t size : {0, 1, 3, 8}) {
        char field[10];
        std::memset(field, '#', sizeof field);
        copy_text_field(field, std::string_view(buffer, size));
        std::string whole(buffer, size);
        whole.resize(sizeof field, '\0');
        EXPECT_EQ(std::string(field, sizeof field), whole) << size;
    }
}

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
