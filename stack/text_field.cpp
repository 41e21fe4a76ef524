/*
 * Copies text up to its first NUL or 9 bytes, whichever comes first; with no NUL, find's npos
 * loses to the other bounds.
 */
#include "text_field.h"

#include <algorithm>
#include <cstring>

void copy_text_field(char (&field)[text_field_size], std::string_view text) noexcept {
    const std::size_t length = std::min({text.find('\0'), text.size(), sizeof field - 1});
    std::memmove(field, text.data(), length);
    std::memset(field + length, '\0', sizeof field - length);
}
