#pragma once

// The program's window and records, set up for the benchmarks that drive it.

#include "monitor.h"
#include "node.h"

#include <QSize>

class QWidget;

// Starts the program's window the way the program does, on Qt's offscreen platform unless
// QT_QPA_PLATFORM is set, and shows it.
void OpenMainWindow();

// Processes events until the widget's window is on screen; exits the program after 10 s.
void WaitUntilExposed(QWidget* widget);

// The main window's size.
QSize WindowSize();

// The i-th record of a varied set.
monitor MonitorRecord(int i);
