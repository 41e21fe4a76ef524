#pragma once

// Which formats a paste asks an X selection's owner for, and the text the bytes it gives hold.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The text formats among offered, most faithful first: UTF-8, then COMPOUND_TEXT, which holds
// more than Latin-1, then Latin-1 and the formats that do not say their encoding. Every text
// format where offered is empty, as from an owner that does not name its formats.
std::vector<QByteArray> TextFormatsToAsk(const std::vector<QByteArray>& offered);

// The text of bytes an owner gave as type, in 8-bit units: UTF8_STRING, TEXT and the text/plain
// types as UTF-8, each malformed sequence as U+FFFD; STRING as Latin-1; COMPOUND_TEXT as such.
// None where the bytes are empty, are COMPOUND_TEXT that cannot be read, or type is none of
// these, so a paste never puts in nothing or a garbled text.
std::optional<QString> SelectionText(const QByteArray& type, const QByteArray& data);
