// Lists a stack whose records' text fields hold 9 letters each, Latin or Cyrillic, and prints
// what showing them costs: ShowStack's time per record, the time to read one field as UTF-8,
// and the peak resident memory per record held and listed.
//
//   record_text_bench latin|cyrillic [records]
//
// Run it once for each alphabet: the peak resident memory is the process's own.
#include "window_setup.h"

#include "Unit1.h"
#include "text/RecordText.h"

#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The peak resident set of the process so far, in kB.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double MedianOf(std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const bool cyrillic = argc > 1 && std::strcmp(argv[1], "cyrillic") == 0;
    const int records = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
    if (argc < 2 || (!cyrillic && std::strcmp(argv[1], "latin") != 0) || records < 1) {
        std::fprintf(stderr, "usage: %s latin|cyrillic [records]\n", argv[0]);
        return 2;
    }
    OpenMainWindow();
    QApplication::processEvents();
    const long peak_before = PeakResidentKb();

    monitor m{};
    CopyToRecordField(m.firma, cyrillic ? "СинкМасте" : "SyncMaste");
    CopyToRecordField(m.marka, cyrillic ? "Телевизор" : "Televisor");
    for (int i = 0; i < records; ++i) {
        m.chastota = 60 + i % 40;
        m.zena = 100 + i;
        st.push(m);
    }
    Form1->StringGrid1->SetRowCount(records + 2);

    std::vector<double> listing_ns;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        ShowStack(st);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        listing_ns.push_back(
            std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    const long peak_after = PeakResidentKb();

    std::vector<double> reading_ns;
    std::size_t shown_bytes = 0; // read, so the reading is not left out
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < records; ++i)
            shown_bytes += std::string_view(RecordFieldText(m.firma)).size();
        reading_ns.push_back(
            std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    if (Form1->StringGrid1->Cells(1, records) != std::string_view(RecordFieldText(m.firma)) ||
        shown_bytes == 0) {
        std::fprintf(stderr, "the grid does not list the records\n");
        return 1;
    }
    const double n = records;
    std::printf("%s records: %d, each field 9 letters, shown as %zu bytes of UTF-8\n",
                cyrillic ? "cyrillic" : "latin", records,
                std::string_view(RecordFieldText(m.firma)).size());
    std::printf("ShowStack: %.1f ms, %.1f ns per record (median of 5)\n",
                MedianOf(listing_ns) / 1e6, MedianOf(listing_ns) / n);
    std::printf("a field read as UTF-8: %.1f ns (median of 5)\n", MedianOf(reading_ns) / n);
    std::printf("peak resident memory per record: %.1f B\n",
                (peak_after - peak_before) * 1024.0 / n);
    return 0;
}
