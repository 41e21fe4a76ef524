#!/usr/bin/env bash
# Builds everything in build-asan/ with AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer, and runs the whole test suite there. A sanitizer report ends the
# test process with a non-zero status, so any report fails its test and the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
[ -f build-asan/CMakeCache.txt ] ||
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
        -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

# Set for the build too: test discovery runs the test programs.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:print_stacktrace=1:strict_string_checks=1:\
detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=1"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

cmake --build build-asan -j "$(nproc)"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
