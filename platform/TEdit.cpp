#include "TEdit.h"

#include "QtText.h"

#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit cuts text beyond 32,767 characters without a word; an edit here holds whatever
    // is typed or pasted, so a long number is read whole and reported if it is not one.
    setMaxLength(std::numeric_limits<int>::max());
}

AnsiString TEdit::GetText() const {
    return FromQString(text());
}

void TEdit::SetText(const AnsiString& text) {
    setText(ToQString(text));
}
