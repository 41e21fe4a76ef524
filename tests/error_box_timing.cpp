// Prints how long the error box takes to appear, painted, for the longest texts an edit can
// hold: the median of five runs and their spread, in milliseconds.
#include "ErrorBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double MillisecondsToShow(const QString& message) {
    QElapsedTimer clock;
    double shown = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        box->grab(); // paints it
        shown = clock.nsecsElapsed() / 1e6;
        box->accept();
    });
    clock.start();
    ShowErrorBox(nullptr, QStringLiteral("monitor-stack"), message);
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"1 MiB of digits", QString(1 << 20, '9')},
        {"\"9 \" repeated to 1 MiB", QString("9 ").repeated(1 << 19)},
        {"'a' + 32,767 combining accents", "a" + QString(32767, QChar(0x301))},
        {"'a' + 1 Mi combining accents", "a" + QString(1 << 20, QChar(0x301))},
        {"256 Ki characters outside the BMP",
         QString::fromUtf8("\xF0\x9F\x96\xA5").repeated(1 << 18)},
        {"a short text", "abc"},
    };
    for (const auto& t : texts) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i)
            runs.push_back(MillisecondsToShow("'" + t.text + "' is not a valid integer value"));
        std::sort(runs.begin(), runs.end());
        std::printf("%-36s median %7.1f ms  (min %.1f, max %.1f)\n", t.name, runs[2], runs[0],
                    runs[4]);
    }
}
