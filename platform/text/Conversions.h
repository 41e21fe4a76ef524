#pragma once

// IntToStr and StrToInt, between int and its decimal text.

#include "text/AnsiString.h"

#include <charconv>
#include <limits>
#include <string_view>

// The decimal text of an int, held in place: what IntToStr gives, for a setter to copy from
// without a string made and freed for it.
class DecimalText {
public:
    explicit DecimalText(int value) noexcept {
        static_assert(sizeof digits_ == std::numeric_limits<int>::digits10 + 2);
        size_ = static_cast<unsigned char>(
            std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_);
    }
    operator std::string_view() const noexcept {
        if (size_ > sizeof digits_) // never; said so the compiler sees a short text
            __builtin_unreachable();
        return {digits_, size_};
    }

private:
    char digits_[11]; // "-2147483648"
    unsigned char size_;
};

AnsiString IntToStr(int value);

// Accepts an optional '+' or '-' and ASCII decimal digits only, within the range of int; throws
// EConvertError for anything else.
int StrToInt(const AnsiString& text);
