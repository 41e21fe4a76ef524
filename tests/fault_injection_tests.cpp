#include "window_fixture.h"

#include <cstdlib>
#include <new>

// This program's allocations can be made to fail: the n-th allocation of a stack node from now
// on throws std::bad_alloc, as when the heap has no room left.
namespace {
long node_allocations_until_failure = -1; // -1: never fail
}

void* operator new(std::size_t size) {
    if (size == sizeof(node) && node_allocations_until_failure >= 0 &&
        node_allocations_until_failure-- == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST_F(WindowTest, AddWithNoRoomForTheNodeLeavesStackAndGridAsTheyWere) {
    Add("LG", "Flatron", "75", "180");
    Add("Samsung", "793DF", "85", "250");
    const auto nodes = NodesOf(st);
    const auto rows = DataRows();

    Type(Form1->Edit1, "Sony");
    Type(Form1->Edit2, "Trinitron");
    Type(Form1->Edit3, "100");
    Type(Form1->Edit4, "300");
    // Armed as the handler starts, so only the handler's own allocations can fail; no kept
    // block is left to take either.
    const std::function<void()> add = Form1->Button1->OnClick;
    Form1->Button1->OnClick = [&add] {
        node_blocks::give_back();
        node_allocations_until_failure = 0;
        add();
    };
    Click(Form1->Button1);
    node_allocations_until_failure = -1;
    Form1->Button1->OnClick = add;

    ASSERT_EQ(shown, std::vector<AnsiString>{"Out of memory"});
    EXPECT_EQ(NodesOf(st), nodes);
    EXPECT_EQ(DataRows(), rows);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 4);
    EXPECT_EQ(Form1->Label6->GetText(), " ");

    // The window goes on: the same Add now succeeds.
    Click(Form1->Button1);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"Sony", "Trinitron", "100", "300"}));
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 5);
}

TEST_F(WindowTest, ListingThatRunsOutOfRoomLeavesEveryNodeOfTheStack) {
    for (int i = 0; i < 6; ++i)
        Add(std::string("f").append(std::to_string(i)), "m", std::to_string(i),
            std::to_string(i * 10));
    const auto nodes = NodesOf(st);
    // The listing's fourth new node cannot be had, with no kept block to take: three rows are
    // written, then it stops.
    node_blocks::give_back();
    node_allocations_until_failure = 3;
    EXPECT_THROW(ShowStack(st), std::bad_alloc);
    node_allocations_until_failure = -1;
    EXPECT_EQ(Row(3), (std::vector<std::string>{"f3", "m", "3", "30"}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(NodesOf(st), nodes);
    for (std::int32_t price : {50, 40, 30, 20, 10, 0})
        EXPECT_EQ(st.pop()->zena, price);
}

} // namespace
