#!/usr/bin/env bash
# Runs the window tests, which drive the real window on Qt's offscreen platform, under valgrind
# memcheck through CTest (the valgrind presets: ctest -T memcheck), each test in its own process.
# A memcheck error or a byte definitely or indirectly lost fails its test; prints the leak figures
# summed over all the processes.
#
# One random session (seed 1, some 5,000 steps) stands for the three, which take minutes each
# under memcheck. The Exit test measures freed memory with glibc's mallinfo2, which reads 0 when
# valgrind's allocator replaces glibc's, the fault-injection tests replace the allocator
# themselves, and the arguments test is a shell command, of which memcheck would see only the
# shell; the test preset leaves these out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh valgrind

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --preset valgrind
cmake --build --preset valgrind

logs=build-valgrind/Testing/Temporary
rm -f "$logs"/MemoryChecker.*.log "$logs"/LastTestsFailed*.log
status=0
# ctest -T reads its dashboard settings in the folder it starts in, hence --test-dir.
ctest --preset valgrind --test-dir build-valgrind -T memcheck || status=$?

# Sums "definitely lost: 1,234 bytes in 5 blocks" and the like over every log.
sum() {
    awk -v key="$1" '{ line = $0; sub(/^==[0-9]+== +/, "", line) }
        index(line, key) == 1 { n = substr(line, length(key) + 1); gsub(/,/, "", n); s += n }
        END { print s + 0 }' "$logs"/MemoryChecker.*.log
}
echo "memcheck over $(ls "$logs"/MemoryChecker.*.log | wc -l) window tests:" \
    "definitely lost $(sum 'definitely lost:') bytes," \
    "indirectly lost $(sum 'indirectly lost:') bytes," \
    "possibly lost $(sum 'possibly lost:') bytes, suppressed $(sum 'suppressed:') bytes," \
    "errors $(sum 'ERROR SUMMARY:')"
for failed in $(cut -d: -f1 "$logs"/LastTestsFailed*.log 2>/dev/null); do
    echo "--- memcheck log of test $failed"
    grep -v '^==[0-9]*== *$' "$logs/MemoryChecker.$failed.log" | tail -60
done
exit "$status"
