// The linked stack's push, pop and find against std::forward_list holding the same records.
#include "paired_report.h"
#include "stack.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <forward_list>

namespace {

constexpr std::int32_t missing_price = -1;

monitor Record(int i) {
    monitor m{"Samsung", "SyncMaste", 60 + i % 40, 100 + i};
    return m;
}

void PushPopStack(benchmark::State& state) {
    stack s;
    for (int i = 0; i < state.range(0); ++i)
        s.push(Record(i));
    const monitor m = Record(7);
    for (auto _ : state) {
        s.push(m);
        std::optional<node> taken = s.pop();
        benchmark::DoNotOptimize(taken);
    }
}

void PushPopForwardList(benchmark::State& state) {
    std::forward_list<monitor> list;
    for (int i = 0; i < state.range(0); ++i)
        list.push_front(Record(i));
    const monitor m = Record(7);
    for (auto _ : state) {
        list.push_front(m);
        monitor taken = list.front();
        list.pop_front();
        benchmark::DoNotOptimize(taken);
    }
}

void FindStack(benchmark::State& state) {
    stack s;
    for (int i = 0; i < state.range(0); ++i)
        s.push(Record(i));
    for (auto _ : state) {
        std::optional<node> found = s.find(missing_price);
        benchmark::DoNotOptimize(found);
    }
}

void FindForwardList(benchmark::State& state) {
    std::forward_list<monitor> list;
    for (int i = 0; i < state.range(0); ++i)
        list.push_front(Record(i));
    for (auto _ : state) {
        auto found = std::find_if(list.begin(), list.end(),
                                  [](const monitor& m) { return m.zena == missing_price; });
        benchmark::DoNotOptimize(found);
    }
}

// Both containers hold this many records below the one pushed and popped.
constexpr int held = 1'000;

} // namespace

BENCHMARK(PushPopStack)->Arg(held);
BENCHMARK(PushPopForwardList)->Arg(held);
BENCHMARK(FindStack)->Arg(1'000)->Arg(100'000);
BENCHMARK(FindForwardList)->Arg(1'000)->Arg(100'000);

int main(int argc, char** argv) {
    return RunPaired(argc, argv,
                     {
                         {"push + pop: stack / forward_list", "PushPopStack/1000",
                          "PushPopForwardList/1000", 1.15},
                         {"find missing, 1,000: stack / forward_list", "FindStack/1000",
                          "FindForwardList/1000", 1.25},
                         {"find missing, 100,000: stack / forward_list", "FindStack/100000",
                          "FindForwardList/100000", 1.05},
                     });
}
