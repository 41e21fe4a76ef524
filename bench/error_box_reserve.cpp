// Prints what showing the "Out of memory" box over the real window costs, which the memory
// reserve must cover: the most heap in use above what was in use before it opened, and the
// address space it holds while open (the window's image, any thread or library it needed). The
// first box of a run loads what later boxes find loaded, so the first is shown apart from the
// median of the next five. Run it on the platform the program uses, for example
//     xvfb-run -a build-release/bench/error_box_reserve
#include "Unit1.h"
#include "application/TApplication.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

// Every allocation of the process, Qt's and the X libraries' included, goes through these.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long> heapInUse{0};
std::atomic<long> heapPeak{0};

void* Counted(void* p) {
    if (p != nullptr) {
        const long now = heapInUse += static_cast<long>(malloc_usable_size(p));
        long peak = heapPeak.load();
        while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
        }
    }
    return p;
}

void Uncount(void* p) {
    if (p != nullptr)
        heapInUse -= static_cast<long>(malloc_usable_size(p));
}

} // namespace

extern "C" {
void* malloc(std::size_t size) {
    return Counted(__libc_malloc(size));
}
void* calloc(std::size_t count, std::size_t size) {
    return Counted(__libc_calloc(count, size));
}
void* realloc(void* p, std::size_t size) {
    Uncount(p);
    return Counted(__libc_realloc(p, size));
}
void free(void* p) {
    Uncount(p);
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** p, std::size_t alignment, std::size_t size) {
    *p = Counted(__libc_memalign(alignment, size));
    return *p != nullptr ? 0 : ENOMEM;
}
}

namespace {

long AddressSpaceKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLong();
    return -1;
}

struct BoxCost {
    long heapPeakKiB;
    long addressSpaceKiB;
};

// Opens the box an exhausted heap opens, and closes it once it is on the screen and painted.
BoxCost ShowOutOfMemoryBox() {
    BoxCost cost{};
    const long heapBefore = heapInUse;
    const long spaceBefore = AddressSpaceKiB();
    heapPeak = heapBefore;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !QTest::qWaitForWindowExposed(box))
            return;
        QTest::qWait(200); // its first paint and what the window manager asks
        cost.addressSpaceKiB = AddressSpaceKiB() - spaceBefore;
        cost.heapPeakKiB = (heapPeak - heapBefore) / 1024;
        qobject_cast<QMessageBox*>(box)->accept();
    });
    const Exception outOfMemory("Out of memory");
    Application->ShowException(&outOfMemory);
    return cost;
}

void Measure() {
    std::vector<BoxCost> costs;
    for (int i = 0; i < 6; ++i)
        costs.push_back(ShowOutOfMemoryBox());
    std::printf("Qt %s, platform %s\n", qVersion(), qPrintable(QGuiApplication::platformName()));
    std::printf("first box:  heap peak %5ld KiB above before, address space %+6ld KiB while open\n",
                costs[0].heapPeakKiB, costs[0].addressSpaceKiB);
    std::vector<BoxCost> later(costs.begin() + 1, costs.end());
    auto median = [&later](long BoxCost::*field) {
        std::vector<long> values;
        for (const BoxCost& c : later)
            values.push_back(c.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("later boxes (median of 5): heap peak %5ld KiB, address space %+6ld KiB\n",
                median(&BoxCost::heapPeakKiB), median(&BoxCost::addressSpaceKiB));
    Form1->Close();
}

} // namespace

int main() {
    Application->Initialize();
    Application->CreateForm<TForm1>(&Form1);
    QTimer::singleShot(0, [] {
        if (QTest::qWaitForWindowExposed(Form1))
            Measure();
        else
            Form1->Close();
    });
    Application->Run();
}
