// Memory per record held: fills the window's stack through Add's own steps and prints the peak
// resident set per record, net of the freshly opened window's.
//
//   memory_per_record [records] [--clicks]
//
// By default (1,000,000 records) each record is added with the steps of Add's handler, in its
// order: the grid's row count +1, the four fields copied from the edits, the push; the handler's
// relist, which walks the whole stack on every Add, is left out, and the stack is listed once at
// the end. With --clicks every record is a real click on Add, relist included: quadratic time,
// so for small counts, to check that both ways hold the same memory per record.
#include "window_setup.h"

#include "Conversions.h"
#include "TApplication.h"
#include "Unit1.h"
#include "text_field.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

// A line of /proc/self/status, such as VmHWM, in kB.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Bytes handed out by malloc, from its arenas and in blocks of their own.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Types the i-th record into the edits: the price changes every record, the other fields every
// 1,000 records (setting an edit's text costs some microseconds).
void TypeRecord(int i) {
    static const char* const makers[] = {"Samsung", "LG", "Sony", "Philips", "ViewSonic"};
    if (i % 1'000 == 0) {
        const int group = i / 1'000;
        Form1->Edit1->SetText(makers[group % 5]);
        AnsiString model = "M";
        model += IntToStr(group);
        Form1->Edit2->SetText(model);
        Form1->Edit3->SetText(IntToStr(60 + group % 40));
    }
    Form1->Edit4->SetText(IntToStr(i));
}

// Add's steps without its relist.
void AddWithoutRelist() {
    TStringGrid* grid = Form1->StringGrid1;
    grid->SetRowCount(grid->RowCount() + 1);
    copy_text_field(mon.firma, Form1->Edit1->GetText());
    copy_text_field(mon.marka, Form1->Edit2->GetText());
    mon.chastota = StrToInt(Form1->Edit3->GetText());
    mon.zena = StrToInt(Form1->Edit4->GetText());
    st.push(mon);
}

} // namespace

int main(int argc, char** argv) {
    int records = 1'000'000;
    bool clicks = false;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--clicks") == 0)
            clicks = true;
        else
            records = std::atoi(argv[a]);
    }
    if (records <= 0) {
        std::fprintf(stderr, "usage: %s [records] [--clicks]\n", argv[0]);
        return 2;
    }

    OpenMainWindow();
    QApplication::processEvents();
    const long peak_before = StatusKb("VmHWM");
    const long resident_before = StatusKb("VmRSS");
    const std::size_t heap_before = HeapInUse();

    for (int i = 0; i < records; ++i) {
        TypeRecord(i);
        if (clicks)
            Form1->Button1->click();
        else
            AddWithoutRelist();
    }
    if (!clicks)
        ShowStack(st);
    QApplication::processEvents();

    const long peak_after = StatusKb("VmHWM");
    const long resident_after = StatusKb("VmRSS");
    const std::size_t heap_after = HeapInUse();
    const bool listed = Form1->StringGrid1->Cells(4, 1) == IntToStr(records - 1) &&
                        Form1->StringGrid1->RowCount() == records + 2;
    if (!listed) {
        std::fprintf(stderr, "the grid does not list the records\n");
        return 1;
    }
    const double n = records;
    std::printf("records held:                %d (%s)\n", records,
                clicks ? "a real Add click each" : "Add's steps, one listing at the end");
    std::printf("peak resident set:           %ld kB -> %ld kB\n", peak_before, peak_after);
    std::printf("peak resident per record:    %.1f bytes\n", (peak_after - peak_before) * 1024.0 / n);
    std::printf("resident per record, after:  %.1f bytes\n",
                (resident_after - resident_before) * 1024.0 / n);
    std::printf("heap in use per record:      %.1f bytes\n",
                (static_cast<double>(heap_after) - static_cast<double>(heap_before)) / n);
    std::printf("(a node is %zu bytes of it)\n", sizeof(node_cell));
    return 0;
}
