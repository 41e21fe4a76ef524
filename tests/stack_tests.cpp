#include "stack.h"
#include "text_field.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Every allocation in this test program is counted, and the slabs apart, so a test can see
// slabs being taken from the heap and given back; the nothrow allocations, which slabs and their
// directory come from, can be made to fail.
namespace {
std::size_t live_allocations = 0;
std::size_t live_slabs = 0;                  // blocks of node_blocks::slab_bytes not yet deleted
long nothrow_allocations_until_failure = -1; // -1: never fail
} // namespace

// Out of line: inlined, g++ 12 sees malloc and free beside new and delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) {
        ++live_allocations;
        return p;
    }
    throw std::bad_alloc();
}
// Slabs come from this form; the sanitizers' own would not be counted.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (nothrow_allocations_until_failure >= 0 && nothrow_allocations_until_failure-- == 0)
        return nullptr;
    void* p = std::malloc(size ? size : 1);
    if (p) {
        ++live_allocations;
        live_slabs += size == node_blocks::slab_bytes;
    }
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p) {
        --live_allocations;
        std::free(p);
    }
}
// Slabs go back through this form.
[[gnu::noinline]] void operator delete(void* p, std::size_t size) noexcept {
    if (p && size == node_blocks::slab_bytes)
        --live_slabs;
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
    const std::size_t before = node_blocks::in_use();
    {
        stack s = stack_of_prices({1, 2, 3});
        EXPECT_EQ(node_blocks::in_use() - before, 3u);
        stack copy = s;
        s.pop();
        EXPECT_EQ(node_blocks::in_use() - before, 3u) << "the copy still reaches the old top";
        copy.pop();
        EXPECT_EQ(node_blocks::in_use() - before, 2u);
        auto kept = s.pop(); // its next keeps the bottom node alive
        s.pop();
        copy.clear();
        EXPECT_EQ(node_blocks::in_use() - before, 1u);
    }
    EXPECT_EQ(node_blocks::in_use(), before);
}

// The owner count sits inside the node, so copying or assigning a node must leave it behind:
// here a record written over a shared heap node from a copy taken while it had one owner.
TEST(StackOwnership, NodeCopiesCarryNoOwnerCount) {
    const std::size_t before = node_blocks::in_use();
    {
        stack s = stack_of_prices({1, 2});
        const node taken_alone = *s.top();
        {
            stack sharer = s;
            *sharer.head = taken_alone;
        }
        EXPECT_EQ(node_blocks::in_use() - before, 2u) << "s still reaches both nodes";
        EXPECT_EQ(s.pop()->zena, 2);
        EXPECT_EQ(s.pop()->zena, 1);
        EXPECT_EQ(node_blocks::in_use() - before, 1u)
            << "taken_alone still reaches the bottom node";
    }
    EXPECT_EQ(node_blocks::in_use(), before);
}

TEST(StackOwnership, DestroyingOneStackKeepsSharedNodesForTheOther) {
    const std::size_t before = node_blocks::in_use();
    stack kept = stack_of_prices({10, 20});
    {
        stack copy = kept;
        copy.push(make_monitor("only", "copy", 0, 30));
    }
    EXPECT_EQ(node_blocks::in_use() - before, 2u);
    EXPECT_EQ(kept.pop()->zena, 20);
    EXPECT_EQ(kept.pop()->zena, 10);
    EXPECT_EQ(node_blocks::in_use(), before);
}

TEST(StackOwnership, MillionNodeStackIsCopiedPoppedClearedAndReleased) {
    constexpr std::int32_t n = 1'000'000;
    const std::size_t before = node_blocks::in_use();
    const std::size_t allocations_before = live_allocations;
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
        EXPECT_EQ(node_blocks::in_use() - before, static_cast<std::size_t>(n));
        stack another = s; // released together with s, iteratively
    }
    EXPECT_EQ(node_blocks::in_use(), before);
    EXPECT_EQ(live_allocations, allocations_before) << "every slab went back";
}

// --- node slabs ---

constexpr std::size_t per_slab = node_blocks::nodes_per_slab;

void push_records(stack& s, std::size_t records) {
    for (std::size_t i = 0; i < records; ++i)
        s.push(make_monitor("f", "m", 0, static_cast<std::int32_t>(i)));
}

// How many of a stack's nodes lie right above the node below them.
std::size_t nodes_right_above_the_next(const stack& s) {
    std::size_t count = 0;
    for (const node* at = s.head.get(); at->next; at = at->next.get())
        count += reinterpret_cast<std::uintptr_t>(at) -
                     reinterpret_cast<std::uintptr_t>(at->next.get()) ==
                 node_blocks::node_bytes;
    return count;
}

// Each test starts with no node anywhere, so its first push starts a slab, and must end with
// every slab, and the directory of slabs, given back to the heap.
class NodeSlabs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(node_blocks::in_use(), 0u);
        ASSERT_EQ(live_slabs, 0u);
        allocations_before = live_allocations;
    }
    void TearDown() override {
        EXPECT_EQ(live_slabs, 0u) << "a slab kept once all its nodes went";
        EXPECT_EQ(node_blocks::slabs(), 0u);
        EXPECT_EQ(live_allocations, allocations_before);
    }
    std::size_t allocations_before = 0;
};

