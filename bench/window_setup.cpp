/*
 * Brings up the main window through Application and supplies the waiting, sizing and sample
 * records used to drive it. OpenMainWindow has to run before WindowSize, which reads Form1.
 */
#include "window_setup.h"

#include "Unit1.h"
#include "application/TApplication.h"
#include "text_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

void OpenMainWindow() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize();
    Application->CreateForm<TForm1>(&Form1);
    Form1->show();
    WaitUntilExposed(Form1);
}

void WaitUntilExposed(QWidget* widget) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QWindow* window = widget->windowHandle();
        // The handle is null until the widget has a native window, so it is fetched again on each
        // pass.
        if (window != nullptr && window->isExposed())
            return;
        if (waited.elapsed() > 10'000) {
            std::fprintf(stderr, "the window was not exposed within 10 s\n");
            std::exit(1);
        }
        QApplication::processEvents();
    }
}

QSize WindowSize() {
    return Form1->size();
}

monitor MonitorRecord(int i) {
    static const char* const makers[] = {"Samsung", "LG", "Sony", "Philips", "ViewSonic"};
    monitor m{};
    copy_text_field(m.firma, makers[i % std::size(makers)]);
    char marka[16];
    std::snprintf(marka, sizeof marka, "M%d", i);
    copy_text_field(m.marka, marka);
    // For i = 47 the record is "Sony", "M47", 67, 147: chastota repeats every 40 records, while
    // zena keeps rising.
    m.chastota = 60 + i % 40;
    m.zena = 100 + i;
    return m;
}
