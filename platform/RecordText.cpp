#include "RecordText.h"

#include "Exception.h"
#include "QtText.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <optional>

namespace {

constexpr char codePage[] = "windows-1251";

// The code point that starts at i in text, and i moved past it. A lone surrogate is taken as it
// stands, as a character no code page has.
char32_t NextCodePoint(const QString& text, qsizetype& i) {
    const QChar first = text[i++];
    if (first.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[i++]);
    return first.unicode();
}

// The character's byte in the code page, when it has one that decodes back to it.
std::optional<char> ByteOf(char32_t c) {
    if (c < 0x80)
        return static_cast<char>(c);
    const QString character = QString::fromUcs4(&c, 1);
    // A fresh encoder for each character: an encoder's error, once set, stays set.
    QStringEncoder encoder(codePage);
    const QByteArray encoded = encoder.encode(character);
    if (encoder.hasError() || encoded.size() != 1)
        return std::nullopt;
    QStringDecoder decoder(codePage);
    if (QString(decoder.decode(encoded)) != character)
        return std::nullopt;
    return encoded[0];
}

} // namespace

void CopyToRecordField(char (&field)[10], const AnsiString& text) {
    const QString normalized = ToQString(text).normalized(QString::NormalizationForm_C);
    char stored[sizeof field] = {};
    std::size_t count = 0;
    for (qsizetype i = 0; i < normalized.size() && count < sizeof field - 1;) {
        const char32_t c = NextCodePoint(normalized, i);
        if (c == 0)
            break;
        const std::optional<char> byte = ByteOf(c);
        if (!byte)
            throw EConvertError("'" + text + "': '" + FromQString(QString::fromUcs4(&c, 1)) +
                                "' has no 8-bit form");
        stored[count++] = *byte;
    }
    std::memcpy(field, stored, sizeof field);
}

void RecordFieldText::Decode(const char* bytes, std::size_t count) {
    static QStringDecoder fromCodePage(codePage, QStringConverter::Flag::Stateless);
    static QStringEncoder toUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QChar utf16[9];
    const QChar* end =
        fromCodePage.appendToBuffer(utf16, QByteArrayView(bytes, static_cast<qsizetype>(count)));
    size_ = static_cast<std::size_t>(toUtf8.appendToBuffer(utf8_, QStringView(utf16, end)) - utf8_);
}
