#pragma once

#include <string_view>

// Copies text into a 10-byte record field: at most 9 bytes and always a NUL. Longer text is cut
// at the last whole UTF-8 character that fits; copying stops at an embedded NUL.
void copy_text_field(char (&field)[10], std::string_view text) noexcept;
