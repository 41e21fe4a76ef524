#pragma once

#include <string_view>

// Copies text into a 10-byte record field: at most 9 bytes, then NULs to the field's end;
// copying stops at an embedded NUL. The text may lie in the field itself.
void copy_text_field(char (&field)[10], std::string_view text) noexcept;

// Applies the same rule to a field copied whole from another record. A field whose last byte
// is a NUL, as every field the rule fills, already holds what the rule would store from it.
inline void settle_text_field(char (&field)[10]) noexcept {
    if (field[9] != '\0')
        copy_text_field(field, std::string_view(field, sizeof field));
}
