#include "text/RecordText.h"

#include "text/Exception.h"
#include "text/QtText.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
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

void CopyToRecordField(char (&field)[recordFieldSize], const AnsiString& text) {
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

namespace {

// The UTF-8 of each byte from 0x80 up, taken once from Qt's decoder: decoding every field
// through the decoder itself made a listing of Cyrillic records about twice as slow again
// (record_text_bench).
struct HighByteTable {
    struct Entry {
        char utf8[4]; // copied whole, so each copy is one fixed-size move
        unsigned char size;
    };
    Entry entries[128] = {};

    HighByteTable() {
        QStringDecoder decoder(codePage, QStringConverter::Flag::Stateless);
        for (int i = 0; i < 128; ++i) {
            const char byte = static_cast<char>(0x80 + i);
            const QByteArray utf8 = QString(decoder.decode(QByteArrayView(&byte, 1))).toUtf8();
            Entry& e = entries[i];
            e.size = static_cast<unsigned char>(std::min<qsizetype>(utf8.size(), 3));
            std::memcpy(e.utf8, utf8.data(), e.size);
        }
    }
};

} // namespace

void RecordFieldText::Decode(const char* bytes, std::size_t count) {
    static const HighByteTable table;
    // Counted in a local: the stores into utf8_ could otherwise alias size_.
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            utf8_[size++] = static_cast<char>(byte);
            continue;
        }
        const HighByteTable::Entry& e = table.entries[byte - 0x80];
        std::memcpy(utf8_ + size, e.utf8, sizeof e.utf8);
        size += e.size;
    }
    data_ = utf8_;
    size_ = size;
}
