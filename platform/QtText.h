#pragma once

#include "AnsiString.h"

#include <QString>

inline QString ToQString(const AnsiString& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline AnsiString ToAnsiString(const QString& text) {
    return text.toStdString();
}
