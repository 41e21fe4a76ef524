#pragma once

// Reading an X selection from the client that owns it, with a bound on each wait for that client.

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

class QEventLoop;

// What the owner of a selection gave when asked for it in one format.
struct SelectionData {
    enum class Outcome {
        Given,
        // The owner said it cannot give that format.
        Refused,
        // The owner did not answer, or stopped sending, within the wait.
        Silent,
    };
    Outcome outcome = Outcome::Silent;
    // The type and unit size (8, 16 or 32 bits) the owner gave the bytes as.
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    QByteArray data;
};

// Asks for a selection by a window of its own, so Qt's clipboard never takes the answers. Each
// wait for the owner, for its answer or for the next part of a large transfer (INCR), lasts at
// most waitMs and a last look of 50 ms, while other events but user input are handled.
class SelectionTransfer : public QAbstractNativeEventFilter {
public:
    SelectionTransfer(xcb_connection_t* connection, xcb_atom_t selection, int waitMs);
    ~SelectionTransfer() override;
    SelectionTransfer(const SelectionTransfer&) = delete;
    SelectionTransfer& operator=(const SelectionTransfer&) = delete;

    // The selection in target's format, all of it, however many parts the owner sends it in.
    SelectionData Convert(xcb_atom_t target);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    // The property whole, deleted once read; none where the window has no such property.
    std::optional<SelectionData> TakeProperty();
    // Handles events until flag is set or waitMs pass, then takes one last look; whether it
    // was set, and clears it.
    bool WaitFor(bool& flag);
    void RunEvents(bool& flag, int ms);

    xcb_connection_t* const connection_;
    const xcb_atom_t selection_;
    const int waitMs_;
    xcb_window_t window_;
    xcb_atom_t property_;
    xcb_atom_t incr_;
    xcb_atom_t awaitedTarget_ = XCB_ATOM_NONE;
    bool answered_ = false;
    xcb_atom_t answerProperty_ = XCB_ATOM_NONE;
    // A value was written to property_: an answer, or the next part of an INCR transfer.
    bool written_ = false;
    // The loop of WaitFor, and the flag it waits for.
    QEventLoop* waiting_ = nullptr;
    bool* awaited_ = nullptr;
};
