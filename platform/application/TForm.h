#pragma once

// TForm, the base of every window: its layout, its place on the screen, Close and Find.

#include "text/AnsiString.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

// Builds a form's controls, e.g. from a compiled Qt Designer layout.
using LayoutLoader = void (*)(QWidget* form);

class Announcer;

template <class Layout> void LoadLayout(QWidget* form) {
    Layout().setupUi(form);
}

// The layout's position and size are the outer frame's, as on the original platform: once a
// window manager has framed the form, the client area shrinks by the frame so the frame keeps
// the layout's size. Without a frame the client area has the layout's size. A frame that would
// not fit on the screen at the layout's position is moved onto it; on a screen too small for the
// layout, the frame takes the screen's size at most and the controls scroll inside it.
class TForm : public QWidget {
    Q_OBJECT

public:
    // Loads the layout first, so a derived form's member initialisers can Find its controls.
    explicit TForm(LayoutLoader load);

    // Closing the main form ends Application->Run.
    void Close();

    // Presents text to a screen reader at once, wherever the focus is; shows nothing.
    void Announce(const AnsiString& text);

    // The control of that name and type anywhere below the form; throws std::logic_error when
    // there is none, so a layout mismatch fails at once.
    template <class Control> Control* Find(const char* objectName) const;

    std::function<void()> OnCreate;

signals:
    // A close of the form was accepted; Application->Run ends on the main form's.
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FitFrameToLayoutSize();

    QSize layoutSize_;
    QSize scrolledSize_; // the client size scrolled controls need; invalid where they fit
    bool frameFitted_ = false;
    Announcer* announcer_ = nullptr;
};

template <class Control> Control* TForm::Find(const char* objectName) const {
    if (auto* control = findChild<Control*>(QString::fromUtf8(objectName))) {
        return control;
    }
    throw std::logic_error(std::string("the layout has no control named ") + objectName +
                           " of the expected type");
}
