/*
 * Reads the bytes once from left to right, each branch consuming one escape sequence, control
 * sequence, character or run and moving i past it. The one state carried between steps is the set
 * designated for the right half, which a UTF-8 stretch leaves as it was. Any failure returns
 * nullopt at once, so text gathered so far is never handed out as a partial result.
 */
#include "text/CompoundText.h"

#include <QStringDecoder>

namespace {

constexpr char escape = '\x1b';
constexpr char controlSequence = '\x9b';

// The ISO 8859 part of each final byte of ESC - F, the designation of a 96-character set.
const char* Latin96Set(char final) {
    // A null result makes the caller refuse the whole text.
    switch (final) {
    case 'A':
        return "ISO-8859-1";
    case 'B':
        return "ISO-8859-2";
    case 'C':
        return "ISO-8859-3";
    case 'D':
        return "ISO-8859-4";
    case 'F':
        return "ISO-8859-7";
    case 'G':
        return "ISO-8859-6";
    case 'H':
        return "ISO-8859-8";
    case 'L':
        return "ISO-8859-5";
    case 'M':
        return "ISO-8859-9";
    case 'b':
        return "ISO-8859-15";
    default:
        return nullptr;
    }
}

// Decodes bytes whole, or nothing when any of them is not in the encoding.
std::optional<QString> Decoded(const char* encoding, QByteArrayView bytes) {
    // Stateless, so a character cut off at the end of bytes is not held back for a later call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Asked only after the conversion to QString, which is what runs the decoder. A U+FFFD really
    // present in the bytes is refused too.
    if (!decoder.isValid() || decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

bool StartsWith(const QByteArray& data, qsizetype at, const char* sequence) {
    return QByteArrayView(data).sliced(at).startsWith(sequence);
}

} // namespace

std::optional<QString> FromCompoundText(const QByteArray& data) {
    QString text;
    const char* right = "ISO-8859-1";
    qsizetype i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c == escape) {
            // ASCII is already how the left half is read, so this is only skipped.
            if (StartsWith(data, i, "\x1b(B")) {
                i += 3;
            } else if (StartsWith(data, i, "\x1b-") && i + 2 < data.size() &&
                       Latin96Set(data[i + 2]) != nullptr) {
                // Holds until the next designation: after ESC - L, byte 0xB0 reads as U+0410.
                right = Latin96Set(data[i + 2]);
                i += 3;
            } else if (StartsWith(data, i, "\x1b%G")) {
                const qsizetype end = data.indexOf("\x1b%@", i + 3);
                // With no closing sequence, the UTF-8 runs to the end of data.
                const qsizetype stop = end < 0 ? data.size() : end;
                const auto utf8 =
                    Decoded("UTF-8", QByteArrayView(data).sliced(i + 3, stop - i - 3));
                if (!utf8)
                    return std::nullopt;
                text += *utf8;
                i = end < 0 ? stop : stop + 3;
            } else {
                return std::nullopt;
            }
        } else if (c == controlSequence) {
            const QByteArrayView rest = QByteArrayView(data).sliced(i + 1);
            if (rest.startsWith("1]") || rest.startsWith("2]"))
                i += 3;
            else if (rest.startsWith("]"))
                i += 2;
            else
                return std::nullopt;
        } else if (static_cast<unsigned char>(c) >= 0xa0) {
            // The whole run above 0xA0 inclusive shares one set, so it is decoded in one call.
            qsizetype end = i;
            while (end < data.size() && static_cast<unsigned char>(data[end]) >= 0xa0)
                ++end;
            const auto part = Decoded(right, QByteArrayView(data).sliced(i, end - i));
            if (!part)
                return std::nullopt;
            text += *part;
            i = end;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            // C1 controls other than CSI have no place in compound text.
            return std::nullopt;
        } else {
            // Newlines, tabs and other C0 controls except ESC pass through here unchanged.
            text += QLatin1Char(c);
            ++i;
        }
    }
    return text;
}
