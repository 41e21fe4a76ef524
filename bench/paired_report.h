#pragma once

// Benchmark pairs reported as one ratio against its bound, and the bounds a figure must keep.

#include <string>
#include <vector>

// A ratio of two benchmarks' median real times, numerator / denominator, and the bound it must
// keep: at most `bound`, or at least `bound` when `at_least` is set. A bound of 0 is none.
struct Pair {
    std::string what;
    std::string numerator;
    std::string denominator;
    double bound;
    bool at_least = false;
};

// A bound on one benchmark's median real time, in milliseconds.
struct Limit {
    std::string what;
    std::string benchmark;
    double bound_ms;
};

// Runs the benchmarks selected on the command line, prints them as usual, then prints each pair
// and limit whose benchmarks ran, with its figure, its bound and whether the bound holds. Uses
// the median when the run has repetitions, else the single result. Returns the process exit
// code: 1 when a bound is missed.
int RunPaired(int argc, char** argv, const std::vector<Pair>& pairs,
              const std::vector<Limit>& limits = {});

// Prints a figure beside its bound, a check that holds or MISSED; returns whether it holds.
bool ReportBound(const char* what, double figure, const char* unit, double bound, bool at_least);
