#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang (the fuzz preset: AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each from its seed corpus in tests/fuzz/corpus/ for
# FUZZ_SECONDS seconds (30 by default), the targets side by side. Any crash, oracle failure,
# sanitizer report or leak fails the run; the input that caused it is saved in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang libclang-rt-dev

# Both targets stop finding new coverage within 10 s; 30 s leaves a wide margin.
seconds=${FUZZ_SECONDS:-30}

# Configured afresh each run: the fuzz build is small, and an older build-fuzz/ may hold another
# project's cache.
cmake --preset fuzz --fresh
cmake --build --preset fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# The targets tests/fuzz/CMakeLists.txt adds.
mapfile -t targets <build-fuzz/tests/fuzz/fuzzers.txt

# The sanitizers' options, as the asan preset's tests have them.
sanitizer_options=$(cmake -P scripts/sanitizer-options.cmake 2>&1)
while IFS= read -r option; do export "$option"; done <<<"$sanitizer_options"
# New inputs go to a scratch corpus, so the seeds in the repository stay as they are.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$scratch/$target"
    rm -f "build-fuzz/$target.log" build-fuzz/"$target"-crash-* build-fuzz/"$target"-leak-* \
        build-fuzz/"$target"-timeout-* build-fuzz/"$target"-oom-*
    "build-fuzz/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/$target-" \
        "$scratch/$target" "tests/fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -nE 's/^stat::number_of_executed_units: *//p' "build-fuzz/$target.log")
        echo "fuzz $target: no failure in $runs runs over ${seconds} s," \
            "$(find "$scratch/$target" -type f | wc -l) new inputs kept"
    else
        failed=$((failed + 1))
        echo "fuzz $target: FAILED; log build-fuzz/$target.log:"
        grep -vE '^#[0-9]+' "build-fuzz/$target.log" | tail -60
        for artifact in build-fuzz/"$target"-*-*; do
            [ -f "$artifact" ] && { echo "input $artifact:"; od -An -c "$artifact" | head -20; }
        done
    fi
done
[ "$failed" -eq 0 ]
