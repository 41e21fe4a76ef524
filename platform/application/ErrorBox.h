#pragma once

#include <QString>

class QWidget;

// Shows message in a modal error box over parent, always as plain text, with control characters
// as their pictures or codes (WithVisibleControls). A message that would not fit the screen is
// wrapped, and its middle is left out with a line saying how long it was, so the box and its button
// stay on the screen. A message that fits one line is shown as it is.
void ShowErrorBox(QWidget* parent, const QString& title, const QString& message);
