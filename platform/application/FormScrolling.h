#pragma once

// A form's controls in a scroll area where the screen is too small for its layout, so every
// control stays reachable; a form that fits is left exactly as it is.

#include <QSize>

class QWidget;

// Where layoutSize exceeds available along either side, moves every child of form into a
// content widget of the form's size inside a scroll area that fills the form, keeping the tab
// order, and scrolls each control that takes the focus into view. Returns the size the form
// then needs: layoutSize where it fits, else no more than available, with room for the scroll
// bars within that.
QSize ScrollWhereLayoutDoesNotFit(QWidget* form, QSize layoutSize, QSize available);
