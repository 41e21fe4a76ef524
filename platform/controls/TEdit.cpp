#include "controls/TEdit.h"

#include "controls/PastedText.h"
#include "text/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

#include <limits>

namespace {

// Each blink of the cursor redraws the edit's whole text, which for a long pasted text costs
// time in proportion to its length, twice a second. Longer texts get a cursor that stays shown.
constexpr qsizetype longestBlinkingText = 4096;

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit cuts text beyond 32,767 characters without a word; an edit here holds whatever
    // is typed or pasted, so a long number is read whole and reported if it is not one.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &TEdit::TakeShownText);
}

TEdit::~TEdit() {
    if (heldFlashTime_ >= 0) {
        QGuiApplication::styleHints()->setCursorFlashTime(heldFlashTime_);
    }
}

AnsiString TEdit::GetText() const {
    return FromQString(text_.Text());
}

void TEdit::SetText(std::string_view text) {
    text_.Set(ToQString(text));
    setText(text_.Shown());
}

// Every change of what the edit shows, the user's or a program's, comes here.
void TEdit::TakeShownText(const QString& shown) {
    if (text_.TakeShown(shown)) {
        // Control characters came in: shown as pictures, the cursor where it was. Setting the
        // text clears the undo history.
        const int cursor = cursorPosition();
        setText(text_.Shown());
        setCursorPosition(cursor);
    }
    UpdateCursorBlink();
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    UpdateCursorBlink();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    UpdateCursorBlink();
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        // Nothing readable, or an owner that does not answer, leaves the text as it is.
        if (const std::optional<QString> pasted = PastedText(QClipboard::Clipboard);
            pasted && !isReadOnly())
            insert(*pasted);
        event->accept();
        return;
    }
    const bool cut = event->matches(QKeySequence::Cut);
    if ((!cut && !event->matches(QKeySequence::Copy)) || !hasSelectedText() ||
        text_.Text() == text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The selection's own characters, not their pictures.
    QGuiApplication::clipboard()->setText(text_.Text().mid(selectionStart(), selectionLength()));
    if (cut && !isReadOnly())
        del();
    event->accept();
}

// Only the focused edit blinks, so the application's flash time is held at 0 only while this
// edit has the focus and a long text.
void TEdit::UpdateCursorBlink() {
    const bool steady = hasFocus() && text().size() > longestBlinkingText;
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady && heldFlashTime_ < 0) {
        heldFlashTime_ = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!steady && heldFlashTime_ >= 0) {
        hints->setCursorFlashTime(heldFlashTime_);
        heldFlashTime_ = -1;
    }
}
