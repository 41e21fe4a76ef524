#pragma once

// Timing every variant of a measure in rounds, interleaved, and the per-round ratios and their
// spread.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// One variant of a measure. prepare, when set, runs untimed before each of its timings; timed
// does the work `calls` times and returns the nanoseconds it measured.
struct Variant {
    std::string name;
    std::function<double(int calls)> timed;
    std::function<void()> prepare = {};
};

// The nanoseconds `calls` runs of work() take, timed as one stretch.
template <class Work> double TimeCalls(int calls, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < calls; ++call)
        work(call);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count();
}

// The nanoseconds a call of each variant took in each round: [variant][round].
using RoundTimes = std::vector<std::vector<double>>;

// Runs every variant once a round, one after another in one process, the order rotating by one
// each round, so none is always first or always after the same one. Each timing covers as many
// calls as make the first variant take about target_ms (at most max_calls), the same number for
// all; a first round, untimed, warms every variant up. Prints the nanoseconds per call.
RoundTimes RunRounds(const char* title, const std::vector<Variant>& variants, int rounds,
                     double target_ms = 20, int max_calls = 1 << 24);

// The per-round ratios of variant a's time to variant b's: their median and spread.
struct RatioSpread {
    double median, low_quartile, high_quartile, lowest, highest;
};
RatioSpread PerRoundRatios(const RoundTimes& times, std::size_t a, std::size_t b);
// The same for one variant's own times, in milliseconds.
RatioSpread MillisecondsPerCall(const RoundTimes& times, std::size_t variant);

// Prints the median beside its bound (at most, or at least when at_least is set; no bound when
// it is 0) and the spread below it; returns whether the bound holds.
bool ReportSpread(const char* what, const RatioSpread& figure, const char* unit, double bound,
                  bool at_least = false);
