// The resident set a million records leave once Deletes have taken them one by one, over the
// fresh window's: the bound growth_bench puts on Clear, on the other way of emptying the window.
//
//   deletes_memory_bench [records]
//
// The grid gets its rows in one step and st its records; a click on Add lists them all, the
// peak. Each Delete but the last 1,000 then makes Delete's changes to the window's state, st's
// pop and one row fewer, with the relist that would walk the whole stack every time left out,
// and the rows taken off 1,000 at a time: the grid's header does work in proportion to the rows
// for each removal (10 minutes were not enough for a million single rows). The last 1,000
// records go by real clicks on Delete.
#include "paired_report.h"
#include "process_status.h"
#include "window_setup.h"

#include "Unit1.h"
#include "text/Conversions.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int clickedDeletes = 1'000;
constexpr int rowsTakenAtOnce = 1'000;

} // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    if (records <= clickedDeletes) {
        std::fprintf(stderr, "usage: %s [records, more than %d]\n", argv[0], clickedDeletes);
        return 2;
    }
    OpenMainWindow();
    QApplication::processEvents();
    const long resident_before = StatusKb("VmRSS");
    TStringGrid* grid = Form1->StringGrid1;

    grid->SetRowCount(records + 1);
    for (int i = 0; i < records - 1; ++i)
        st.push(MonitorRecord(i));
    const monitor last = MonitorRecord(records - 1);
    Form1->Edit1->SetText(last.firma);
    Form1->Edit2->SetText(last.marka);
    Form1->Edit3->SetText(IntToStr(last.chastota));
    Form1->Edit4->SetText(IntToStr(last.zena));
    Form1->Button1->click();
    QApplication::processEvents();
    if (grid->Cells(4, 1) != IntToStr(last.zena) || grid->RowCount() != records + 2) {
        std::fprintf(stderr, "the grid does not list the records\n");
        return 1;
    }
    const double peak_mb = (StatusKb("VmRSS") - resident_before) / 1e3;

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= records - clickedDeletes; ++i) {
        st.pop();
        if (i % rowsTakenAtOnce == 0 || i == records - clickedDeletes) {
            grid->SetRowCount(records + 2 - i);
            QApplication::processEvents();
        }
    }
    for (int i = 0; i < clickedDeletes; ++i)
        Form1->Button2->click();
    QApplication::processEvents();
    const double deletes_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!st.empty() || grid->RowCount() != 2) {
        std::fprintf(stderr, "the Deletes left records\n");
        return 1;
    }
    std::printf("records: %d; resident set at the peak %.1f MB over the fresh window's; the "
                "Deletes took %.1f s\n",
                records, peak_mb, deletes_s);
    const bool held = ReportBound("resident set after Deletes of every record, over the fresh "
                                  "window's",
                                  (StatusKb("VmRSS") - resident_before) / 1e3, "MB", 16.0, false);
    return held ? 0 : 1;
}
