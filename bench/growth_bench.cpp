// Grows the window to a million records and reports what growing costs: the slowest single
// row-count step, made as Add makes it, and the peak resident memory per record held.
//
//   growth_bench [records]
//
// Each step grows the grid by one row and pushes one record onto st, Add's two changes to the
// window's state, with the relist that would walk the whole stack on every step left out. The
// last record comes from a real click on Add, so its listing is the program's own.
#include "heap_in_use.h"
#include "paired_report.h"
#include "process_status.h"
#include "window_setup.h"

#include "Unit1.h"
#include "text/Conversions.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time this thread has had, in milliseconds. A step's wall time also counts the
// time the scheduler gave its core to other processes: beside other builds (load average 28),
// 5 steps below 100,000 rows took over 1 ms of wall time in a run where none took 1 ms of the
// thread's own time, so the bounds on steps are on the thread's time.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int earlyRows = 100'000; // no step below this many rows may take over 1 ms

} // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    if (records <= 1) {
        std::fprintf(stderr, "usage: %s [records, at least 2]\n", argv[0]);
        return 2;
    }
    OpenMainWindow();
    QApplication::processEvents();
    const long peak_before = StatusKb("VmHWM");
    const long resident_before = StatusKb("VmRSS");
    const std::size_t heap_before = HeapInUse();
    TStringGrid* grid = Form1->StringGrid1;

    // A step's time, on the wall clock and in the thread's own processor time.
    struct Steps {
        double slowest_ms = 0;
        int slowest_at = 0;
        int over_1ms = 0;
        int early_over_1ms = 0;
        std::vector<int> early_over_1ms_at; // the rows then
        void Count(double ms, int rows) {
            if (ms > slowest_ms) {
                slowest_ms = ms;
                slowest_at = rows;
            }
            over_1ms += ms > 1.0;
            if (ms > 1.0 && rows < earlyRows) {
                ++early_over_1ms;
                early_over_1ms_at.push_back(rows);
            }
        }
    } wall, thread;
    for (int i = 0; i < records - 1; ++i) {
        const auto start = Clock::now();
        const double start_thread_ms = ThreadMilliseconds();
        grid->SetRowCount(grid->RowCount() + 1);
        thread.Count(ThreadMilliseconds() - start_thread_ms, grid->RowCount());
        wall.Count(std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                   grid->RowCount());
        st.push(MonitorRecord(i));
        // Now and then the view catches up with the rows, as it does between clicks.
        if (i % 4096 == 0)
            QApplication::processEvents();
    }
    const monitor last = MonitorRecord(records - 1);
    Form1->Edit1->SetText(last.firma);
    Form1->Edit2->SetText(last.marka);
    Form1->Edit3->SetText(IntToStr(last.chastota));
    Form1->Edit4->SetText(IntToStr(last.zena));
    Form1->Button1->click();
    QApplication::processEvents();

    const long peak_after = StatusKb("VmHWM");
    const std::size_t heap_after = HeapInUse();
    if (grid->Cells(4, 1) != IntToStr(last.zena) || grid->RowCount() != records + 2) {
        std::fprintf(stderr, "the grid does not list the records\n");
        return 1;
    }
    const double n = records;
    std::printf("records held: %d; a node is %zu bytes\n", records, sizeof(node));
    for (const auto& [steps, clock] : {std::pair{&wall, "wall clock"}, {&thread, "thread"}}) {
        std::printf("row-count steps over 1 ms (%s): %d, %d of them below %d rows", clock,
                    steps->over_1ms, steps->early_over_1ms, earlyRows);
        for (const int rows : steps->early_over_1ms_at)
            std::printf(" %d", rows);
        std::printf("\n    the slowest %.2f ms, at %d rows\n", steps->slowest_ms,
                    steps->slowest_at);
    }
    std::printf("heap in use per record: %.1f bytes\n",
                (static_cast<double>(heap_after) - static_cast<double>(heap_before)) / n);
    // Clear gives back the nodes and the grid's cell chunks, and the heap its free pages.
    const auto clear_start = Clock::now();
    Form1->Button4->click();
    const double clear_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - clear_start).count();
    QApplication::processEvents();
    const double resident_after_clear_mb = (StatusKb("VmRSS") - resident_before) / 1e3;
    std::printf("Clear took %.1f ms; after it the heap holds %.1f MB above the fresh window's\n",
                clear_ms,
                (static_cast<double>(HeapInUse()) - static_cast<double>(heap_before)) / 1e6);
    bool held = true;
    held &=
        ReportBound("slowest row-count step, thread time", thread.slowest_ms, "ms", 20.0, false);
    // 0 held in a quiet run; beside load (average 24 to 42, tests on the other cores) five
    // pinned runs saw 9 to 110 steps below 100,000 rows over 1 ms of the thread's time (median
    // 53; 100 missed once), at rows with no pattern (13358, 13441, 13476, ...), none at a chunk's
    // edge or the header's growth. A step whose work grew with the rows would pass 1 ms at every
    // step past some size: 100 such steps catch that.
    held &= ReportBound("steps below 100,000 rows over 1 ms of thread time", thread.early_over_1ms,
                        "", 100, false);
    // 120.0 B (pinned, load average 3): a node and the listing's copy of it, 40 B each in
    // slabs, a row of 4 cells in 32 B, 8 B of the row header. It was 136.2 B with 48-byte
    // nodes and 169 B with 16-byte cells as well.
    held &= ReportBound("peak resident set per record", (peak_after - peak_before) * 1024.0 / n,
                        "B", 128.0, false);
    held &= ReportBound("resident set after Clear, over the fresh window's",
                        resident_after_clear_mb, "MB", 16.0, false);
    return held ? 0 : 1;
}
