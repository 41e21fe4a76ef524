#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ file of the repository differs from what
# clang-format-14, the version the tree is formatted with, makes of it with .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang-format-14
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
echo "format: $(git ls-files '*.cpp' '*.h' | wc -l) files as .clang-format has them"
