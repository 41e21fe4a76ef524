#pragma once

// The record's text fields: their size and the one rule that fills them.

#include <cstddef>
#include <string_view>

// A record's text field in bytes: at most text_field_size - 1 characters, then NULs.
inline constexpr std::size_t text_field_size = 10;

// Copies text into a record field: at most text_field_size - 1 bytes, then NULs to the field's
// end; copying stops at an embedded NUL. The text may lie in the field itself.
void copy_text_field(char (&field)[text_field_size], std::string_view text) noexcept;

// Applies the same rule to a field copied whole from another record. A field whose last byte
// is a NUL, as every field the rule fills, already holds what the rule would store from it.
inline void settle_text_field(char (&field)[text_field_size]) noexcept {
    if (field[text_field_size - 1] != '\0')
        copy_text_field(field, std::string_view(field, sizeof field));
}
