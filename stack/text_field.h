#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Copies text into a 10-byte record field: at most 9 bytes, then NULs to the field's end. Longer
// text is cut at the last whole UTF-8 character that fits; copying stops at an embedded NUL.
// The text may lie in the field itself.
void copy_text_field(char (&field)[10], std::string_view text) noexcept;

// Applies the same rule to a field copied whole from another record. A field whose last byte
// is a NUL, as every field the rule fills, already holds what the rule would store from it.
inline void settle_text_field(char (&field)[10]) noexcept {
    if (field[9] != '\0')
        copy_text_field(field, std::string_view(field, sizeof field));
}

// The text of a field the rule filled, up to its NUL: at most 9 bytes, found without a call.
inline std::string_view text_field_view(const char (&field)[10]) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        // The lowest byte of the first eight that is 0 sets the lowest bit here.
        std::uint64_t first8;
        std::memcpy(&first8, field, sizeof first8);
        const std::uint64_t zeros = (first8 - 0x0101010101010101u) & ~first8 & 0x8080808080808080u;
        if (zeros != 0)
            return {field, static_cast<std::size_t>(std::countr_zero(zeros) / 8)};
        return {field, field[8] == '\0' ? 8u : 9u};
    } else {
        return {field, ::strnlen(field, 9)};
    }
}
