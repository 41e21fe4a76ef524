/*
 * Forwards Qt's clicked signal to OnClick, if one is set, and keeps its exceptions out of Qt.
 */
#include "TButton.h"

#include "TApplication.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &TButton::DispatchClick);
}

void TButton::DispatchClick() noexcept {
    try {
        if (OnClick) {
            OnClick();
        }
    } catch (...) {
        Application->HandleException();
    }
}
