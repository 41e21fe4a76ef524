// The window's listing and its Add command, each against its baselines. Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include "paired_report.h"
#include "window_setup.h"

#include "Conversions.h"
#include "Unit1.h"

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Empties st and fills it with `records` records, the grid sized and listed as after that many
// Adds.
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
void DeliverQueuedCalls() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// The baselines' walk: the pops and pushes ShowStack makes, handing each record to write(row, n)
// from the top down.
template <class Write> void WalkAsShowStack(stack s, Write write) {
    stack reversed;
    for (int row = 1; !s.empty(); ++row) {
        const node taken = *s.pop();
        reversed.push(taken);
        write(row, taken);
    }
    while (!reversed.empty())
        s.push(*reversed.pop());
}

enum class Items { New, Reused };

// Lists s in a QTableWidget from the top down: a new item for every cell, as a port to that
// widget would do it, or setText on the items a first listing made.
void ListInTableWidget(QTableWidget& table, const stack& s, Items items) {
    WalkAsShowStack(s, [&table, items](int row, const node& n) {
        const QString texts[] = {QString::fromUtf8(n.firma), QString::fromUtf8(n.marka),
                                 QString::number(n.chastota), QString::number(n.zena)};
        for (int col = 0; col < dataColumns; ++col) {
            if (items == Items::Reused)
                table.item(row - 1, col)->setText(texts[col]);
            else
                table.setItem(row - 1, col, new QTableWidgetItem(texts[col]));
        }
    });
}

// ShowStack into the real, shown grid, with the flush that tells the views.
void ShowStackGrid(benchmark::State& state) {
    HoldRecords(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ShowStack(st);
        DeliverQueuedCalls();
    }
    Release();
}

// The same records listed in a shown QTableWidget of the grid's size and row count.
void ShowStackTableWidget(benchmark::State& state, Items items) {
    const int records = static_cast<int>(state.range(0));
    HoldRecords(records);
    QTableWidget table(records + 1, dataColumns);
    table.resize(Form1->StringGrid1->size());
    table.show();
    WaitUntilExposed(&table);
    if (items == Items::Reused)
        ListInTableWidget(table, st, Items::New);
    for (auto _ : state) {
        ListInTableWidget(table, st, items);
        DeliverQueuedCalls();
    }
    Release();
}

void ShowStackTableWidgetNewItems(benchmark::State& state) {
    ShowStackTableWidget(state, Items::New);
}

void ShowStackTableWidgetSetText(benchmark::State& state) {
    ShowStackTableWidget(state, Items::Reused);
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
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c <= dataColumns; ++c)
                cell(c, r) = "";
        WalkAsShowStack(st, [&cell](int row, const node& n) {
            cell(1, row) = n.firma;
            cell(2, row) = n.marka;
            cell(3, row) = IntToStr(n.chastota);
            cell(4, row) = IntToStr(n.zena);
        });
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
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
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
    HoldRecords(1'000);
    QTableWidget table(1'001, dataColumns);
    table.resize(Form1->StringGrid1->size());
    ListInTableWidget(table, st, Items::New);
    table.show();
    WaitUntilExposed(&table);
    for (auto _ : state)
        table.viewport()->repaint();
    Release();
}

void ListingSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(ShowStackGrid)->Apply(ListingSizes);
BENCHMARK(ShowStackTableWidgetNewItems)->Apply(ListingSizes);
BENCHMARK(ShowStackTableWidgetSetText)->Apply(ListingSizes);
BENCHMARK(ShowStackFloor)->Apply(ListingSizes);
BENCHMARK(AddClick)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RepaintGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintTableWidget)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    OpenMainWindow();
    std::vector<Pair> pairs;
    for (const char* n : {"1000", "10000", "100000"}) {
        const std::string records = n;
        pairs.push_back({"ShowStack " + records + ": QTableWidget new items / grid",
                         "ShowStackTableWidgetNewItems/" + records, "ShowStackGrid/" + records, 5.0,
                         true});
        pairs.push_back({"ShowStack " + records + ": QTableWidget setText / grid",
                         "ShowStackTableWidgetSetText/" + records, "ShowStackGrid/" + records, 3.0,
                         true});
        pairs.push_back({"ShowStack " + records + ": grid / floor", "ShowStackGrid/" + records,
                         "ShowStackFloor/" + records, 1.2});
    }
    pairs.push_back({"Add click: 1,000,000 records / 100,000", "AddClick/1000000/manual_time",
                     "AddClick/100000/manual_time", 10.5});
    pairs.push_back(
        {"repaint, 1,000 records: grid / QTableWidget", "RepaintGrid", "RepaintTableWidget", 0.0});
    // Half the 570 ms one click took at 1,000,000 records before the node and grid were made
    // compact.
    const std::vector<Limit> limits = {
        {"Add click at 1,000,000 records", "AddClick/1000000/manual_time", 285.0}};
    return RunPaired(argc, argv, pairs, limits);
}
