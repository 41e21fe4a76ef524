#include "heap_in_use.h"
#include "window_fixture.h"

#include <QMessageBox>
#include <QTimer>

#include <vector>

namespace {

// Every Add and every Delete relists the whole stack, making and releasing a copy of each node.
TEST_F(WindowTest, AddDeleteCyclesOnALargeStackLeaveOnlyTheRecordsHeld) {
    constexpr int records = 10'000;
    constexpr int cycles = 1'000;
    const std::size_t empty = HeapInUse();
    for (int i = 0; i < records; ++i)
        st.push(monitor{"f", "m", i, i});
    if (HeapInUse() < empty + records * sizeof(node))
        GTEST_SKIP() << "the heap measure does not see this program's allocations (as under "
                        "valgrind, whose allocator replaces glibc's)";
    Form1->StringGrid1->SetRowCount(records + 2); // as after that many Adds
    // Clicked without the event loop: painting starts the raster engine's pool threads at
    // times of its own, and what they allocate would blur the count.
    const auto cycles_of_add_and_delete = [](int n) {
        for (int i = 0; i < n; ++i) {
            Form1->Button1->click();
            Form1->Button2->click();
        }
    };

    // The first cycle and the events it posts make what Qt keeps for good. The second posts
    // the same events again, so both counts below are taken with them pending.
    cycles_of_add_and_delete(1);
    QApplication::processEvents();
    cycles_of_add_and_delete(1);
    const std::size_t after_first = HeapInUse();
    cycles_of_add_and_delete(cycles - 2);
    const auto grown = static_cast<long long>(HeapInUse()) - static_cast<long long>(after_first);

    EXPECT_EQ(NodesOf(st).size(), static_cast<std::size_t>(records));
    EXPECT_EQ(Form1->StringGrid1->RowCount(), records + 2);
    // One node leaked per cycle would be more than (cycles - 2) * sizeof(node) bytes.
    EXPECT_LT(grown, static_cast<long long>(cycles / 20 * sizeof(node))) << grown << " bytes more";
    EXPECT_TRUE(shown.empty());
}

// A relisting's slabs go back to the heap with its nodes, and Clear gives back st's, so the heap
// holds what it held before the records were added.
TEST_F(WindowTest, ClearGivesBackTheNodesAndTheirSlabs) {
    // Enough records that their nodes outweigh the odd 2 KiB block Qt 6.8 makes now and then.
    constexpr int records = 500;
    const auto add_then_clear = [](int adds) {
        for (int i = 0; i < adds; ++i)
            Click(Form1->Button1);
        Click(Form1->Button4);
        QApplication::processEvents();
    };
    // What Qt makes for good on the first clicks is made before the count.
    add_then_clear(records);
    const std::size_t empty = HeapInUse();
    for (int i = 0; i < records; ++i)
        Click(Form1->Button1);
    EXPECT_EQ(node_blocks::slabs(), 1u) << "st's alone: the listing's went with its nodes";

    Click(Form1->Button4);
    EXPECT_EQ(node_blocks::slabs(), 0u);
    QApplication::processEvents();
    EXPECT_TRUE(st.empty());
    // st's slab left behind would be 64 KiB, its nodes alone 20,000 bytes.
    EXPECT_LT(static_cast<long long>(HeapInUse()) - static_cast<long long>(empty),
              static_cast<long long>(records * sizeof(node)));
}

// Each box makes its window, icons and buttons; once closed, none of it may stay behind.
TEST_F(WindowTest, ErrorBoxesLeaveNothingOnTheHeapOnceClosed) {
    const std::size_t empty = HeapInUse();
    const std::vector<char> block(1 << 20);
    if (HeapInUse() < empty + block.size())
        GTEST_SKIP() << "the heap measure does not see this program's allocations";
    Application->OnException = nullptr;
    const auto show_boxes = [](int boxes) {
        const Exception error("'x' is not a valid integer value");
        for (int i = 0; i < boxes; ++i) {
            QObject guard; // drops the close if no box opens
            QTimer::singleShot(0, &guard, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->accept();
            });
            Application->ShowException(&error);
            QApplication::processEvents();
        }
    };
    // The first boxes make what Qt keeps for good: fonts, the style's pictures.
    show_boxes(100);
    const std::size_t before = HeapInUse();
    constexpr int boxes = 2'000;
    show_boxes(boxes);
    const auto grown = static_cast<long long>(HeapInUse()) - static_cast<long long>(before);
    // A box's icon pixmaps alone are some 2 KiB.
    EXPECT_LT(grown, boxes * 64LL) << grown << " bytes more after " << boxes << " boxes";
}

} // namespace
