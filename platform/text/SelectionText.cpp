/*
 * One table drives both halves of a paste: its order is the order in which formats are asked for,
 * and its encoding column picks the decoder for the bytes that come back. A type missing from the
 * table is therefore neither asked for nor decoded.
 */
#include "text/SelectionText.h"

#include "text/CompoundText.h"

#include <algorithm>
#include <iterator>

namespace {

enum class Encoding { Utf8, Latin1, Compound };

struct TextFormat {
    const char* name;
    Encoding encoding;
};

// In the order a paste asks for them.
constexpr TextFormat textFormats[] = {
    {"UTF8_STRING", Encoding::Utf8},
    {"text/plain;charset=utf-8", Encoding::Utf8},
    {"COMPOUND_TEXT", Encoding::Compound},
    {"STRING", Encoding::Latin1},
    {"TEXT", Encoding::Utf8},
    {"text/plain", Encoding::Utf8},
};

} // namespace

std::vector<QByteArray> TextFormatsToAsk(const std::vector<QByteArray>& offered) {
    std::vector<QByteArray> formats;
    // Walking the table, not offered, keeps the table's order and drops repeats: STRING,
    // UTF8_STRING, STRING gives UTF8_STRING, then STRING.
    for (const TextFormat& format : textFormats)
        if (offered.empty() || std::ranges::find(offered, QByteArray(format.name)) != offered.end())
            formats.emplace_back(format.name);
    return formats;
}

std::optional<QString> SelectionText(const QByteArray& type, const QByteArray& data) {
    const auto* format = std::ranges::find_if(
        textFormats, [&](const TextFormat& known) { return type == known.name; });
    if (format == std::end(textFormats) || data.isEmpty())
        return std::nullopt;
    std::optional<QString> text;
    switch (format->encoding) {
    case Encoding::Utf8:
        text = QString::fromUtf8(data);
        break;
    case Encoding::Latin1:
        text = QString::fromLatin1(data);
        break;
    case Encoding::Compound:
        text = FromCompoundText(data);
        break;
    }
    // Bytes that are not empty can still decode to nothing, as a lone UTF-8 byte order mark does.
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}
