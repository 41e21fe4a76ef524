#pragma once

// Reading X's COMPOUND_TEXT, the clipboard format of X clients that offer no UTF-8.

#include <QByteArray>
#include <QString>

#include <optional>

// The text that data holds: ASCII on the left half; on the right half Latin-1 until an ISO 8859
// set is designated (ESC - F, Cyrillic's is ESC - L); UTF-8 between ESC % G and ESC % @; the
// direction marks CSI 1 ], CSI 2 ] and CSI ] are dropped. Empty when data holds any other set,
// sequence or control, so a text this cannot read is never pasted garbled.
std::optional<QString> FromCompoundText(const QByteArray& data);
