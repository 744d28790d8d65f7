#!/usr/bin/env bash
# Configures (once) and builds one preset incrementally: scripts/build.sh debug|release|asan
# [TARGET...]; with targets, only those and what they need (scripts/run.sh builds the game).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$(dirname "$here")"
preset="${1:-release}"
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done
if [[ ! -f "build/$preset/build.ninja" ]]; then
    cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
