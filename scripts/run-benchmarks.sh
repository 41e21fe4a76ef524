#!/usr/bin/env bash
# Builds the benchmarks optimised, in build-release/ (Release; build/ stays RelWithDebInfo), and
# runs them: each case with its baseline in the same run, repetitions interleaved, medians and
# their ratios printed. Extra arguments go to both benchmark programs, e.g.
#   scripts/run-benchmarks.sh --benchmark_filter=ShowStack --benchmark_repetitions=9
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
[ -f build-release/CMakeCache.txt ] || cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j "$(nproc)" --target stack_bench listing_bench startup_bench growth_bench

options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true
         --benchmark_enable_random_interleaving=true "$@")
build-release/bench/stack_bench "${options[@]}"
build-release/bench/listing_bench "${options[@]}"
build-release/bench/startup_bench "${options[@]}"
build-release/bench/growth_bench
