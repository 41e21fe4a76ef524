#include "text/ControlPictures.h"

#include <algorithm>

namespace {

constexpr char16_t firstControlPicture = 0x2400; // pictures U+0000 to U+001F in order
constexpr char16_t deletePicture = 0x2421;
constexpr char16_t deleteCharacter = 0x7f;

// At most this many states, of at most this many UTF-16 units in all, are remembered.
constexpr std::size_t rememberedStates = 32;
constexpr qsizetype rememberedUnits = 4 << 20;

qsizetype CommonPrefix(QStringView a, QStringView b) {
    const auto [mismatch, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return mismatch - a.begin();
}

qsizetype CommonSuffix(QStringView a, QStringView b) {
    const auto [mismatch, unused] = std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend());
    return mismatch - a.rbegin();
}

bool IsControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == deleteCharacter;
}

} // namespace

// A text with no control characters is returned as it is, sharing its characters.
QString WithControlPictures(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), IsControl))
        return text;
    QString shown = text;
    for (QChar& c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(firstControlPicture + c.unicode());
        else if (c.unicode() == deleteCharacter)
            c = QChar(deletePicture);
    }
    return shown;
}

void PicturedText::Set(const QString& text) {
    text_ = text;
    shown_ = WithControlPictures(text);
    Remember();
}

bool PicturedText::TakeShown(const QString& shown) {
    if (shown == shown_)
        return false;
    const auto earlier = std::find_if(remembered_.begin(), remembered_.end(),
                                      [&shown](const auto& state) { return state.first == shown; });
    if (earlier != remembered_.end()) {
        shown_ = earlier->first;
        text_ = earlier->second;
        return false;
    }
    // One run of the old text was replaced: what the edit shows before and after it still
    // pictures the old text there.
    const qsizetype before = CommonPrefix(shown_, shown);
    const qsizetype after =
        std::min(CommonSuffix(shown_, shown), std::min(shown_.size(), shown.size()) - before);
    text_ = text_.first(before) + shown.sliced(before, shown.size() - before - after) +
            text_.last(after);
    if (text_ == shown)
        text_ = shown; // shares the edit's characters
    shown_ = WithControlPictures(shown);
    Remember();
    return shown_ != shown;
}

void PicturedText::Remember() {
    if (shown_ == text_)
        return;
    remembered_.emplace_front(shown_, text_);
    qsizetype units = 0;
    const auto kept = std::find_if(remembered_.begin(), remembered_.end(), [&units](const auto& s) {
        units += s.first.size() + s.second.size();
        return units > rememberedUnits;
    });
    remembered_.erase(kept, remembered_.end());
    if (remembered_.size() > rememberedStates)
        remembered_.resize(rememberedStates);
}
