#pragma once

#include "AnsiString.h"

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);
    ~TEdit() override;

    AnsiString GetText() const;
    void SetText(const AnsiString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateCursorBlink();

    // The application's cursor flash time, kept while this edit holds it at 0.
    int heldFlashTime_ = -1;
};
