#pragma once

// Announcer, what the window tells a screen reader without moving the focus.

#include "text/AnsiString.h"

#include <QWidget>

// Presents short texts to a screen reader without moving the focus, and shows nothing on
// screen: it draws nothing, takes no room, no clicks and no focus.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    // Each call is presented, the same text again too.
    void Announce(const AnsiString& text);
};
