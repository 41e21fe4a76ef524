#pragma once

// ToQString and FromQString, the crossing between the window code's text and Qt's.

#include "text/AnsiString.h"

#include <QString>

#include <string_view>

// The one crossing between the layer's UTF-8 text and Qt's.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline AnsiString FromQString(const QString& text) {
    return text.toStdString();
}
