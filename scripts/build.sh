#!/usr/bin/env bash
# Builds the program and the tests in build/ with the default preset (RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
