#!/usr/bin/env bash
# Runs the window tests, which drive the real window on Qt's offscreen platform, under valgrind
# memcheck, each test in its own process as under CTest. Fails on any memcheck error and on any
# byte definitely or indirectly lost; prints the leak figures summed over all the processes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh valgrind

[ -f build-valgrind/CMakeCache.txt ] || cmake -S . -B build-valgrind -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-valgrind -j "$(nproc)" --target window_tests

export QT_QPA_PLATFORM=offscreen
program=build-valgrind/tests/window_tests
logs=build-valgrind/memcheck
rm -rf "$logs"
mkdir -p "$logs"

# One random session (seed 1, some 5,000 steps) stands for the three, which take over three
# minutes each under memcheck. The Exit test measures freed memory with glibc's mallinfo2,
# which reads 0 when valgrind's allocator replaces glibc's.
skip='^(Seeds/RandomSession\.WindowFollowsTheModelAfterEveryStep/[12]|WindowTest\.ExitReleasesTheStackOnceAndLaterClicksDoNothing)$'
"$program" --gtest_list_tests | awk '/^[^ ]/ { suite = $1; next } { print suite $1 }' |
    grep -Ev "$skip" >"$logs/tests.txt"
# The random session goes first, so the short tests share the other cores with it.
mapfile -t tests < <(grep '^Seeds/' "$logs/tests.txt"; grep -v '^Seeds/' "$logs/tests.txt")
[ ${#tests[@]} -gt 0 ] || { echo "no window tests listed" >&2; exit 1; }

run_one() {
    local log="$logs/$(printf '%s' "$1" | tr -c 'A-Za-z0-9._-' '_').log"
    if valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect \
        --error-exitcode=99 --num-callers=40 --suppressions=tests/sanitizers/valgrind.supp \
        --log-file="$log" "$program" --gtest_filter="$1" >"$log.out" 2>&1; then
        echo "passed $1"
    else
        echo "FAILED $1 (status $?): $log"
    fi
}
export -f run_one
export logs program
printf '%s\n' "${tests[@]}" | xargs -d '\n' -P "$(nproc)" -I{} bash -c 'run_one "$1"' _ {} |
    tee "$logs/results.txt"

# Sums "definitely lost: 1,234 bytes in 5 blocks" and the like over every log.
sum() {
    awk -v key="$1" '{ line = $0; sub(/^==[0-9]+== +/, "", line) }
        index(line, key) == 1 { n = substr(line, length(key) + 1); gsub(/,/, "", n); s += n }
        END { print s + 0 }' "$logs"/*.log
}
failed=$(grep -c '^FAILED' "$logs/results.txt" || true)
passed=$(grep -c '^passed' "$logs/results.txt" || true)
echo "memcheck over ${#tests[@]} window tests:" \
    "definitely lost $(sum 'definitely lost:') bytes, indirectly lost $(sum 'indirectly lost:') bytes," \
    "possibly lost $(sum 'possibly lost:') bytes, suppressed $(sum 'suppressed:') bytes," \
    "errors $(sum 'ERROR SUMMARY:')"
for failure in $(grep '^FAILED' "$logs/results.txt" | sed -E 's/.*: //'); do
    echo "--- $failure"
    grep -v '^==[0-9]*== *$' "$failure" | tail -60
    tail -20 "$failure.out"
done
echo "memcheck: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -eq ${#tests[@]} ]
