#include "controls/TEdit.h"

#include "controls/PastedText.h"
#include "text/QtText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>

#include <limits>
#include <optional>

namespace {

// Each blink of the cursor redraws the edit's whole text, which for a long pasted text costs
// time in proportion to its length, twice a second. Longer texts get a cursor that stays shown.
constexpr qsizetype longestBlinkingText = 4096;

// QLineEdit keeps 16 bytes of undo history for each character typed, pasted or deleted, and
// the memory of its longest history until the edit goes. So pastes and the removal of a
// selection are done here, leaving it only what is typed, which it is made to drop once it
// holds this many.
constexpr qsizetype longestQtHistory = 4096;

// An entry of the edit's context menu: text translated as in Qt's standard menu, then key's
// shortcut where context menus show shortcuts, and the theme's icon, if it has one.
QAction* AddMenuEntry(QMenu& menu, const char* text, std::optional<QKeySequence::StandardKey> key,
                      const QString& icon, bool enabled) {
    QString shown = QCoreApplication::translate("QLineEdit", text);
    if (key && QGuiApplication::styleHints()->showShortcutsInContextMenus())
        shown += '\t' + QKeySequence(*key).toString(QKeySequence::NativeText);
    QAction* entry = menu.addAction(shown);
    if (const QIcon themed = QIcon::fromTheme(icon); !themed.isNull())
        entry->setIcon(themed);
    entry->setEnabled(enabled);
    return entry;
}

// Whether QLineEdit takes the key's text as typed: printable, with no Ctrl or Meta.
bool IsTyping(const QKeyEvent& event) {
    return !event.text().isEmpty() && event.text().front().isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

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
    history_.Clear();
    ShowText(static_cast<int>(text_.Shown().size()));
}

void TEdit::Undo() {
    const std::optional<TextChange> change = isReadOnly() ? std::nullopt : history_.Undo();
    if (!change)
        return;
    text_.Replace(change->position, change->inserted.size(), change->removed);
    ShowText(static_cast<int>(change->position + change->removed.size()));
}

void TEdit::Redo() {
    const std::optional<TextChange> change = isReadOnly() ? std::nullopt : history_.Redo();
    if (!change)
        return;
    text_.Replace(change->position, change->removed.size(), change->inserted);
    ShowText(static_cast<int>(change->position + change->inserted.size()));
}

// Every change of what the edit shows, the user's or a program's, comes here.
void TEdit::TakeShownText(const QString& shown) {
    TextChange change = text_.TakeShown(shown);
    if (!change.removed.isEmpty() || !change.inserted.isEmpty()) {
        unitsInQtHistory_ += change.removed.size() + change.inserted.size();
        history_.Record(std::move(change));
    }
    // Characters to picture came in, or QLineEdit's history grew long: shown anew.
    if (text_.Shown() != shown || unitsInQtHistory_ > longestQtHistory)
        ShowText(cursorPosition());
    UpdateCursorBlink();
}

void TEdit::ShowText(int cursor) {
    unitsInQtHistory_ = 0;
    setText(text_.Shown());
    setCursorPosition(cursor);
}

void TEdit::CopySelection(QClipboard::Mode mode) const {
    QGuiApplication::clipboard()->setText(text_.Text().mid(selectionStart(), selectionLength()),
                                          mode);
}

void TEdit::CutSelection() {
    if (!hasSelectedText())
        return;
    CopySelection(QClipboard::Clipboard);
    ReplaceSelection({});
}

// Nothing readable, or an owner that does not answer, leaves the text as it is.
void TEdit::PasteFrom(QClipboard::Mode mode) {
    if (const std::optional<QString> pasted = PastedText(mode))
        ReplaceSelection(*pasted);
}

void TEdit::ReplaceSelection(const QString& text) {
    if (isReadOnly() || (text.isEmpty() && !hasSelectedText()))
        return;
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    TextChange change{start, text_.Text().mid(start, selectionLength()), text};
    text_.Replace(change.position, change.removed.size(), change.inserted);
    history_.Record(std::move(change));
    ShowText(static_cast<int>(start + text.size()));
}

void TEdit::CorrectPrimarySelection() const {
    if (hasSelectedText() && text_.Text() != text() &&
        QGuiApplication::clipboard()->supportsSelection())
        CopySelection(QClipboard::Selection);
}

// Qt's standard menu, made here because Qt's asks the clipboard for its text, which waits 5 s
// for each format it tries from an owner that does not answer. Its undo, redo, cut, copy, paste
// and delete are the edit's own.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const auto add = [menu, this](const char* text, std::optional<QKeySequence::StandardKey> key,
                                  const char* icon, bool enabled, auto triggered) {
        connect(AddMenuEntry(*menu, text, key, QLatin1String(icon), enabled), &QAction::triggered,
                this, triggered);
    };
    const bool editable = !isReadOnly();
    if (editable) {
        add("&Undo", QKeySequence::Undo, "edit-undo", history_.CanUndo(), [this] { Undo(); });
        add("&Redo", QKeySequence::Redo, "edit-redo", history_.CanRedo(), [this] { Redo(); });
        menu->addSeparator();
        add("Cu&t", QKeySequence::Cut, "edit-cut", hasSelectedText(), [this] { CutSelection(); });
    }
    add("&Copy", QKeySequence::Copy, "edit-copy", hasSelectedText(),
        [this] { CopySelection(QClipboard::Clipboard); });
    if (editable) {
        // Enabled where it cannot be known whether there is text: the paste then finds out.
        add("&Paste", QKeySequence::Paste, "edit-paste",
            OffersText(QClipboard::Clipboard).value_or(true),
            [this] { PasteFrom(QClipboard::Clipboard); });
        add("Delete", std::nullopt, "edit-delete", hasSelectedText(),
            [this] { ReplaceSelection({}); });
    }
    menu->addSeparator();
    const bool allSelected = selectionStart() == 0 && selectionLength() == text().size();
    add("Select All", QKeySequence::SelectAll, "edit-select-all", !text().isEmpty() && !allSelected,
        [this] { selectAll(); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (event->matches(QKeySequence::Undo))
            Undo();
        else
            Redo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (hasSelectedText()) {
        const bool cut = event->matches(QKeySequence::Cut);
        if (cut || event->matches(QKeySequence::Copy)) {
            if (cut)
                CutSelection();
            else
                CopySelection(QClipboard::Clipboard);
            event->accept();
            return;
        }
        const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        if ((erase && event->modifiers() == Qt::NoModifier) || IsTyping(*event)) {
            ReplaceSelection({});
            if (erase) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
    CorrectPrimarySelection();
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    CorrectPrimarySelection();
}

// A text dropped on the edit goes in where it was dropped, as a paste does.
void TEdit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    ReplaceSelection(event->mimeData()->text());
    event->acceptProposedAction();
}

// A middle click pastes the primary selection where the press put the cursor.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    CorrectPrimarySelection();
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
