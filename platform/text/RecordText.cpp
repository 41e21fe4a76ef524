#include "text/RecordText.h"

#include "text/Exception.h"
#include "text/QtText.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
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

// The character's byte in the code page, when it has one that decodes back to it. The C1
// controls have none: Microsoft's table of windows-1251 and glibc's leave 0x98 unassigned, where
// Qt's converter (ICU's table) gives it U+0098, an invisible control no record should hold.
std::optional<char> ByteOf(char32_t c) {
    if (c < 0x80)
        return static_cast<char>(c);
    if (c <= 0x9f)
        return std::nullopt;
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

// A composition joins at most 3 starters into one character (a Hangul syllable of three jamo),
// so the NFC of 30 starters holds at least the 10 characters NormalizedStart must give.
constexpr int decidingStarters = 30;
// No character composes more than 3 marks of one combining class onto its starter, so past the
// 16th mark of a class in one run of marks, none can reach the first characters of the NFC.
constexpr unsigned char marksKeptPerClass = 16;

// The canonical decomposition of c.
QString Decomposed(char32_t c) {
    if (QChar::decompositionTag(c) != QChar::Canonical)
        return QString::fromUcs4(&c, 1);
    return QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
}

// The NFC of text, up to at least its first 9 characters (all of them in a shorter text), from
// the stretch that decides them: the text is cut before a character that begins with a starter
// once 30 starters came before it, as nothing after such a cut can change more than the last
// character before it; and of each run of marks only the first 16 of each combining class are
// kept. Qt's normalization reorders a run of marks in time that grows with the square of its
// length, which made a field of 80,000 marks take 15 s.
QString NormalizedStart(const QString& text) {
    QString stretch;
    int starters = 0;
    std::array<unsigned char, 256> runMarks{}; // marks of each class in the current run
    for (qsizetype i = 0; i < text.size();) {
        const QString decomposed = Decomposed(NextCodePoint(text, i));
        for (qsizetype j = 0; j < decomposed.size();) {
            const bool first = j == 0;
            const char32_t d = NextCodePoint(decomposed, j);
            const unsigned char combiningClass = QChar::combiningClass(d);
            if (combiningClass == 0) {
                if (first && starters == decidingStarters)
                    return stretch.normalized(QString::NormalizationForm_C);
                ++starters;
                runMarks.fill(0);
            } else if (runMarks[combiningClass] == marksKeptPerClass) {
                continue;
            } else {
                ++runMarks[combiningClass];
            }
            stretch.append(QString::fromUcs4(&d, 1));
        }
    }
    return stretch.normalized(QString::NormalizationForm_C);
}

} // namespace

void CopyToRecordField(char (&field)[recordFieldSize], const AnsiString& text) {
    const QString normalized = NormalizedStart(ToQString(text));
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
// (record_text_bench). Beside it, the byte of each character that has one, by its UTF-8.
struct CodePageTable {
    struct Entry {
        char utf8[4]; // copied whole, so each copy is one fixed-size move
        unsigned char size;
    };
    Entry entries[128] = {};
    // The byte of each code point below 0x800, which UTF-8 writes in 2 bytes; 0 for none.
    unsigned char byteOfTwoByte[0x800] = {};
    // The bytes whose character UTF-8 writes in 3 bytes.
    unsigned char threeByteBytes[128] = {};
    std::size_t threeByteCount = 0;

    CodePageTable() {
        QStringDecoder decoder(codePage, QStringConverter::Flag::Stateless);
        for (int i = 0; i < 128; ++i) {
            const char byte = static_cast<char>(0x80 + i);
            const QString character = decoder.decode(QByteArrayView(&byte, 1));
            const QByteArray utf8 = character.toUtf8();
            Entry& e = entries[i];
            e.size = static_cast<unsigned char>(std::min<qsizetype>(utf8.size(), 3));
            std::memcpy(e.utf8, utf8.data(), e.size);
            // As for a record's field, a C1 control is no character of the code page, and a
            // byte with none decodes to the replacement character.
            if (character.size() != 1 || character[0].unicode() <= 0x9f ||
                character[0] == QChar::ReplacementCharacter)
                continue;
            const char16_t c = character[0].unicode();
            if (e.size == 2 && byteOfTwoByte[c] == 0)
                byteOfTwoByte[c] = static_cast<unsigned char>(byte);
            else if (e.size == 3)
                threeByteBytes[threeByteCount++] = static_cast<unsigned char>(byte);
        }
    }
};

const CodePageTable& Table() {
    static const CodePageTable table;
    return table;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::size_t DecodeCodePage(const char* bytes, std::size_t count, char* utf8) {
    const CodePageTable& table = Table();
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            utf8[size++] = static_cast<char>(byte);
            continue;
        }
        const CodePageTable::Entry& e = table.entries[byte - 0x80];
        std::memcpy(utf8 + size, e.utf8, sizeof e.utf8);
        size += e.size;
    }
    return size;
}

std::optional<std::size_t> EncodeCodePage(std::string_view utf8, char* bytes,
                                          std::size_t capacity) {
    const CodePageTable& table = Table();
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        if (count == capacity)
            return std::nullopt;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes[count] = static_cast<char>(lead);
            ++i;
            continue;
        }
        // A lead of C0 or C1 would be an overlong form, which no byte decodes to.
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < utf8.size() &&
            IsContinuation(static_cast<unsigned char>(utf8[i + 1]))) {
            const unsigned c =
                (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            if (table.byteOfTwoByte[c] == 0)
                return std::nullopt;
            bytes[count] = static_cast<char>(table.byteOfTwoByte[c]);
            i += 2;
            continue;
        }
        // Compared with the UTF-8 each byte decodes to, so only that exact form is taken.
        const std::string_view rest = utf8.substr(i, 3);
        const unsigned char* end = table.threeByteBytes + table.threeByteCount;
        const unsigned char* found = std::find_if(table.threeByteBytes, end, [&](unsigned char b) {
            return rest == std::string_view(table.entries[b - 0x80].utf8, 3);
        });
        if (found == end)
            return std::nullopt;
        bytes[count] = static_cast<char>(*found);
        i += 3;
    }
    return count;
}

void RecordFieldText::Decode(const char* bytes, std::size_t count) {
    size_ = DecodeCodePage(bytes, count, utf8_);
    data_ = utf8_;
}
