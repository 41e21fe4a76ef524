#pragma once

// ShowErrorBox, the modal box that reports an error in plain text.

#include <QString>

class QIcon;
class QWidget;

// Shows message in a modal error box over parent, always as plain text, with control characters
// as their pictures or codes (WithVisibleControls). A message that would not fit the screen is
// wrapped, and its middle is left out with a line saying how long it was, so the box and its button
// stay on the screen. A message that fits one line is shown as it is.
void ShowErrorBox(QWidget* parent, const QString& title, const QString& message);

// Gives every later box a window icon of its own: windowIcon's 32 x 32 picture, drawn now. Opening
// a box then hands the X server that one picture, where the window's icon would have every size
// read from the theme and converted, with memory that may have run out.
void KeepErrorBoxIcon(const QIcon& windowIcon);

// Draws the style's critical icon, which every later box shows, now: at the device pixel ratio
// of each screen, and of each screen added later. A box that drew its own would leave a new
// entry in Qt's pixmap cache each time, and would draw it with memory that may have run out.
void KeepErrorBoxCriticalIcon();
