#!/usr/bin/env bash
# Builds the benchmarks optimised, in build-release/ (the release preset), and runs them: each
# case with its baseline in the same run, repetitions interleaved, medians, their ratios and the
# bounds they must keep printed. Runs every program, then fails if any missed a bound. Extra
# arguments go to the Google Benchmark programs, e.g.
#   scripts/run-benchmarks.sh --benchmark_filter=ShowStack --benchmark_repetitions=9
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev
cmake --preset release
cmake --build --preset bench -j "$(nproc)"

options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true
         --benchmark_enable_random_interleaving=true "$@")
missed=()
for program in stack_bench listing_bench startup_bench; do
    build-release/bench/$program "${options[@]}" || missed+=("$program")
done
build-release/bench/growth_bench || missed+=(growth_bench)
# Figures without bounds: the listing with 9 Latin, then 9 Cyrillic letters in every field.
for alphabet in latin cyrillic; do
    build-release/bench/record_text_bench $alphabet
done
if [ ${#missed[@]} -gt 0 ]; then
    echo "bounds missed in: ${missed[*]}"
    exit 1
fi
