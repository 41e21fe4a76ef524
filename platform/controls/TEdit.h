#pragma once

// TEdit, a one-line input field whose GetText is the text as it was typed.

#include "text/AnsiString.h"
#include "text/ControlPictures.h"

#include <QLineEdit>

#include <string_view>

// Shows control characters as their pictures (U+0000 as "␀") while GetText, and copying or
// cutting with the keys, give the text as it was typed or pasted.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);
    ~TEdit() override;

    // The text as typed or pasted. The inherited QLineEdit::text() is the text as shown, with
    // control characters as their pictures: read the field with GetText.
    AnsiString GetText() const;
    void SetText(std::string_view text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TakeShownText(const QString& shown);
    void UpdateCursorBlink();

    PicturedText text_;
    // The application's cursor flash time, kept while this edit holds it at 0.
    int heldFlashTime_ = -1;
};
