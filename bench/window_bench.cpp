// The window's listing, its Add command and its start, each against a baseline. Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "paired_report.h"
#include "window_setup.h"

#include "Conversions.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Empties st and fills it with `records` records, sized for the grid as after that many Adds.
void HoldRecords(int records) {
    st = stack();
    for (int i = 0; i < records; ++i)
        st.push(MonitorRecord(i));
    Form1->StringGrid1->SetRowCount(records + 2);
    ShowStack(st);
    QApplication::processEvents();
}

void Release() {
    st = stack();
    Form1->StringGrid1->SetRowCount(2);
    ShowStack(st);
    QApplication::processEvents();
}

// Delivers queued calls, such as the grid's flush of its writes to the views, but leaves the
// repaint they ask for: that costs the same for any number of records and is measured apart.
void DeliverQueuedCalls() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

// ShowStack into the real, shown grid, with the flush that tells the views.
void ShowStackGrid(benchmark::State& state) {
    HoldRecords(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ShowStack(st);
        DeliverQueuedCalls();
    }
    Release();
}

// The same walk of the stack, written into a shown QTableWidget of the grid's size and row
// count, one new item per cell, as a port to that widget would do it.
void ShowStackTableWidget(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    HoldRecords(records);
    QTableWidget table(records + 1, 4);
    table.resize(Form1->StringGrid1->size());
    table.show();
    WaitUntilExposed(&table);
    for (auto _ : state) {
        stack s = st;
        stack reversed;
        for (int row = 0; !s.empty(); ++row) {
            const node taken = *s.pop();
            reversed.push(record_of(taken));
            table.setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(taken.firma)));
            table.setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(taken.marka)));
            table.setItem(row, 2, new QTableWidgetItem(QString::number(taken.chastota)));
            table.setItem(row, 3, new QTableWidgetItem(QString::number(taken.zena)));
        }
        while (!reversed.empty())
            s.push(record_of(*reversed.pop()));
        DeliverQueuedCalls();
    }
    Release();
}

// ShowStack's own work with no grid: the same blanking, pops, pushes and string stores into a
// plain vector laid out like the grid's cells.
void ShowStackFloor(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    HoldRecords(records);
    constexpr int cols = 5;
    const int rows = records + 2;
    std::vector<std::string> cells(static_cast<std::size_t>(rows) * cols);
    const auto cell = [&cells](int col, int row) -> std::string& {
        return cells[static_cast<std::size_t>(row) * cols + static_cast<std::size_t>(col)];
    };
    for (auto _ : state) {
        stack s = st;
        stack reversed;
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c <= 4; ++c)
                cell(c, r) = "";
        for (int b = 1; !s.empty(); ++b) {
            const node taken = *s.pop();
            reversed.push(record_of(taken));
            cell(1, b) = taken.firma;
            cell(2, b) = taken.marka;
            cell(3, b) = IntToStr(taken.chastota);
            cell(4, b) = IntToStr(taken.zena);
        }
        while (!reversed.empty())
            s.push(record_of(*reversed.pop()));
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
    Release();
}

// One click on Add with the stack holding state.range(0) records: the handler with its relist
// and the grid's flush. Undone untimed, so every click sees the same stack.
void AddClick(benchmark::State& state) {
    HoldRecords(static_cast<int>(state.range(0)));
    Form1->Edit1->SetText("Samsung");
    Form1->Edit2->SetText("SyncMaster");
    Form1->Edit3->SetText("85");
    Form1->Edit4->SetText("250");
    TStringGrid* grid = Form1->StringGrid1;
    for (auto _ : state) {
        const auto start = Clock::now();
        Form1->Button1->click();
        DeliverQueuedCalls();
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        st.pop();
        grid->SetRowCount(grid->RowCount() - 1);
        QApplication::processEvents();
    }
    Release();
}

// Repaints the grid's cells, 1,000 records listed; against the same for the QTableWidget.
void RepaintGrid(benchmark::State& state) {
    HoldRecords(1'000);
    for (auto _ : state)
        Form1->StringGrid1->viewport()->repaint();
    Release();
}

void RepaintTableWidget(benchmark::State& state) {
    constexpr int records = 1'000;
    QTableWidget table(records + 1, 4);
    table.resize(Form1->StringGrid1->size());
    for (int row = 0; row < records; ++row) {
        const monitor m = MonitorRecord(records - 1 - row);
        table.setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(m.firma)));
        table.setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(m.marka)));
        table.setItem(row, 2, new QTableWidgetItem(QString::number(m.chastota)));
        table.setItem(row, 3, new QTableWidgetItem(QString::number(m.zena)));
    }
    table.show();
    WaitUntilExposed(&table);
    for (auto _ : state)
        table.viewport()->repaint();
}

// What CreateForm does for the main window, then showing it until it is on screen. The form is
// made directly, as TApplication keeps the forms it creates for the program's life.
void StartWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto* form = new TForm1;
        TForm1* const main = std::exchange(Form1, form);
        form->FormCreate();
        form->show();
        WaitUntilExposed(form);
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        Form1 = main;
        delete form;
        QApplication::processEvents();
    }
}

// An empty top-level widget of the window's size, made and shown the same way.
void StartEmptyWidget(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto* widget = new QWidget;
        widget->resize(WindowSize());
        widget->show();
        WaitUntilExposed(widget);
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        delete widget;
        QApplication::processEvents();
    }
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
    for (auto _ : state) {
        const auto start = Clock::now();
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
        window->show();
        WaitUntilExposed(window);
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        delete window;
        QApplication::processEvents();
    }
}

void ListingSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(ShowStackGrid)->Apply(ListingSizes);
BENCHMARK(ShowStackTableWidget)->Apply(ListingSizes);
BENCHMARK(ShowStackFloor)->Apply(ListingSizes);
BENCHMARK(AddClick)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintTableWidget)->Unit(benchmark::kMicrosecond);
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

    std::vector<Pair> pairs;
    for (const char* n : {"1000", "10000", "100000"}) {
        const std::string records = n;
        pairs.push_back({"ShowStack " + records + ": QTableWidget / grid",
                         "ShowStackTableWidget/" + records, "ShowStackGrid/" + records, 2.0,
                         true});
        pairs.push_back({"ShowStack " + records + ": grid / floor", "ShowStackGrid/" + records,
                         "ShowStackFloor/" + records, 3.0});
    }
    pairs.push_back({"Add click: 100,000 records / 10,000", "AddClick/100000/manual_time",
                     "AddClick/10000/manual_time", 12.0});
    pairs.push_back({"repaint, 1,000 records: grid / QTableWidget", "RepaintGrid",
                     "RepaintTableWidget", 0.0});
    pairs.push_back({"window start: TForm1 / empty QWidget", "StartWindow/manual_time",
                     "StartEmptyWidget/manual_time", 1.5});
    pairs.push_back({"window start: TForm1 / same controls, stock Qt", "StartWindow/manual_time",
                     "StartStockQtWindow/manual_time", 0.0});
    return RunPaired(argc, argv, pairs);
}
