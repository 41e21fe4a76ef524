#include "text/ControlPictures.h"

#include <algorithm>

namespace {

constexpr char16_t firstControlPicture = 0x2400; // pictures U+0000 to U+001F in order
constexpr char16_t deletePicture = 0x2421;
constexpr char16_t deleteCharacter = 0x7f;
constexpr char16_t replacementCharacter = 0xfffd;

qsizetype CommonPrefix(QStringView a, QStringView b) {
    const auto [mismatch, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return mismatch - a.begin();
}

qsizetype CommonSuffix(QStringView a, QStringView b) {
    const auto [mismatch, unused] = std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend());
    return mismatch - a.rbegin();
}

bool IsC0OrDelete(char16_t c) {
    return c < 0x20 || c == deleteCharacter;
}

// C1 controls, the direction marks, embeddings, overrides and isolates, and the line and
// paragraph separators: invisible, and each changes the order or the lines of what follows.
bool IsFormatControl(char16_t c) {
    return (c >= 0x80 && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool IsPictured(QChar c) {
    return IsC0OrDelete(c.unicode()) || IsFormatControl(c.unicode());
}

QChar PictureOf(char16_t c) {
    return QChar(c == deleteCharacter ? deletePicture : firstControlPicture + c);
}

} // namespace

// A text with nothing to picture is returned as it is, sharing its characters.
QString WithControlPictures(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), IsPictured))
        return text;
    QString shown = text;
    for (QChar& c : shown) {
        if (IsC0OrDelete(c.unicode()))
            c = PictureOf(c.unicode());
        else if (IsFormatControl(c.unicode()))
            c = QChar(replacementCharacter);
    }
    return shown;
}

QString WithVisibleControls(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), IsPictured))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (IsC0OrDelete(c.unicode()))
            shown += PictureOf(c.unicode());
        else if (IsFormatControl(c.unicode()))
            shown += QStringLiteral("<U+%1>")
                         .arg(static_cast<uint>(c.unicode()), 4, 16, QLatin1Char('0'))
                         .toUpper();
        else
            shown += c;
    }
    return shown;
}

void PicturedText::Set(const QString& text) {
    text_ = text;
    shown_ = WithControlPictures(text);
}

TextChange PicturedText::TakeShown(const QString& shown) {
    if (shown == shown_)
        return {};
    // One run of the old text was replaced: what the edit shows before and after it still
    // pictures the old text there.
    const qsizetype before = CommonPrefix(shown_, shown);
    const qsizetype after =
        std::min(CommonSuffix(shown_, shown), std::min(shown_.size(), shown.size()) - before);
    TextChange change{before, text_.sliced(before, text_.size() - before - after),
                      shown.sliced(before, shown.size() - before - after)};
    Replace(change.position, change.removed.size(), change.inserted);
    if (shown_ == text_ && text_ == shown) {
        text_ = shown; // shares the edit's characters
        shown_ = shown;
    }
    return change;
}

void PicturedText::Replace(qsizetype position, qsizetype count, const QString& text) {
    text_.replace(position, count, text);
    // A text cut short gives back the room it had, or a deleted paste would stay held.
    if (text_.capacity() > 2 * text_.size() + 64)
        text_.squeeze();
    shown_ = WithControlPictures(text_);
}
