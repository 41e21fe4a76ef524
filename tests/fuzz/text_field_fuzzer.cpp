// CopyToRecordField: never a byte past the field; the field reads back as the first 9 characters
// of the NFC text, or the text is refused for the first of them the code page lacks.
#include "fuzz_check.h"
#include "oracles.h"
#include "text/Exception.h"
#include "text/RecordText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ExpectedField expected = ExpectedFieldOf(text);
    // On the heap and exactly 10 bytes, so AddressSanitizer catches a write past it.
    const auto block = std::make_unique<char[][10]>(1);
    char(&field)[10] = block[0];
    std::memset(field, '#', sizeof field); // so a missing NUL, or a change when refused, shows
    try {
        CopyToRecordField(field, text);
    } catch (const EConvertError& e) {
        Check(expected.refused.has_value(), "a storable text was refused", text);
        Check(e.Message == expected.message, "the refusal does not name the text and character",
              text);
        Check(std::string_view(field, sizeof field) == std::string(sizeof field, '#'),
              "a refused text changed the field", text);
        return 0;
    }
    Check(!expected.refused, "a character the code page lacks was stored", text);
    const void* nul = std::memchr(field, '\0', sizeof field);
    Check(nul != nullptr, "the field holds no NUL", text);
    const auto length = static_cast<std::size_t>(static_cast<const char*>(nul) - field);
    Check(std::string_view(field + length, sizeof field - length) ==
              std::string(sizeof field - length, '\0'),
          "the field is not NUL to its end", text);
    Check(DecodedField(field) == expected.stored,
          "the field does not hold the first 9 characters of the NFC text", text);
    Check(std::string_view(RecordFieldText(field)) == expected.stored,
          "the field is not shown as the characters it holds", text);
    return 0;
}
