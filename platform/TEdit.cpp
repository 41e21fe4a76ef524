#include "TEdit.h"

#include "QtText.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
}

AnsiString TEdit::GetText() const {
    return ToAnsiString(text());
}

void TEdit::SetText(const AnsiString& text) {
    setText(ToQString(text));
}
