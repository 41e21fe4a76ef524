#!/usr/bin/env bash
# Builds the Debian package: installs what the package build needs (dpkg-dev and file among
# them), then runs the package workflow: the program alone, in Release, in build-package/, and
# the .deb there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev file
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset package