TEST_F(NodeSlabs, NodesPushedInARowLieEachRightAboveTheNodeBelow) {
    stack s;
    push_records(s, 2 * per_slab + 1);
    EXPECT_EQ(live_slabs, 3u);
    EXPECT_EQ(node_blocks::slabs(), 3u);
    // All but the first node of the second and of the third slab.
    EXPECT_EQ(nodes_right_above_the_next(s), 2 * per_slab - 2);
}

// A slab that empties goes at once, unless pushes take from it: then it stays while other nodes
// of its list live, and the next push carves it from its first slot again.
TEST_F(NodeSlabs, AnEmptySlabGoesUnlessItIsTheOnePushesTakeFrom) {
    stack s;
    push_records(s, 2 * per_slab + 1);
    const node* const first_of_third_slab = s.head.get();
    s.pop();
    EXPECT_EQ(live_slabs, 3u) << "the third slab is the one pushes take from";
    s.push(make_monitor("again", "m", 0, 1));
    EXPECT_EQ(s.head.get(), first_of_third_slab);
    EXPECT_EQ(live_slabs, 3u);

    for (std::size_t i = 0; i < per_slab + 1; ++i)
        s.pop();
    EXPECT_EQ(live_slabs, 2u) << "the second slab went with its last node";
    s.push(make_monitor("again", "m", 0, 2));
    EXPECT_EQ(s.head.get(), first_of_third_slab);
    // The second slab's nodes are gone: s's top lies in the third slab, the node below in the
    // first.
    EXPECT_EQ(s.head->next->zena, static_cast<std::int32_t>(per_slab - 1));
}

// However the nodes go, the slabs go with them; a copy keeps every slab it reaches.
struct Emptying {
    const char* name;
    void (*empty)(stack&);
};

class NodeSlabsEmptied : public NodeSlabs, public ::testing::WithParamInterface<Emptying> {};

TEST_P(NodeSlabsEmptied, GiveEverySlabBack) {
    stack s;
    push_records(s, 3 * per_slab + 5);
    stack copy = s;
    GetParam().empty(s);
    EXPECT_EQ(live_slabs, 4u) << "the copy still reaches every node";
    GetParam().empty(copy);
    EXPECT_EQ(live_slabs, 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, NodeSlabsEmptied,
                         ::testing::Values(Emptying{"PopOneByOne",
                                                    [](stack& s) {
                                                        while (!s.empty())
                                                            s.pop();
                                                    }},
                                           Emptying{"Clear", [](stack& s) { s.clear(); }},
                                           Emptying{"AssignEmpty", [](stack& s) { s = stack(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A relisting's pushes take slots from slabs of its own, so a stack's own pushes lie in push
// order whatever relistings made in between; its nodes go back to them after it ends, too.
TEST_F(NodeSlabs, ARelistingsNodesComeFromSlabsOfTheirOwn) {
    stack s;
    push_records(s, 3);
    const node* const top = s.head.get();
    stack listed;
    {
        const node_blocks::relisting listing;
        listed = s;
        push_records(listed, 2);
        EXPECT_EQ(live_slabs, 2u);
    }
    s.push(make_monitor("own", "push", 0, 9));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.head.get()) -
                  reinterpret_cast<std::uintptr_t>(top),
              node_blocks::node_bytes);
    listed = stack();
    EXPECT_EQ(live_slabs, 1u) << "the relisting's slab went with its nodes";
}

// Which nothrow allocation of a push fails: the new slab, or the directory of slabs growing for
// it, which holds 16 slabs first.
struct SlabFailure {
    const char* name;
    long allocations_before;
};

class NodeSlabsOutOfMemory : public NodeSlabs, public ::testing::WithParamInterface<SlabFailure> {};

TEST_P(NodeSlabsOutOfMemory, APushThatGetsNoSlabThrowsAndChangesNothing) {
    stack s;
    push_records(s, 16 * per_slab);
    const node* const top = s.head.get();
    const std::size_t slabs = live_slabs;
    const std::size_t allocations = live_allocations;

    nothrow_allocations_until_failure = GetParam().allocations_before;
    EXPECT_THROW(s.push(make_monitor("no", "room", 1, -1)), std::bad_alloc);
    nothrow_allocations_until_failure = -1;

    EXPECT_EQ(s.head.get(), top);
    EXPECT_EQ(s.top()->zena, static_cast<std::int32_t>(16 * per_slab - 1));
    EXPECT_EQ(node_blocks::in_use(), 16 * per_slab);
    EXPECT_EQ(live_slabs, slabs);
    EXPECT_EQ(live_allocations, allocations);

    s.push(make_monitor("room", "again", 1, -1));
    EXPECT_EQ(s.top()->zena, -1);
    EXPECT_EQ(live_slabs, slabs + 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, NodeSlabsOutOfMemory,
                         ::testing::Values(SlabFailure{"Slab", 0}, SlabFailure{"Directory", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__)
// A released node's slot is poisoned: reading it is an error, though its slab is still the heap's
// block.
TEST(NodeSlabsDeathTest, AReadOfAReleasedNodeIsCaught) {
    stack s = stack_of_prices({1, 2});
    const node* const released = s.head.get();
    s.pop();
    EXPECT_DEATH(static_cast<void>(*static_cast<const volatile std::int32_t*>(&released->zena)),
                 "use-after-poison");
}
#endif
} // namespace
