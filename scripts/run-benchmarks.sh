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
# The programs bench/CMakeLists.txt adds, in its order.
mapfile -t programs <build-release/bench/benchmarks.txt
for program in "${programs[@]}"; do
    case $program in
    startup_bench) build-release/bench/$program "${options[@]}" || missed+=("$program") ;;
    # Figures without bounds: the listing with 9 Latin, then 9 Cyrillic letters in every field.
    record_text_bench)
        for alphabet in latin cyrillic; do
            build-release/bench/$program $alphabet || missed+=("$program $alphabet")
        done
        ;;
    *) build-release/bench/$program || missed+=("$program") ;;
    esac
done
if [ ${#missed[@]} -gt 0 ]; then
    echo "bounds missed in: ${missed[*]}"
    exit 1
fi
