#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Extra arguments go to ctest, e.g. -L window
# for the window tests alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/build.sh
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
ctest --preset default "$@"
