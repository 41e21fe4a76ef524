#pragma once

// TButton, a push button whose OnClick runs through the application's handler.

#include <QPushButton>

#include <functional>

// OnClick runs for every click (mouse, Space, Return or keypad Enter while focused,
// accessibility), through Application->RunHandler: an exception it throws is shown and never
// reaches Qt.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DispatchClick() noexcept;
};
