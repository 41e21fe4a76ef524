// StrToInt against an independent parse; accepted texts must read back through IntToStr.
#include "Conversions.h"
#include "Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Check(bool ok, const char* what, const std::string& text) {
    if (ok)
        return;
    std::fprintf(stderr, "%s; input (%zu bytes):", what, text.size());
    for (unsigned char c : text)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// An optional sign and at least one ASCII digit, nothing else.
struct Parsed {
    bool negative;
    std::string_view digits; // without leading zeros; empty for zero
};

std::optional<Parsed> Split(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::size_t first = text.find_first_not_of('0');
    return Parsed{negative, first == std::string_view::npos ? "" : text.substr(first)};
}

// Compares magnitudes as digit strings, so no arithmetic can overflow.
bool FitsInt32(const Parsed& p) {
    const std::string_view limit = p.negative ? "2147483648" : "2147483647";
    return p.digits.size() < limit.size() || (p.digits.size() == limit.size() && p.digits <= limit);
}

std::int64_t ValueOf(const Parsed& p) {
    std::int64_t magnitude = 0;
    for (char c : p.digits)
        magnitude = magnitude * 10 + (c - '0');
    return p.negative ? -magnitude : magnitude;
}

// The text IntToStr must write for the value: no '+', no leading zeros, no "-0".
std::string Canonical(const Parsed& p) {
    if (p.digits.empty())
        return "0";
    return (p.negative ? "-" : "") + std::string(p.digits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<Parsed> parsed = Split(text);
    const bool valid = parsed && FitsInt32(*parsed);
    int value = 0;
    try {
        value = StrToInt(text);
    } catch (const EConvertError& e) {
        Check(!valid, "StrToInt rejected a valid integer", text);
        Check(e.Message == "'" + text + "' is not a valid integer value",
              "the rejection does not quote the text", text);
        return 0;
    }
    Check(valid, "StrToInt accepted a text that is not an int", text);
    Check(value == ValueOf(*parsed), "StrToInt returned a wrong value", text);
    const AnsiString written = IntToStr(value);
    Check(written == Canonical(*parsed), "IntToStr does not write the canonical text", text);
    Check(StrToInt(written) == value, "IntToStr's text does not read back", text);
    return 0;
}
