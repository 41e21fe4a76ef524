#pragma once

// The program's text rules stated a second way, apart from the code that keeps them, for the
// tests and the fuzzers to check that code against.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What StrToInt makes of text: an optional sign, then ASCII digits, within 32 bits; none for
// anything else.
std::optional<std::int32_t> ExpectedInt(std::string_view text);

// The message of StrToInt's error for text.
std::string NotAnIntegerMessage(std::string_view text);

// What a record's text field makes of an edit's UTF-8 text: the characters before any NUL, in
// NFC, the first 9 of them. Either they are stored (`stored`, as UTF-8) or `refused` names the
// first of them that windows-1251 lacks, and Add reports `message`.
struct ExpectedField {
    std::string stored;
    std::optional<std::string> refused;
    std::string message;
};
ExpectedField ExpectedFieldOf(std::string_view text);

// A field's bytes up to its NUL, at most 9, read as windows-1251 and written as UTF-8.
std::string DecodedField(const char (&field)[10]);
