// Prints how long the error box takes to appear, painted, for the longest texts an edit can
// hold: the median of five runs and their spread, in milliseconds. "box" times the box alone;
// "click" times a click on the Add button of the real window with the text in the price field.
#include "Unit1.h"
#include "application/TApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The time from starting `action` until the box it opens has been painted.
double MillisecondsToBox(const std::function<void()>& action) {
    QElapsedTimer clock;
    double shown = -1;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->grab(); // paints it
            shown = clock.nsecsElapsed() / 1e6;
            box->accept();
        }
    });
    clock.start();
    action();
    return shown;
}

void PrintMedian(const char* how, const char* name, const std::function<void()>& action) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(MillisecondsToBox(action));
    std::sort(runs.begin(), runs.end());
    std::printf("%-5s %-34s median %7.1f ms  (min %.1f, max %.1f)\n", how, name, runs[2], runs[0],
                runs[4]);
}

} // namespace

int main() {
    Application->Initialize();
    Application->CreateForm<TForm1>(&Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;

    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"1 MiB of digits", QString(1 << 20, '9')},
        {"\"9 \" repeated to 1 MiB", QString("9 ").repeated(1 << 19)},
        {"'a' + 32,767 combining accents", "a" + QString(32767, QChar(0x301))},
        {"'a' + 256 Ki combining accents", "a" + QString(1 << 18, QChar(0x301))},
        {"256 Ki characters outside the BMP",
         QString::fromUtf8("\xF0\x9F\x96\xA5").repeated(1 << 18)},
        {"a short text", "abc"},
    };
    for (const auto& t : texts) {
        const Exception error(("'" + t.text + "' is not a valid integer value").toStdString());
        PrintMedian("box", t.name, [&error] { Application->ShowException(&error); });

        QGuiApplication::clipboard()->setText(t.text);
        QTest::keyClick(Form1->Edit4, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Form1->Edit4, Qt::Key_V, Qt::ControlModifier);
        PrintMedian("click", t.name, [] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); });
    }
}
