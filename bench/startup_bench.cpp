// The window's start against an empty widget and against the same controls in stock Qt. Runs
// on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "paired_report.h"
#include "window_setup.h"

#include "Unit1.h"
#include "application/TApplication.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Makes a top-level widget with make() and shows it until it is on screen, timed; then deletes
// it, untimed.
template <class Make> void TimeUntilShown(benchmark::State& state, Make make) {
    for (auto _ : state) {
        const auto start = Clock::now();
        QWidget* widget = make();
        widget->show();
        WaitUntilExposed(widget);
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        delete widget;
        QApplication::processEvents();
    }
}

// What CreateForm does for the main window, then showing it until it is on screen. The form is
// made directly, as TApplication keeps the forms it creates for the program's life.
void StartWindow(benchmark::State& state) {
    TimeUntilShown(state, [] {
        auto* form = new TForm1;
        TForm1* const main = std::exchange(Form1, form);
        form->FormCreate();
        Form1 = main;
        return form;
    });
}

// An empty top-level widget of the window's size, made and shown the same way.
void StartEmptyWidget(benchmark::State& state) {
    TimeUntilShown(state, [] {
        auto* widget = new QWidget;
        widget->resize(WindowSize());
        return widget;
    });
}

// One control of the main window: its kind, place, text and font.
struct Control {
    enum Kind { Grid, Button, Edit, Label } kind;
    QRect geometry;
    QString text;
    QFont font;
};

// The main window's controls, read from the real window.
std::vector<Control> ControlsOf(const TForm1& form) {
    std::vector<Control> controls;
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        Control c{Control::Label, w->geometry(), {}, w->font()};
        if (qobject_cast<TStringGrid*>(w)) {
            c.kind = Control::Grid;
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            c.kind = Control::Button;
            c.text = button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            c.kind = Control::Edit;
            c.text = edit->text();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            c.text = label->text();
        } else {
            continue;
        }
        controls.push_back(c);
    }
    return controls;
}

// The same controls from stock Qt classes, a QTableWidget for the grid, on a plain QWidget of
// the window's size and font: the window without this program's class layer.
void StartStockQtWindow(benchmark::State& state) {
    const std::vector<Control> controls = ControlsOf(*Form1);
    const QFont font = Form1->font();
    const QString title = Form1->windowTitle();
    TimeUntilShown(state, [&] {
        auto* window = new QWidget;
        window->resize(WindowSize());
        window->setFont(font);
        window->setWindowTitle(title);
        for (const Control& c : controls) {
            QWidget* w = nullptr;
            switch (c.kind) {
            case Control::Grid: {
                auto* table = new QTableWidget(1, 4, window);
                table->setHorizontalHeaderLabels({"firma", "marka", "chastota", "zena"});
                table->setEditTriggers(QAbstractItemView::NoEditTriggers);
                table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
                table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
                w = table;
                break;
            }
            case Control::Button:
                w = new QPushButton(c.text, window);
                break;
            case Control::Edit:
                w = new QLineEdit(c.text, window);
                break;
            case Control::Label:
                w = new QLabel(c.text, window);
                break;
            }
            w->setGeometry(c.geometry);
            w->setFont(c.font);
        }
        return window;
    });
}

} // namespace

BENCHMARK(StartWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StartEmptyWidget)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StartStockQtWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    OpenMainWindow();
    // The first window of a process loads fonts and styles: pay that for both start cases here.
    for (int i = 0; i < 3; ++i) {
        auto* form = new TForm1;
        TForm1* const main = std::exchange(Form1, form);
        form->FormCreate();
        form->show();
        WaitUntilExposed(form);
        Form1 = main;
        delete form;
        auto* widget = new QWidget;
        widget->resize(WindowSize());
        widget->show();
        WaitUntilExposed(widget);
        delete widget;
        QApplication::processEvents();
    }

    return RunPaired(argc, argv,
                     {
                         {"window start: TForm1 / empty QWidget", "StartWindow/manual_time",
                          "StartEmptyWidget/manual_time", 0.0},
                         {"window start: TForm1 / same controls, stock Qt",
                          "StartWindow/manual_time", "StartStockQtWindow/manual_time", 0.0},
                     });
}
