#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what .clang-format makes of it, and names
# the files. Fix them with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
total=$(git ls-files '*.cpp' '*.h' | wc -l)
bad=$(git ls-files -z '*.cpp' '*.h' |
    xargs -0 -P "$(nproc)" -n 1 sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ |
    sort)
if [[ -n "$bad" ]]; then
    echo "check-format: these files are not formatted as .clang-format says:"
    printf '  %s\n' $bad
    echo "check-format: run  git ls-files '*.cpp' '*.h' | xargs clang-format -i"
    exit 1
fi
echo "check-format: $total files formatted"
