#pragma once

// TEdit, a one-line input field whose GetText is the text as it was typed.

#include "text/AnsiString.h"
#include "text/ControlPictures.h"
#include "text/EditHistory.h"

#include <QClipboard>
#include <QLineEdit>

#include <string_view>

// Shows control characters as their pictures (U+0000 as "␀") while GetText, undo and redo,
// and copying or cutting by key, by the context menu or into the primary selection keep the
// text as it was typed, pasted or dropped. Undo and redo are the edit's own, within a budget of
// memory.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);
    ~TEdit() override;

    // The text as typed or pasted. The inherited QLineEdit::text() is the text as shown, with
    // control characters as their pictures: read the field with GetText.
    AnsiString GetText() const;
    // Writes the text and forgets the undo steps.
    void SetText(std::string_view text);

    void Undo();
    void Redo();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void TakeShownText(const QString& shown);
    // Shows the text anew with the cursor at cursor; QLineEdit's own history is dropped.
    void ShowText(int cursor);
    void CopySelection(QClipboard::Mode mode) const;
    void CutSelection();
    void PasteFrom(QClipboard::Mode mode);
    // Puts text in place of the selection, or at the cursor, as one step of the edit's history.
    void ReplaceSelection(const QString& text);
    // Puts the selection's own characters where QLineEdit put the pictures it shows.
    void CorrectPrimarySelection() const;
    void UpdateCursorBlink();

    PicturedText text_;
    EditHistory history_;
    // UTF-16 units QLineEdit's own history has taken in since ShowText last dropped it.
    qsizetype unitsInQtHistory_ = 0;
    // The application's cursor flash time, kept while this edit holds it at 0.
    int heldFlashTime_ = -1;
};
