#!/usr/bin/env bash
# Builds the benchmarks optimised, in build-release/ (the release preset), and runs them: each
# case with its baselines in the same process, interleaved, and the medians, ratios and bounds
# printed. The stack and listing benchmarks time every variant once a round in a rotating order
# and report the median of the per-round ratios with their spread. Runs every program, then fails
# if any missed a bound. Extra arguments go to the start-up benchmark (Google Benchmark), e.g.
#   scripts/run-benchmarks.sh --benchmark_repetitions=9
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev
cmake --preset release
cmake --build --preset bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true
         --benchmark_enable_random_interleaving=true "$@")
missed=()
for program in stack_bench listing_bench growth_bench session_memory_bench; do
    build-release/bench/$program || missed+=("$program")
done
build-release/bench/startup_bench "${options[@]}" || missed+=(startup_bench)
# Figures without bounds: the listing with 9 Latin, then 9 Cyrillic letters in every field.
for alphabet in latin cyrillic; do
    build-release/bench/record_text_bench $alphabet
done
if [ ${#missed[@]} -gt 0 ]; then
    echo "bounds missed in: ${missed[*]}"
    exit 1
fi
