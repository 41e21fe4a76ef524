#pragma once

#include <QAbstractNativeEventFilter>

class TForm;

// While it lives, closes the form when another X client destroys the form's window (for
// instance `xdotool windowclose`), so a main window that is gone ends Run as a close does.
// Other platforms have no such event, so there it does nothing.
class DestroyedWindowWatch : public QAbstractNativeEventFilter {
public:
    explicit DestroyedWindowWatch(TForm* form);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    TForm* const form_;
};
