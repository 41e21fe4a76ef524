#!/usr/bin/env bash
# Builds everything in build-asan/ with AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer, and runs the whole test suite there (the asan presets). A sanitizer
# report ends the test process with a non-zero status, so any report fails its test and the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset asan
