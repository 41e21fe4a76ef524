#include "controls/TLabel.h"

#include "text/QtText.h"

#include <algorithm>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

AnsiString TLabel::GetText() const {
    return FromQString(text());
}

void TLabel::SetText(std::string_view text) {
    const QString shown = ToQString(text);
    setText(shown);
    resize(std::max(1, fontMetrics().horizontalAdvance(shown)), height());
}
