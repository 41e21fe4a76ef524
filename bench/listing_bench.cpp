// The window's listing and its Add command against their baselines, every variant in
// interleaved rounds. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "rounds.h"
#include "window_setup.h"

#include "Unit1.h"

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int rounds = 15;

// Delivers queued calls, such as the grid's flush of its writes to the views, but leaves the
// repaint they ask for: that costs the same for any number of records and is measured apart.
void DeliverQueuedCalls() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Records first to first + records - 1, the last of them on top.
stack StackOf(int first, int records) {
    stack s;
    for (int i = first; i < first + records; ++i)
        s.push(MonitorRecord(i));
    return s;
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

// The floor, with nothing of ours: the same records in singly linked lists from malloc, listed
// into 16-byte cells in a vector with the same pops and pushes, blanking and decimal texts.
struct FloorNode {
    char firma[10];
    char marka[10];
    std::int32_t chastota;
    std::int32_t zena;
    FloorNode* next;
};

struct FloorCell {
    char bytes[15];
    unsigned char size;
};

FloorNode* FloorPush(FloorNode* top, const FloorNode& record) {
    auto* fresh = static_cast<FloorNode*>(std::malloc(sizeof(FloorNode)));
    if (fresh == nullptr)
        std::abort();
    *fresh = record;
    fresh->next = top;
    return fresh;
}

FloorNode* FloorListOf(int first, int records) {
    FloorNode* top = nullptr;
    for (int i = first; i < first + records; ++i) {
        const monitor m = MonitorRecord(i);
        FloorNode record{};
        std::memcpy(record.firma, m.firma, sizeof record.firma);
        std::memcpy(record.marka, m.marka, sizeof record.marka);
        record.chastota = m.chastota;
        record.zena = m.zena;
        top = FloorPush(top, record);
    }
    return top;
}

void FloorFree(FloorNode* top) {
    while (top != nullptr)
        std::free(std::exchange(top, top->next));
}

class FloorGrid {
public:
    explicit FloorGrid(int rows) : rows_(rows), cells_(static_cast<std::size_t>(rows) * cols) {}

    // What ShowStack does to its copy of the list whose top is `shared`.
    void List(FloorNode* shared) {
        FloorNode* s = shared; // shares the source's nodes: popping it frees nothing
        FloorNode* reversed = nullptr;
        int row = 1;
        for (; s != nullptr; ++row) {
            const FloorNode taken = *s;
            s = s->next;
            reversed = FloorPush(reversed, taken);
            Text(1, row, taken.firma, strnlen(taken.firma, sizeof taken.firma));
            Text(2, row, taken.marka, strnlen(taken.marka, sizeof taken.marka));
            Decimal(3, row, taken.chastota);
            Decimal(4, row, taken.zena);
        }
        for (; row < rows_; ++row)
            for (int col = 1; col < cols; ++col)
                Cell(col, row).size = 0;
        while (reversed != nullptr) {
            const FloorNode taken = *reversed;
            std::free(std::exchange(reversed, reversed->next));
            s = FloorPush(s, taken);
        }
        FloorFree(s); // the copy's own nodes
        benchmark::DoNotOptimize(cells_.data());
        benchmark::ClobberMemory();
    }

private:
    static constexpr int cols = 5;

    FloorCell& Cell(int col, int row) {
        return cells_[static_cast<std::size_t>(row) * cols + static_cast<std::size_t>(col)];
    }
    void Text(int col, int row, const char* text, std::size_t size) {
        FloorCell& cell = Cell(col, row);
        std::memcpy(cell.bytes, text, size);
        cell.size = static_cast<unsigned char>(size);
    }
    void Decimal(int col, int row, std::int32_t value) {
        FloorCell& cell = Cell(col, row);
        cell.size = static_cast<unsigned char>(
            std::to_chars(cell.bytes, cell.bytes + sizeof cell.bytes, value).ptr - cell.bytes);
    }

    int rows_;
    std::vector<FloorCell> cells_;
};

// ShowStack at `records` records against the floor and two QTableWidget baselines. Each call
// lists the other of two stacks, the second holding the records of the first moved down one
// row, so every cell's text changes from one call to the next, as in a relisting after an Add.
bool Listing(int records) {
    const stack listed[] = {StackOf(0, records), StackOf(1, records)};
    FloorNode* const floor_listed[] = {FloorListOf(0, records), FloorListOf(1, records)};
    TStringGrid* grid = Form1->StringGrid1;
    grid->SetRowCount(records + 2);
    ShowStack(listed[0]);
    QApplication::processEvents();
    FloorGrid floor(records + 2);

    std::unique_ptr<QTableWidget> tables[2];
    for (auto& table : tables) {
        table = std::make_unique<QTableWidget>(records + 1, dataColumns);
        table->resize(grid->size());
        ListInTableWidget(*table, listed[0], Items::New);
        table->show();
        WaitUntilExposed(table.get());
    }
    QTableWidget& reused = *tables[0];
    QTableWidget& renewed = *tables[1];

    const std::vector<Variant> variants = {
        {"ShowStack into the grid",
         [&](int calls) {
             return TimeCalls(calls, [&](int call) {
                 ShowStack(listed[call % 2]);
                 DeliverQueuedCalls();
             });
         }},
        {"floor: malloc'd lists, 16-byte cells",
         [&](int calls) {
             return TimeCalls(calls, [&](int call) { floor.List(floor_listed[call % 2]); });
         }},
        {"QTableWidget, setText on its items",
         [&](int calls) {
             return TimeCalls(calls, [&](int call) {
                 ListInTableWidget(reused, listed[call % 2], Items::Reused);
                 DeliverQueuedCalls();
             });
         }},
        {"QTableWidget, new items",
         [&](int calls) {
             return TimeCalls(calls, [&](int call) {
                 ListInTableWidget(renewed, listed[call % 2], Items::New);
                 DeliverQueuedCalls();
             });
         }},
    };
    const std::string title = "ShowStack " + std::to_string(records);
    const RoundTimes times = RunRounds(title.c_str(), variants, rounds, 10);
    const double floor_bound = records >= 100'000 ? 2.5 : 2.0;
    bool held = true;
    held &= ReportSpread((title + ": grid / floor").c_str(), PerRoundRatios(times, 0, 1), "x",
                         floor_bound);
    held &= ReportSpread((title + ": QTableWidget setText / grid").c_str(),
                         PerRoundRatios(times, 2, 0), "x", 3.0, true);
    held &= ReportSpread((title + ": QTableWidget new items / grid").c_str(),
                         PerRoundRatios(times, 3, 0), "x", 5.0, true);

    FloorFree(floor_listed[0]);
    FloorFree(floor_listed[1]);
    grid->SetRowCount(2);
    QApplication::processEvents();
    return held;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int painted = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        painted += event->type() == QEvent::Paint;
        return false;
    }
};

