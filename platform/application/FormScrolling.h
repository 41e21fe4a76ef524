#pragma once

// A form's controls in a scroll area where the screen is too small for its layout, so every
// control stays reachable; a form that fits is left exactly as it is.

#include <QSize>

class QWidget;

// Where layoutSize exceeds available along either side, moves every child of form into a
// content widget of the form's size inside a scroll area that fills the form, keeping the tab
// order and the stacking order, and scrolls each control that takes the focus into view. Returns
// the client size the controls then need: layoutSize where it fits, else layoutSize with room for
// the scroll bars, which the caller bounds by the screen.
QSize ScrollWhereLayoutDoesNotFit(QWidget* form, QSize layoutSize, QSize available);
