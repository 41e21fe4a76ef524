// copy_text_field: a NUL-terminated prefix of at most 9 bytes, cut only between whole characters.
#include "text_field.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char* what, std::string_view input) {
    if (ok)
        return;
    std::fprintf(stderr, "%s; input (%zu bytes):", what, input.size());
    for (unsigned char c : input)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// The offsets at which the characters of strict UTF-8 text start, plus its end; none when the
// text is not valid UTF-8 (overlong forms, surrogates and code points past U+10FFFF included).
std::optional<std::vector<std::size_t>> Boundaries(std::string_view s) {
    std::vector<std::size_t> at{0};
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
        const auto tail = [&](std::size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
        std::size_t length;
        if (b(0) < 0x80) {
            length = 1;
        } else if (b(0) >= 0xC2 && b(0) <= 0xDF) {
            length = 2;
        } else if (b(0) >= 0xE0 && b(0) <= 0xEF) {
            length = 3;
        } else if (b(0) >= 0xF0 && b(0) <= 0xF4) {
            length = 4;
        } else {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k)
            if (!tail(k))
                return std::nullopt;
        if (length == 3) {
            const unsigned cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return std::nullopt;
        } else if (length == 4) {
            const unsigned cp = (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 |
                                (b(3) & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return std::nullopt;
        }
        i += length;
        at.push_back(i);
    }
    return at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    char field[10];
    std::memset(field, '#', sizeof field); // so a missing NUL shows
    copy_text_field(field, input);

    const std::string_view text = input.substr(0, input.find('\0'));
    const void* nul = std::memchr(field, '\0', sizeof field);
    // A NUL within the 10 bytes bounds the stored text at 9; AddressSanitizer catches writes past.
    Check(nul != nullptr, "the field holds no NUL", input);
    const auto length = static_cast<std::size_t>(static_cast<const char*>(nul) - field);
    Check(text.substr(0, length) == std::string_view(field, length),
          "the field is not a prefix of the text before any NUL", input);
    if (text.size() <= 9)
        Check(length == text.size(), "text that fits was not stored whole", input);

    if (const auto boundaries = Boundaries(text)) {
        std::size_t longest = 0;
        for (std::size_t at : *boundaries)
            if (at <= 9)
                longest = at;
        bool on_boundary = false;
        for (std::size_t at : *boundaries)
            on_boundary = on_boundary || at == length;
        Check(on_boundary, "the field ends inside a UTF-8 character", input);
        Check(length == longest, "the field is not the longest whole-character prefix", input);
    }
    return 0;
}
