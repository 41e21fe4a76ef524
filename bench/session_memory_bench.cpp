// Plays a long session on the program's window and reports what it leaves behind: the heap in
// use and the resident set after Clear, against the fresh window's.
//
//   session_memory_bench [operations]
//
// The operations (20,000 unless given) are drawn from a fixed seed: Adds, Adds of a bad number
// (each opens the real error box, closed as soon as it shows), Deletes, searches and now and then
// a Clear. The edits' texts are set directly, as a paste would.
#include "heap_in_use.h"
#include "paired_report.h"
#include "process_status.h"
#include "window_setup.h"

#include "Unit1.h"
#include "application/TApplication.h"
#include "text/Conversions.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

// Clicks the button; a box it opens is closed as soon as it shows.
void Press(TButton* button) {
    QObject guard;
    QTimer::singleShot(0, &guard, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    button->click();
    QApplication::processEvents();
}

void Add(const monitor& m, bool badFrequency) {
    Form1->Edit1->SetText(m.firma);
    Form1->Edit2->SetText(m.marka);
    Form1->Edit3->SetText(badFrequency ? "6O" : IntToStr(m.chastota));
    Form1->Edit4->SetText(IntToStr(m.zena));
    Press(Form1->Button1);
}

} // namespace

int main(int argc, char** argv) {
    const int operations = argc > 1 ? std::atoi(argv[1]) : 20'000;
    if (operations <= 0) {
        std::fprintf(stderr, "usage: %s [operations]\n", argv[0]);
        return 2;
    }
    OpenMainWindow();
    QApplication::processEvents();
    const std::size_t heapFresh = HeapInUse();
    const long residentFresh = StatusKb("VmRSS");

    std::mt19937 random(20'000);
    std::uniform_int_distribution<int> percent(0, 99);
    int boxes = 0;
    for (int i = 0; i < operations; ++i) {
        const int draw = percent(random);
        if (draw < 45) {
            Add(MonitorRecord(i), false);
        } else if (draw < 60) {
            Add(MonitorRecord(i), true);
            ++boxes;
        } else if (draw < 80) {
            Press(Form1->Button2);
        } else if (draw < 99) {
            Form1->Edit5->SetText(IntToStr(100 + i / 2));
            Press(Form1->Button3);
        } else {
            Press(Form1->Button4);
        }
    }
    const long residentPeak = StatusKb("VmRSS");
    Press(Form1->Button4);
    if (!st.empty() || Form1->StringGrid1->RowCount() != 2) {
        std::fprintf(stderr, "Clear left records behind\n");
        return 1;
    }
    const double heapGrown =
        (static_cast<double>(HeapInUse()) - static_cast<double>(heapFresh)) / 1e6;
    std::printf("operations: %d, %d of them bad Adds that opened the error box\n", operations,
                boxes);
    std::printf("heap in use: %.2f MB fresh, %.2f MB after Clear\n", heapFresh / 1e6,
                heapFresh / 1e6 + heapGrown);
    std::printf("resident set: %.1f MB fresh, %.1f MB before the last Clear, %.1f MB after it\n",
                residentFresh / 1e3, residentPeak / 1e3, StatusKb("VmRSS") / 1e3);
    return ReportBound("heap in use after Clear, over the fresh window's", heapGrown, "MB", 2.0,
                       false)
               ? 0
               : 1;
}
