#pragma once

#include "AnsiString.h"

#include <cstddef>
#include <string_view>

// A record's text field holds windows-1251, the code page of the window's language: one byte a
// character, at most 9 characters, then NULs to the field's end. This is the one crossing
// between those bytes and the layer's UTF-8 text.

// Stores text in field: Unicode NFC first, then the characters before any NUL, at most 9 of
// them, one byte each. Throws EConvertError, naming text and the character, when one of the
// characters stored has no byte in the code page; field is then left as it was.
void CopyToRecordField(char (&field)[10], const AnsiString& text);

// The text of a field, up to its NUL and at most 9 bytes, as UTF-8 held in place.
class RecordFieldText {
public:
    explicit RecordFieldText(const char (&field)[10]);

    operator std::string_view() const noexcept { return {utf8_, size_}; }

private:
    void Decode(const char* bytes, std::size_t count);

    char utf8_[3 * 9]; // every character of the code page is at most 3 bytes of UTF-8
    std::size_t size_;
};

inline RecordFieldText::RecordFieldText(const char (&field)[10]) {
    // ASCII bytes are the same characters in both, so they are copied as they stand.
    unsigned char any = 0;
    std::size_t n = 0;
    for (; n < sizeof field - 1 && field[n] != '\0'; ++n) {
        utf8_[n] = field[n];
        any |= static_cast<unsigned char>(field[n]);
    }
    size_ = n;
    if (any >= 0x80)
        Decode(field, n);
}
