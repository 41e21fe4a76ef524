#!/usr/bin/env bash
# Builds the benchmarks optimised, in build-release/ (the release preset), and runs them: each
# case with its baseline in the same run, repetitions interleaved, medians and their ratios
# printed. Extra arguments go to both benchmark programs, e.g.
#   scripts/run-benchmarks.sh --benchmark_filter=ShowStack --benchmark_repetitions=9
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh libbenchmark-dev
cmake --preset release
cmake --build --preset bench -j "$(nproc)"

options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true
         --benchmark_enable_random_interleaving=true "$@")
build-release/bench/stack_bench "${options[@]}"
build-release/bench/window_bench "${options[@]}"
build-release/bench/memory_per_record
