#include "controls/TLabel.h"

#include "text/ControlPictures.h"
#include "text/QtText.h"

#include <algorithm>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A caption the layout set is its own text.
AnsiString TLabel::GetText() const {
    return FromQString(text() == shown_ ? text_ : text());
}

void TLabel::SetText(std::string_view text) {
    text_ = ToQString(text);
    shown_ = WithVisibleControls(text_);
    setText(shown_);
    resize(std::max(1, fontMetrics().horizontalAdvance(shown_)), height());
}