// Processes events until the grid's cells have been painted since `before` paints and a further
// pass paints nothing more: what a user waits for after a click. Exits after 10 s.
void ProcessUntilPainted(const PaintCounter& cells, int before) {
    const auto start = std::chrono::steady_clock::now();
    do {
        QApplication::processEvents();
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
            std::fprintf(stderr, "the grid was not painted within 10 s\n");
            std::exit(1);
        }
    } while (cells.painted == before);
    for (int seen = -1; seen != cells.painted;) {
        seen = cells.painted;
        QApplication::processEvents();
    }
}

// The page faults the process has taken that the system served without reading a file.
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Clicks a button and processes events until the grid has painted; adds the nanoseconds the
// click's handler took to in_handler and returns those of the whole.
double ClickUntilPainted(TButton* button, const PaintCounter& cells, double& in_handler) {
    const int before = cells.painted;
    const auto start = std::chrono::steady_clock::now();
    button->click();
    const auto handled = std::chrono::steady_clock::now();
    ProcessUntilPainted(cells, before);
    const auto end = std::chrono::steady_clock::now();
    in_handler += std::chrono::duration<double, std::nano>(handled - start).count();
    return std::chrono::duration<double, std::nano>(end - start).count();
}

// The share of a stack's nodes that lie at most two nodes' size above the node below them.
double InPushOrder(const stack& s);

