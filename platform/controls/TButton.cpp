/*
 * Turns an unmodified Return or Enter into an ordinary click, so keyboard and mouse reach OnClick
 * through the same clicked signal.
 */
#include "controls/TButton.h"

#include "application/TApplication.h"

#include <QKeyEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &TButton::DispatchClick);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that flag is masked out; Ctrl+Return still goes to
    // QPushButton.
    const bool unmodified = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || !unmodified) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // One click per press: a held key's repeats press nothing more.
    if (!event->isAutoRepeat()) {
        click();
    }
    // Repeats are accepted too, so a held key does not pass on to the parent widget.
    event->accept();
}

void TButton::DispatchClick() noexcept {
    Application->RunHandler(OnClick);
}
