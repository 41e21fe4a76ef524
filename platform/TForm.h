#pragma once

#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

// Builds a form's controls, e.g. from a compiled Qt Designer layout.
using LayoutLoader = void (*)(QWidget* form);

template <class Layout> void LoadLayout(QWidget* form) {
    Layout().setupUi(form);
}

class TForm : public QWidget {
    Q_OBJECT

public:
    // Loads the layout first, so a derived form's member initialisers can Find its controls.
    explicit TForm(LayoutLoader load);

    // Closing the main form ends Application->Run.
    void Close();

    // The control of that name and type anywhere below the form; throws std::logic_error when
    // there is none, so a layout mismatch fails at once.
    template <class Control> Control* Find(const char* objectName) const;

    std::function<void()> OnCreate;

protected:
    void closeEvent(QCloseEvent* event) override;
};

template <class Control> Control* TForm::Find(const char* objectName) const {
    if (auto* control = findChild<Control*>(QString::fromUtf8(objectName))) {
        return control;
    }
    throw std::logic_error(std::string("the layout has no control named ") + objectName +
                           " of the expected type");
}
