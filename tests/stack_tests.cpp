#include "stack.h"
#include "text_field.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Every allocation in this test program is counted, so a test can see nodes being made and freed.
namespace {
std::size_t live_allocations = 0;

// Blocks from operator new not yet deleted, less those node_blocks keeps for the next pushes.
std::size_t blocks_in_use() {
    return live_allocations - node_blocks::kept();
}
} // namespace

// Out of line: inlined, g++ 12 sees malloc and free beside new and delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) {
        ++live_allocations;
        return p;
    }
    throw std::bad_alloc();
}
// Nodes come from this form; the sanitizers' own would not be counted.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size ? size : 1);
    if (p)
        ++live_allocations;
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p) {
        --live_allocations;
        std::free(p);
    }
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

monitor make_monitor(const std::string& firma, const std::string& marka, std::int32_t chastota,
                     std::int32_t zena) {
    monitor m{};
    copy_text_field(m.firma, firma);
    copy_text_field(m.marka, marka);
    m.chastota = chastota;
    m.zena = zena;
    return m;
}

stack stack_of_prices(const std::vector<std::int32_t>& prices) {
    stack s;
    for (std::int32_t price : prices)
        s.push(make_monitor(std::string("f").append(std::to_string(price)), "m", 0, price));
    return s;
}

// Counts the calls that reach empty and pop through the virtual slots.
class counting_stack : public stack {
public:
    bool empty() override {
        ++empty_calls;
        return stack::empty();
    }
    std::optional<node> pop() override {
        ++pop_calls;
        return stack::pop();
    }
    int empty_calls = 0;
    int pop_calls = 0;
};

TEST(Stack, PopsInReverseOrderWithFieldsIntact) {
    stack s;
    s.push(make_monitor("AMD", "Athlon", 3000, 200));
    s.push(make_monitor("123456789", "abcdefghi", -1, INT32_MIN));
    s.push(make_monitor("", "", INT32_MAX, 0));

    auto c = s.pop(), b = s.pop(), a = s.pop();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(std::string(c->firma), "");
    EXPECT_EQ(c->chastota, INT32_MAX);
    EXPECT_EQ(std::string(b->firma), "123456789");
    EXPECT_EQ(std::string(b->marka), "abcdefghi");
    EXPECT_EQ(b->chastota, -1);
    EXPECT_EQ(b->zena, INT32_MIN);
    EXPECT_EQ(std::string(a->firma), "AMD");
    EXPECT_EQ(std::string(a->marka), "Athlon");
    EXPECT_EQ(a->chastota, 3000);
    EXPECT_EQ(a->zena, 200);
    EXPECT_FALSE(a->next);
    EXPECT_TRUE(s.empty());
}

TEST(Stack, EmptyStackGivesNoRecord) {
    stack s;
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.pop());
    EXPECT_FALSE(s.top());
    EXPECT_FALSE(s.find(0));
    s.clear();
    EXPECT_TRUE(s.empty());
}

TEST(Stack, PushCopiesOnlyTheTerminatedPartOfAField) {
    monitor m{};
    std::memset(m.firma, 'x', sizeof m.firma); // no NUL at all
    stack s;
    s.push(m);
    EXPECT_EQ(std::string(s.top()->firma), "xxxxxxxxx");
}

TEST(Stack, TopChangesNothing) {
    stack s = stack_of_prices({1, 2});
    auto first = s.top();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->zena, 2);
    EXPECT_EQ(s.top()->zena, 2);
    EXPECT_EQ(s.pop()->zena, 2);
}

TEST(Stack, PoppedCopyLinksToTheNewTop) {
    stack s = stack_of_prices({1, 2, 3});
    auto popped = s.pop();
    ASSERT_TRUE(popped);
    EXPECT_EQ(popped->next, s.head);
    EXPECT_EQ(popped->next->zena, 2);
}

struct FindCase {
    const char* name;
    std::vector<std::int32_t> prices; // pushed in this order; the last is on top
    std::int32_t key;
    std::int32_t found_zena;
    std::string found_firma;
};

class StackFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(StackFind, ReturnsNearestMatchFromTheTopElseTheBottom) {
    const FindCase& c = GetParam();
    stack s;
    for (std::size_t i = 0; i < c.prices.size(); ++i)
        s.push(make_monitor(std::string("r").append(std::to_string(i)), "m", 0, c.prices[i]));
    auto found = s.find(c.key);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->zena, c.found_zena);
    EXPECT_EQ(std::string(found->firma), c.found_firma);
    EXPECT_EQ(s.top()->zena, c.prices.back()); // find changes nothing
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StackFind,
    ::testing::Values(FindCase{"top", {100, 200, 300}, 300, 300, "r2"},
                      FindCase{"middle", {100, 200, 300}, 200, 200, "r1"},
                      FindCase{"bottom_only", {100, 200, 300}, 100, 100, "r0"},
                      FindCase{"later_of_equal", {200, 500, 200}, 200, 200, "r2"},
                      FindCase{"miss_gives_bottom", {100, 200, 300}, 700, 100, "r0"},
                      FindCase{"single_miss", {5}, 6, 5, "r0"},
                      FindCase{"negative", {-7, 0}, -7, -7, "r0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stack, ClearPopsEachNodeOnceThroughTheSlots) {
    for (int n : {0, 1, 5}) {
        counting_stack s;
        for (int i = 0; i < n; ++i)
            s.push(make_monitor("f", "m", i, i));
        EXPECT_EQ(s.empty_calls, 0) << "push must not ask empty";
        s.clear();
        EXPECT_EQ(s.pop_calls, n) << n;
        EXPECT_EQ(s.empty_calls, 1 + n) << n; // clear's own test, then one per pop
        EXPECT_FALSE(s.head);
    }
}

TEST(Stack, OnlyPopAndClearCallThroughTheSlots) {
    counting_stack s;
    s.push(make_monitor("a", "b", 1, 2));
    s.push(make_monitor("c", "d", 3, 4));
    s.top();
    s.find(2);
    s.find(99);
    EXPECT_EQ(s.empty_calls, 0);
    EXPECT_EQ(s.pop_calls, 0);

    Abstrstack& as_interface = s;
    as_interface.pop();
    EXPECT_EQ(s.pop_calls, 1);
    EXPECT_EQ(s.empty_calls, 1);
}

TEST(Stack, PoppingACopyLeavesTheSourceAsBefore) {
    stack source = stack_of_prices({1, 2, 3});
    const node* top_before = source.head.get();
    {
        stack copy = source;
        EXPECT_EQ(copy.head, source.head);
        while (!copy.empty())
            copy.pop();
        copy.push(make_monitor("new", "node", 9, 9));
        EXPECT_NE(copy.head, source.head);
    }
    EXPECT_FALSE(source.empty());
    EXPECT_EQ(source.head.get(), top_before);
    EXPECT_EQ(source.top()->zena, 3);
    for (std::int32_t expected : {3, 2, 1})
        EXPECT_EQ(source.pop()->zena, expected);
    EXPECT_TRUE(source.empty());
}

TEST(StackOwnership, NodesAreFreedWhenNothingReachesThem) {
    const std::size_t before = blocks_in_use();
    {
        stack s = stack_of_prices({1, 2, 3});
        EXPECT_EQ(blocks_in_use() - before, 3u);
        stack copy = s;
        s.pop();
        EXPECT_EQ(blocks_in_use() - before, 3u) << "the copy still reaches the old top";
        copy.pop();
        EXPECT_EQ(blocks_in_use() - before, 2u);
        auto kept = s.pop(); // its next keeps the bottom node alive
        s.pop();
        copy.clear();
        EXPECT_EQ(blocks_in_use() - before, 1u);
    }
    EXPECT_EQ(blocks_in_use(), before);
}

// The owner count sits inside the node, so copying or assigning a node must leave it behind:
// here a record written over a shared heap node from a copy taken while it had one owner.
TEST(StackOwnership, NodeCopiesCarryNoOwnerCount) {
    const std::size_t before = blocks_in_use();
    {
        stack s = stack_of_prices({1, 2});
        const node taken_alone = *s.top();
        {
            stack sharer = s;
            *sharer.head = taken_alone;
        }
        EXPECT_EQ(blocks_in_use() - before, 2u) << "s still reaches both nodes";
        EXPECT_EQ(s.pop()->zena, 2);
        EXPECT_EQ(s.pop()->zena, 1);
        EXPECT_EQ(blocks_in_use() - before, 1u) << "taken_alone still reaches the bottom node";
    }
    EXPECT_EQ(blocks_in_use(), before);
}

TEST(StackOwnership, DestroyingOneStackKeepsSharedNodesForTheOther) {
    const std::size_t before = blocks_in_use();
    stack kept = stack_of_prices({10, 20});
    {
        stack copy = kept;
        copy.push(make_monitor("only", "copy", 0, 30));
    }
    EXPECT_EQ(blocks_in_use() - before, 2u);
    EXPECT_EQ(kept.pop()->zena, 20);
    EXPECT_EQ(kept.pop()->zena, 10);
    EXPECT_EQ(blocks_in_use(), before);
}

TEST(StackOwnership, MillionNodeStackIsCopiedPoppedClearedAndReleased) {
    constexpr std::int32_t n = 1'000'000;
    const std::size_t before = blocks_in_use();
    {
        stack s;
        for (std::int32_t i = 0; i < n; ++i)
            s.push(make_monitor("firma", "marka", i, i));
        stack copy = s;
        for (std::int32_t i = n - 1; i >= n / 2; --i)
            ASSERT_EQ(copy.pop()->zena, i);
        EXPECT_EQ(s.find(0)->zena, 0);
        copy.clear();
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(blocks_in_use() - before, static_cast<std::size_t>(n));
        stack another = s; // released together with s, iteratively
    }
    EXPECT_EQ(blocks_in_use(), before);
}

// A released node's block is the next push's; clearing a stack gives every kept block back, and
// so does releasing the last node in use.
TEST(StackOwnership, KeptBlocksAreReusedAndGivenBackByClearAndTheLastRelease) {
    const std::size_t before = live_allocations;
    stack other = stack_of_prices({7, 8, 9});
    stack s = stack_of_prices({1, 2, 3});
    {
        stack copy = s;
        copy.push(make_monitor("only", "copy", 0, 4));
        const node* const released = copy.head.get();
        copy.pop();
        EXPECT_EQ(node_blocks::kept(), 1u);
        copy.push(make_monitor("again", "copy", 0, 5));
        EXPECT_EQ(copy.head.get(), released);
        EXPECT_EQ(live_allocations - before, 7u);
    }
    EXPECT_EQ(node_blocks::kept(), 1u);
    s.clear();
    EXPECT_EQ(node_blocks::kept(), 0u) << "none kept, though other still holds nodes";
    other = stack();
    EXPECT_EQ(live_allocations, before);

    {
        stack held = stack_of_prices({1, 2, 3});
        stack copy = held;
        copy.pop();
        copy.pop();
        held = stack();
        EXPECT_LE(node_blocks::kept(), 1u) << "never more kept blocks than nodes in use";
    }
    EXPECT_EQ(node_blocks::kept(), 0u);
    EXPECT_EQ(live_allocations, before);
}

// Blocks released while a relisting lives serve the next relisting only, and the others only
// pushes made outside one, so a stack's own pushes never land among a relisting's blocks.
TEST(StackOwnership, ARelistingsBlocksAreKeptApartFromOtherPushes) {
    const std::size_t before = live_allocations;
    stack s = stack_of_prices({1, 2, 3});
    const auto push_and_pop_relisting = [&s] {
        const node_blocks::relisting listing;
        stack copy = s;
        copy.push(make_monitor("in", "listing", 0, 4));
        const node* const block = copy.head.get();
        copy.pop();
        return block;
    };
    const node* const relisted = push_and_pop_relisting();
    s.push(make_monitor("own", "push", 0, 5));
    const node* const own = s.head.get();
    EXPECT_NE(own, relisted);
    s.pop();
    EXPECT_EQ(node_blocks::kept(), 2u);

    EXPECT_EQ(push_and_pop_relisting(), relisted);
    s.push(make_monitor("own", "again", 0, 6));
    EXPECT_EQ(s.head.get(), own);
    s = stack();
    EXPECT_EQ(node_blocks::kept(), 0u);
    EXPECT_EQ(live_allocations, before);
}

} // namespace
