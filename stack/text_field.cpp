#include "text_field.h"

#include <cstring>

namespace {
bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

void copy_text_field(char (&field)[10], std::string_view text) noexcept {
    text = text.substr(0, text.find('\0'));
    std::size_t length = text.size();
    if (length > sizeof field - 1) {
        length = sizeof field - 1;
        // Back up to the first byte of the character that would be split.
        while (length > 0 && is_continuation_byte(text[length]))
            --length;
    }
    std::memmove(field, text.data(), length);
    std::memset(field + length, '\0', sizeof field - length);
}
