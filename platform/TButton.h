#pragma once

#include <QPushButton>

#include <functional>

// OnClick runs for every click (mouse, keyboard, accessibility); an exception it throws is shown
// by Application->HandleException and never reaches Qt.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    std::function<void()> OnClick;

private:
    void DispatchClick() noexcept;
};
