// StrToInt against an independent parse; accepted texts must read back through IntToStr.
#include "fuzz_check.h"
#include "oracles.h"
#include "text/Conversions.h"
#include "text/Exception.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Takes the input bytes as they come, embedded NULs included, and gets ExpectedInt's verdict
// before StrToInt runs. A rejection is judged in the catch block and ends there; an acceptance
// goes on to the value and round-trip checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = ExpectedInt(text);
    int value = 0;
    try {
        value = StrToInt(text);
    } catch (const EConvertError& e) {
        // Only EConvertError counts as a rejection; another exception type leaves the function
        // uncaught.
        Check(!expected, "StrToInt rejected a valid integer", text);
        Check(e.Message == NotAnIntegerMessage(text), "the rejection does not quote the text",
              text);
        return 0;
    }
    Check(expected.has_value(), "StrToInt accepted a text that is not an int", text);
    // Needs the check above first, since dereferencing an empty optional is undefined.
    Check(value == *expected, "StrToInt returned a wrong value", text);
    // The canonical text: no '+', no leading zeros, no "-0".
    const AnsiString written = IntToStr(value);
    Check(written == std::to_string(value), "IntToStr does not write the canonical text", text);
    Check(StrToInt(written) == value, "IntToStr's text does not read back", text);
    return 0;
}
