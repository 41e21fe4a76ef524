#pragma once

// Control characters shown as their pictures, and the text a field with pictures stands for.

#include <QString>

#include <deque>
#include <utility>

// The text with each C0 control character and DEL as its picture from the Control Pictures
// block (U+0000 as U+2400 "␀"), so none hides or cuts what follows it. One UTF-16 unit stands
// for one, so positions in the two texts agree.
QString WithControlPictures(const QString& text);

// An edit's whole text beside the text it shows, in which control characters are pictured.
class PicturedText {
public:
    void Set(const QString& text);
    const QString& Text() const { return text_; }
    const QString& Shown() const { return shown_; }

    // Takes what the edit shows after the user changed it: the change is carried into Text().
    // Returns whether the edit must show Shown() instead, as the change brought in control
    // characters.
    bool TakeShown(const QString& shown);

private:
    void Remember();

    QString text_;
    QString shown_;
    // Recent states whose text held control characters, as (shown, text), newest first: when
    // undo brings one back, its pictures stand again for the characters they showed.
    std::deque<std::pair<QString, QString>> remembered_;
};
