/*
 * Works out the expected results of integer parsing and of the record's text field by separate
 * means: digit strings for numbers, glibc's iconv for the code page. ExpectedFieldOf goes from an
 * edit's text to the characters stored or the one refused, asking InCodePage about each in turn.
 * DecodedField goes the other way, from a field's raw bytes to UTF-8, so the two results can be
 * compared as strings.
 */
#include "oracles.h"

#include <QList>
#include <QString>

#include <iconv.h>

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace {

// glibc's table of the code page, like Microsoft's, leaves byte 0x98 unassigned, so U+0098 is
// never stored; a field that held the byte would show it as Qt reads it, the C1 control U+0098.
constexpr char32_t unassignedInGlibc = 0x98;

// Converts with glibc's iconv, which shares no code with Qt's converters. Empty on failure.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
    const iconv_t cd = iconv_open(to, from);
    // Throws instead of returning empty, so a missing converter is not mistaken for a character
    // the code page lacks.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    // Four bytes for each input byte is ample: a windows-1251 byte takes at most three in UTF-8.
    std::string out(4 * in.size() + 4, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string Utf8Of(char32_t c) {
    return QString::fromUcs4(&c, 1).toStdString();
}

// Joined by appending: g++ 12 at -O3 warns falsely of an overlap in "'" + std::string(text).
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (const std::string_view part : parts)
        joined.append(part);
    return joined;
}

// The bytes are copied in host order and read as UTF-32LE, so this relies on a little-endian host.
bool InCodePage(char32_t c) {
    char utf32[4];
    std::memcpy(utf32, &c, sizeof utf32);
    const auto encoded = Iconv("CP1251", "UTF-32LE", std::string_view(utf32, sizeof utf32));
    return encoded && encoded->size() == 1;
}

} // namespace

std::optional<std::int32_t> ExpectedInt(std::string_view text) {
    bool negative = false;
    // Only one sign is taken off: "+-5" leaves "-5", which the digit check rejects, and a lone "-"
    // leaves nothing.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Leading zeros would spoil the length comparison below; "000" leaves no digits and gives 0.
    const std::size_t first = text.find_first_not_of('0');
    const std::string_view digits = first == std::string_view::npos ? "" : text.substr(first);
    // Magnitudes compared as digit strings, so nothing can overflow.
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    // At equal length text order is numeric order: "2147483648" is refused, while "-2147483648"
    // just fits.
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : digits)
        magnitude = magnitude * 10 + (c - '0');
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string NotAnIntegerMessage(std::string_view text) {
    return Joined({"'", text, "' is not a valid integer value"});
}

ExpectedField ExpectedFieldOf(std::string_view text) {
    const std::string_view beforeNul = text.substr(0, text.find('\0'));
    // Composing comes before counting: U+0438 with U+0306 becomes U+0439, one character that the
    // code page has.
    const QString normalized =
        QString::fromUtf8(beforeNul.data(), static_cast<qsizetype>(beforeNul.size()))
            .normalized(QString::NormalizationForm_C);
    const QList<uint> characters = normalized.toUcs4();
    ExpectedField expected;
    // A tenth character is never looked at, so it cannot cause a refusal.
    for (qsizetype i = 0; i < characters.size() && i < 9; ++i) {
        const auto c = static_cast<char32_t>(characters[i]);
        if (!InCodePage(c)) {
            expected.refused = Utf8Of(c);
            // Quotes the whole text as given, before normalization and including anything after a
            // NUL.
            expected.message =
                Joined({"'", text, "': '", *expected.refused, "' has no 8-bit form"});
            expected.stored.clear();
            return expected;
        }
        expected.stored += Utf8Of(c);
    }
    return expected;
}

std::string DecodedField(const char (&field)[10]) {
    std::string text;
    for (std::size_t i = 0; i < 9 && field[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(field[i]) == unassignedInGlibc) {
            text += Utf8Of(unassignedInGlibc);
            continue;
        }
        // value() would throw on an unassigned byte, hence the branch above for 0x98.
        text += Iconv("UTF-8", "CP1251", std::string_view(&field[i], 1)).value();
    }
    return text;
}