// The same for the floor's list.
double InPushOrder(const FloorNode* top) {
    int nodes = 0;
    int adjacent = 0;
    for (const FloorNode* at = top; at && at->next; at = at->next) {
        ++nodes;
        const auto gap =
            reinterpret_cast<std::uintptr_t>(at) - reinterpret_cast<std::uintptr_t>(at->next);
        adjacent += gap <= 2 * sizeof(FloorNode);
    }
    return nodes == 0 ? 1 : static_cast<double>(adjacent) / nodes;
}

// Types record i into the window's four fields.
void TypeRecord(int i) {
    const monitor m = MonitorRecord(i);
    Form1->Edit1->SetText(m.firma);
    Form1->Edit2->SetText(m.marka);
    Form1->Edit3->SetText(std::to_string(m.chastota));
    Form1->Edit4->SetText(std::to_string(m.zena));
}

// Clears the window, then adds records 0 to records - 1 by clicks on Add, each relisting the
// stack, with the events processed every 64 clicks; returns the nanoseconds the clicks took.
double AddByClicks(int records) {
    Form1->Button4->click();
    QApplication::processEvents();
    const double ns = TimeCalls(records, [](int i) {
        TypeRecord(i);
        Form1->Button1->click();
        if (i % 64 == 0)
            QApplication::processEvents();
    });
    QApplication::processEvents();
    return ns;
}

