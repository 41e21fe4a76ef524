/*
 * Turns an int into decimal text and back; parsing reads the sign first, then gathers the digits
 * as a positive magnitude.
 */
#include "text/Conversions.h"

#include "text/Exception.h"

#include <charconv>
#include <limits>

AnsiString IntToStr(int value) {
    return AnsiString(DecimalText(value));
}

int StrToInt(const AnsiString& text) {
    const auto reject = [&text] {
        return EConvertError("'" + text + "' is not a valid integer value");
    };
    auto next = text.begin();
    const bool negative = next != text.end() && *next == '-';
    if (next != text.end() && (*next == '-' || *next == '+')) {
        ++next;
    }
    // Refuses an empty text and a lone sign.
    if (next == text.end()) {
        throw reject();
    }
    // Checked after every digit, so the magnitude never outgrows long long.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    long long magnitude = 0;
    for (; next != text.end(); ++next) {
        if (*next < '0' || *next > '9') {
            throw reject();
        }
        // The magnitude is at most 2147483648 before this step, so the product fits.
        magnitude = magnitude * 10 + (*next - '0');
        if (magnitude > limit) {
            throw reject();
        }
    }
    // Negated while still long long, as 2147483648 does not fit in int.
    return static_cast<int>(negative ? -magnitude : magnitude);
}
