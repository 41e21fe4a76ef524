#pragma once

#include <string>
#include <vector>

// A ratio of two benchmarks' median real times, numerator / denominator, and the bound it should
// keep: at most `bound`, or at least `bound` when `at_least` is set. A bound of 0 is none.
struct Pair {
    std::string what;
    std::string numerator;
    std::string denominator;
    double bound;
    bool at_least = false;
};

// Runs the benchmarks selected on the command line, prints them as usual, then prints each pair
// whose two sides both ran, with its ratio and whether the bound holds. Uses the median when the
// run has repetitions, else the single result. Returns the process exit code.
int RunPaired(int argc, char** argv, const std::vector<Pair>& pairs);
