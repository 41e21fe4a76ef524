#pragma once

// Characters that would hide themselves or reorder the text around them, shown visibly; and the
// text a field with such pictures stands for.

#include <QString>

// One change of a text: at position, removed was replaced by inserted.
struct TextChange {
    qsizetype position = 0;
    QString removed;
    QString inserted;
};

// The text with each C0 control character and DEL as its picture from the Control Pictures
// block (U+0000 as U+2400 "␀"), and each C1 control, direction control or isolate (U+202E,
// U+2067 ...) and line or paragraph separator as U+FFFD "�", so none hides, cuts or reorders
// what follows it. One UTF-16 unit stands for one, so positions in the two texts agree.
QString WithControlPictures(const QString& text);

// The text as a label, a grid cell or a message shows it: the C0 control characters and DEL as
// their pictures, the other characters WithControlPictures replaces as their code, "<U+202E>".
QString WithVisibleControls(const QString& text);

// An edit's whole text beside the text it shows, in which control characters are pictured.
class PicturedText {
public:
    void Set(const QString& text);
    const QString& Text() const { return text_; }
    const QString& Shown() const { return shown_; }

    // Takes what the edit shows after the user changed it: the change is carried into Text()
    // and returned, empty when nothing changed. Shown() then differs from shown where the
    // change brought in characters that are pictured.
    TextChange TakeShown(const QString& shown);
    // Replaces count characters of Text() at position with text.
    void Replace(qsizetype position, qsizetype count, const QString& text);

private:
    QString text_;
    QString shown_;
};
