#pragma once

// Exception, the layer's exception with a message a user is shown, and EConvertError.

#include "text/AnsiString.h"

#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message);
    const char* what() const noexcept override;

    AnsiString Message;
};

// Text that does not hold the expected kind of value.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
