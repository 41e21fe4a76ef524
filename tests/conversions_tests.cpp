/*
 * Checks the conversions between decimal text and int in both directions: which texts StrToInt
 * takes or rejects, what its exception says, and that the output of IntToStr reads back as the
 * same number.
 */
#include "text/Conversions.h"
#include "text/Exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

struct StrToIntCase {
    std::string text;
    std::optional<int> value; // none: the text is rejected
};

// The limit is on the value, not on the length: 10,000 zeros before a 7 give 7, while 2147483648,
// one above INT_MAX, is rejected. The text with a NUL inside is built with its length, 3, as it
// would otherwise end after the "1".
TEST(StrToInt, AcceptsOnlySignedAsciiDecimalsWithinInt) {
    const StrToIntCase cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+5", 5},
        {"007", 7},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"-002147483648", INT_MIN},
        {std::string(10000, '0') + "7", 7},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {std::string(10000, '9'), std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"12a", std::nullopt},
        {"\xEF\xBC\x91\xEF\xBC\x92", std::nullopt}, // full-width "12"
        {"\xD9\xA1\xD9\xA2", std::nullopt},         // Arabic-Indic "12"
        {std::string("1\0"
                     "2",
                     3),
         std::nullopt},
    };
    for (const StrToIntCase& c : cases) {
        // Cut to 40 characters, as some texts have 10,000.
        SCOPED_TRACE("text: '" + c.text.substr(0, 40) + "'");
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError);
        }
    }
}

TEST(StrToInt, RejectionQuotesTheText) {
    try {
        StrToInt("12a");
        // Reached only when StrToInt returns; the exception is caught by hand because its message
        // is checked too.
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12a' is not a valid integer value");
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}

TEST(IntToStr, WritesDecimalsThatReadBack) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {INT_MIN, "-2147483648"},    {INT_MIN + 1, "-2147483647"}, {-7, "-7"}, {0, "0"}, {10, "10"},
        {INT_MAX - 1, "2147483646"}, {INT_MAX, "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IntToStr(c.value), c.text);
        EXPECT_EQ(std::string_view(DecimalText(c.value)), c.text);
        // INT_MIN is the hard case: its magnitude, 2147483648, does not fit an int, so neither
        // direction can work on the positive number and negate it as an int.
        EXPECT_EQ(StrToInt(IntToStr(c.value)), c.value);
    }
}

} // namespace