// One click on Add, timed from the click until the grid has painted, at 100,000 and at
// 1,000,000 records, against the floor's listing of 1,000,000 records; and at 10,000 records
// added by clicks on Add, against the same records pushed in a row. st is set to the records
// and the grid sized and listed, untimed, before each round's clicks; each click is undone
// untimed.
bool AddClick() {
    constexpr int added = 10'000;
    const stack held[] = {StackOf(0, 100'000), StackOf(0, 1'000'000), StackOf(0, added)};
    const double adding_ns = AddByClicks(added);
    const stack by_adds = st;
    TypeRecord(added);
    TStringGrid* grid = Form1->StringGrid1;
    const auto hold = [grid](const stack& records, int count) {
        st = records;
        grid->SetRowCount(count + 2);
        ShowStack(st);
        QApplication::processEvents();
    };
    const PaintCounter cells(grid->viewport());
    // For the 1,000,000 records' clicks, each timing's nanoseconds a click spent in its handler
    // and the page faults a click took, the last `rounds` of them those of the rounds.
    std::vector<double> in_handler, faults;
    const auto clicks = [grid, &cells, &faults](std::vector<double>* handler_times) {
        return [grid, &cells, handler_times, &faults](int calls) {
            double ns = 0, in_handler_ns = 0;
            long faulted = 0;
            for (int call = 0; call < calls; ++call) {
                const long before = PageFaults();
                ns += ClickUntilPainted(Form1->Button1, cells, in_handler_ns);
                faulted += PageFaults() - before;
                st.pop();
                grid->SetRowCount(grid->RowCount() - 1);
                QApplication::processEvents();
            }
            if (handler_times) {
                handler_times->push_back(in_handler_ns / calls);
                faults.push_back(static_cast<double>(faulted) / calls);
            }
            return ns;
        };
    };
    FloorNode* const floor_listed[] = {FloorListOf(0, 1'000'000), FloorListOf(1, 1'000'000)};
    FloorGrid floor(1'000'000 + 3);
    floor.List(floor_listed[1]);
    int floor_calls = 0;
    const std::vector<Variant> variants = {
        {"Add click until painted, 100,000 records", clicks(nullptr),
         [&] { hold(held[0], 100'000); }},
        {"Add click until painted, 1,000,000 records", clicks(&in_handler),
         [&] { hold(held[1], 1'000'000); }},
        {"floor, 1,000,000 records",
         [&](int calls) {
             return TimeCalls(calls, [&](int) { floor.List(floor_listed[floor_calls++ % 2]); });
         }},
        {"Add click until painted, 10,000 added by clicks", clicks(nullptr),
         [&] { hold(by_adds, added); }},
        {"Add click until painted, 10,000 pushed in a row", clicks(nullptr),
         [&] { hold(held[2], added); }},
        // The listing alone: st's records listed again into the rows that show them.
        {"ShowStack alone, 1,000,000 records",
         [](int calls) {
             return TimeCalls(calls, [](int) {
                 ShowStack(st);
                 DeliverQueuedCalls();
             });
         },
         [&] { hold(held[1], 1'000'000); }},
    };
    constexpr int click_rounds = 7;
    const RoundTimes times = RunRounds("Add click", variants, click_rounds, 20, 4);
    // A figure with no bound: the floor's listing alone took 131 to 141 ms against the click's
    // 159 to 170 ms in two pinned runs at load averages of 13 and 37, so no bound near 100 ms
    // can hold here; the interleaved ratios below survive the load.
    ReportSpread("Add click until painted, 1,000,000 records", MillisecondsPerCall(times, 1), "ms",
                 0);
    const bool within = ReportSpread("Add click: 1,000,000 records / 100,000",
                                     PerRoundRatios(times, 1, 0), "x", 11.0);
    ReportSpread("Add click, 1,000,000 records: until painted / floor", PerRoundRatios(times, 1, 2),
                 "x", 0);
    // Where the click's time goes: its handler (the row added, the record read and pushed, the
    // listing, the announcement), then the events until the grid has painted (the flush of the
    // writes to the views, the views' layout, the paint); and the listing alone.
    RoundTimes parts(3);
    parts[0].assign(in_handler.end() - click_rounds, in_handler.end());
    for (int round = 0; round < click_rounds; ++round)
        parts[1].push_back(times[1][round] - parts[0][round]);
    parts[2] = times[5];
    ReportSpread("  of it in the click's handler", MillisecondsPerCall(parts, 0), "ms", 0);
    ReportSpread("  of it after the handler, until painted", MillisecondsPerCall(parts, 1), "ms",
                 0);
    ReportSpread("ShowStack alone, 1,000,000 records", MillisecondsPerCall(parts, 2), "ms", 0);
    ReportSpread("ShowStack alone, 1,000,000 records / floor", PerRoundRatios(times, 5, 2), "x", 0);
    // The pages a click took from the system: the listing's nodes go at the end of each click,
    // and glibc gives the heap's top back once 128 KiB of it are free, so a listing whose nodes
    // lie at the top takes and clears their pages again at the next click.
    std::vector<double> faults_per_round(faults.end() - click_rounds, faults.end());
    std::sort(faults_per_round.begin(), faults_per_round.end());
    std::printf("    page faults a click, 1,000,000 records: median %.0f (%.0f to %.0f)\n",
                faults_per_round[click_rounds / 2], faults_per_round.front(),
                faults_per_round.back());
    std::printf(
        "    nodes at most two nodes' size above the node below, 1,000,000 records: st %.0f%%, "
        "floor %.0f%%\n",
        100 * InPushOrder(held[1]), 100 * InPushOrder(floor_listed[0]));
    std::printf(
        "    10,000 Adds by clicks: %.1f s, %.0f ns a record listed; nodes at most two "
        "nodes' size above the node below: added by clicks %.0f%%, pushed in a row %.0f%%\n",
        adding_ns / 1e9, adding_ns / (added * (added + 1.0) / 2), 100 * InPushOrder(by_adds),
        100 * InPushOrder(held[2]));
    ReportSpread("Add click, 10,000 records: added by clicks / pushed in a row",
                 PerRoundRatios(times, 3, 4), "x", 0);
    FloorFree(floor_listed[0]);
    FloorFree(floor_listed[1]);
    st = stack();
    grid->SetRowCount(2);
    ShowStack(st);
    QApplication::processEvents();
    return within;
}

// The share of a stack's nodes that lie right after the node below them in memory: 1 for nodes
// made in push order, one after another.
double InPushOrder(const stack& s) {
    int nodes = 0;
    int adjacent = 0;
    for (const node* at = s.head.get(); at && at->next; at = at->next.get()) {
        ++nodes;
        const auto gap =
            reinterpret_cast<std::uintptr_t>(at) - reinterpret_cast<std::uintptr_t>(at->next.get());
        adjacent += gap <= 2 * sizeof(node);
    }
    return nodes == 0 ? 1 : static_cast<double>(adjacent) / nodes;
}

// The records of the stack built by Adds, pushed in a row: a named stack, as st is, so both
// are called directly.
stack pushed_in_a_row;

// A find of a price no record has, through st as the Search command calls it, on records added
// by clicks on Add, each relisting the stack, against the same records pushed in a row onto a
// stack built first, before the clicks.
bool FindAfterAdds(int records) {
    TStringGrid* grid = Form1->StringGrid1;
    Form1->Button4->click();
    QApplication::processEvents();
    for (int i = 0; i < records; ++i)
        pushed_in_a_row.push(MonitorRecord(i));
    for (int i = 0; i < records; ++i) {
        const monitor m = MonitorRecord(i);
        Form1->Edit1->SetText(m.firma);
        Form1->Edit2->SetText(m.marka);
        Form1->Edit3->SetText(std::to_string(m.chastota));
        Form1->Edit4->SetText(std::to_string(m.zena));
        Form1->Button1->click();
        if (i % 64 == 0)
            QApplication::processEvents();
    }
    QApplication::processEvents();
    constexpr std::int32_t missing_price = -1;
    const std::vector<Variant> variants = {
        {"find on st built by Adds",
         [](int calls) {
             return TimeCalls(calls, [](int) {
                 std::optional<node> found = st.find(missing_price);
                 benchmark::DoNotOptimize(found);
             });
         }},
        {"find on a stack pushed in a row",
         [](int calls) {
             return TimeCalls(calls, [](int) {
                 std::optional<node> found = pushed_in_a_row.find(missing_price);
                 benchmark::DoNotOptimize(found);
             });
         }},
    };
    const std::string what = "find missing, " + std::to_string(records / 1000) +
                             ",000 records: built by Adds / pushed in a row";
    const RoundTimes times = RunRounds(what.c_str(), variants, rounds);
    std::printf("    nodes at most two nodes' size above the node below: built by Adds %.0f%%, "
                "pushed in a row %.0f%%\n",
                100 * InPushOrder(st), 100 * InPushOrder(pushed_in_a_row));
    // Nodes come from slabs, the relistings' from slabs of their own, so an Add's node lies right
    // above the one below it, as in a stack pushed in a row (1.58x with each node from glibc).
    const bool held = ReportSpread(what.c_str(), PerRoundRatios(times, 0, 1), "x", 1.5);
    pushed_in_a_row = stack();
    Form1->Button4->click();
    grid->SetRowCount(2);
    QApplication::processEvents();
    return held;
}

// Repaints the grid's cells, 1,000 records listed; against the same for a QTableWidget.
bool Repaint() {
    const stack records = StackOf(0, 1'000);
    TStringGrid* grid = Form1->StringGrid1;
    grid->SetRowCount(1'002);
    ShowStack(records);
    QTableWidget table(1'001, dataColumns);
    table.resize(grid->size());
    ListInTableWidget(table, records, Items::New);
    table.show();
    WaitUntilExposed(&table);
    QApplication::processEvents();
    const std::vector<Variant> variants = {
        {"repaint the grid",
         [&](int calls) { return TimeCalls(calls, [&](int) { grid->viewport()->repaint(); }); }},
        {"repaint the QTableWidget",
         [&](int calls) { return TimeCalls(calls, [&](int) { table.viewport()->repaint(); }); }},
    };
    const RoundTimes times = RunRounds("repaint, 1,000 records", variants, rounds);
    ReportSpread("repaint, 1,000 records: grid / QTableWidget", PerRoundRatios(times, 0, 1), "x",
                 0);
    grid->SetRowCount(2);
    QApplication::processEvents();
    return true;
}

} // namespace

int main() {
    OpenMainWindow();
    bool held = true;
    for (const int records : {1'000, 10'000, 100'000})
        held &= Listing(records);
    held &= AddClick();
    held &= FindAfterAdds(5'000);
    held &= Repaint();
    return held ? 0 : 1;
}
