// The linked stack's push, pop and find against std::forward_list holding the same records, in
// interleaved rounds. Both are built before the first round and hold the same records throughout.
#include "paired_report.h"
#include "rounds.h"
#include "stack.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <forward_list>

namespace {

constexpr std::int32_t missing_price = -1;
constexpr int rounds = 21;

monitor Record(int i) {
    monitor m{"Samsung", "SyncMaste", 60 + i % 40, 100 + i};
    return m;
}

// Fills both with the same records, their nodes made in turn: built one after the other, the
// first would get the blocks an earlier measure freed and the second fresh ones. The turns
// follow the Thue-Morse sequence, so each gets the same mix of places in a cache line.
void FillBoth(stack& s, std::forward_list<monitor>& list, int records) {
    int in_stack = 0;
    int in_list = 0;
    for (unsigned turn = 0; in_stack < records || in_list < records; ++turn) {
        if (std::popcount(turn) % 2 == 0) {
            if (in_stack < records)
                s.push(Record(in_stack++));
        } else if (in_list < records) {
            list.push_front(Record(in_list++));
        }
    }
}

// The stack and list the push + pop measure works on. Named objects, as the window's st is:
// calls on a reference to a stack go through its virtual slots, calls on st do not, and the
// measure must call the stack as the window does (this is the figure the inline push and pop in
// stack.h serve).
stack pushed_stack;
std::forward_list<monitor> pushed_list;
monitor pushed_record;

// A push and a pop on top of `records` records, each way.
bool PushPop(int records) {
    FillBoth(pushed_stack, pushed_list, records);
    pushed_record = Record(7);
    const std::vector<Variant> variants = {
        {"stack push + pop",
         [](int calls) {
             return TimeCalls(calls, [](int) {
                 pushed_stack.push(pushed_record);
                 std::optional<node> taken = pushed_stack.pop();
                 benchmark::DoNotOptimize(taken);
             });
         }},
        {"forward_list push_front + front + pop_front",
         [](int calls) {
             return TimeCalls(calls, [](int) {
                 pushed_list.push_front(pushed_record);
                 monitor taken = pushed_list.front();
                 pushed_list.pop_front();
                 benchmark::DoNotOptimize(taken);
             });
         }},
    };
    const RoundTimes times = RunRounds("push + pop on 1,000 records", variants, rounds);
    // 0.56x to 0.73x (median 0.67x) in five pinned runs at load averages of 11 to 13: medians of
    // 16 to 23 ns a call for the stack, 23 to 39 ns for the list. With the record copied in two
    // overlapping 16-byte pieces (node.h) the stack took 26 to 32 ns, and missed 0.90x whenever
    // the list ran at its fastest, 22 to 24 ns.
    const bool held_bound =
        ReportSpread("push + pop: stack / forward_list", PerRoundRatios(times, 0, 1), "x", 0.90);
    pushed_stack = stack();
    pushed_list.clear();
    return held_bound;
}

// A find of a price no record has, walking all `records`.
bool FindMissing(int records, const char* what, double bound) {
    stack s;
    std::forward_list<monitor> list;
    FillBoth(s, list, records);
    const std::vector<Variant> variants = {
        {"stack find",
         [&](int calls) {
             return TimeCalls(calls, [&](int) {
                 std::optional<node> found = s.find(missing_price);
                 benchmark::DoNotOptimize(found);
             });
         }},
        {"forward_list find_if",
         [&](int calls) {
             return TimeCalls(calls, [&](int) {
                 auto found = std::find_if(list.begin(), list.end(), [](const monitor& m) {
                     return m.zena == missing_price;
                 });
                 benchmark::DoNotOptimize(found);
             });
         }},
    };
    const RoundTimes times = RunRounds(what, variants, rounds);
    return ReportSpread(what, PerRoundRatios(times, 0, 1), "x", bound);
}

} // namespace

int main() {
    bool held = true;
    held &= PushPop(1'000);
    held &= FindMissing(1'000, "find missing, 1,000: stack / forward_list", 1.25);
    held &= FindMissing(100'000, "find missing, 100,000: stack / forward_list", 1.05);
    return held ? 0 : 1;
}
