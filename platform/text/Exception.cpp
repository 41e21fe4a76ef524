/*
 * Owns the message; what() points into it, valid while Message is unchanged.
 */
#include "text/Exception.h"

#include <utility>

Exception::Exception(AnsiString message) : Message(std::move(message)) {
}

const char* Exception::what() const noexcept {
    return Message.c_str();
}
