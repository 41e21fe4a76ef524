/*
 * Converts between UTF-8 bytes and QString; invalid bytes become replacement characters, so they
 * don't survive a round trip.
 */
#pragma once

#include "AnsiString.h"

#include <QString>

#include <string_view>

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline AnsiString ToAnsiString(const QString& text) {
    return text.toStdString();
}
