#pragma once

// The records' text fields in their 8-bit code page, to and from the layer's UTF-8 text.

#include "text/AnsiString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// A record's text field holds windows-1251, the code page of the window's language: one byte a
// character, at most 9 characters, then NULs to the field's end. This is the one crossing
// between those bytes and the layer's UTF-8 text.

// The field's size in bytes; the stack's records are checked against it where both meet.
constexpr std::size_t recordFieldSize = 10;

// Stores text in field: Unicode NFC first, then the characters before any NUL, at most 9 of
// them, one byte each. Throws EConvertError, naming text and the character, when one of the
// characters stored has no byte in the code page; field is then left as it was.
void CopyToRecordField(char (&field)[recordFieldSize], const AnsiString& text);

// Text of any length in the code page, for a store that keeps it one byte a character.
// DecodeCodePage writes the UTF-8 of count bytes to utf8, which has room for 3 * count + 1
// bytes, and returns its size. EncodeCodePage writes the bytes of utf8 to bytes when it is
// UTF-8 whose every character has a byte that decodes back to exactly that character (the C1
// controls have none) and at most capacity of them, and returns their count.
std::size_t DecodeCodePage(const char* bytes, std::size_t count, char* utf8);
std::optional<std::size_t> EncodeCodePage(std::string_view utf8, char* bytes, std::size_t capacity);

// The text of a field, up to its NUL and at most 9 bytes, as UTF-8: the field's own bytes when
// they are ASCII, which is the same in both, else decoded into the object. Valid while both
// the object and the field are.
class RecordFieldText {
public:
    explicit RecordFieldText(const char (&field)[recordFieldSize]);
    // A copy would point into the original's buffer.
    RecordFieldText(const RecordFieldText&) = delete;
    RecordFieldText& operator=(const RecordFieldText&) = delete;

    operator std::string_view() const noexcept { return {data_, size_}; }

private:
    void Decode(const char* bytes, std::size_t count);

    const char* data_;
    std::size_t size_;
    // Every character of the code page is at most 3 bytes of UTF-8; decoding writes 4 at a time.
    char utf8_[3 * (recordFieldSize - 1) + 1];
};

inline RecordFieldText::RecordFieldText(const char (&field)[recordFieldSize]) : data_(field) {
    static_assert(recordFieldSize == 10, "reads the first 8 bytes at once, then the 9th");
    constexpr std::uint64_t ones = 0x0101010101010101u, highBits = 0x8080808080808080u;
    std::uint64_t first8;
    std::memcpy(&first8, field, sizeof first8);
    const auto ninth = static_cast<unsigned char>(field[8]);
    // Flags the NULs among the first 8 bytes; the flag nearest the start is exactly the first.
    const std::uint64_t nuls = (first8 - ones) & ~first8 & highBits;
    const int firstNul = std::endian::native == std::endian::little ? std::countr_zero(nuls) / 8
                                                                    : std::countl_zero(nuls) / 8;
    size_ = nuls != 0 ? static_cast<std::size_t>(firstNul) : ninth != 0 ? 9 : 8;
    // A byte past the NUL, were one set, only sends the field the slower way.
    if ((first8 & highBits) != 0 || (ninth & 0x80) != 0)
        Decode(field, size_);
}
