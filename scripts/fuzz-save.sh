#!/usr/bin/env bash
# Builds the save-file reader's libFuzzer target with Debian's clang and runs it for a
# bounded time from the seed corpus. Usage: scripts/fuzz-save.sh [SECONDS] [JOBS]
# (default 60 seconds, 1 job). Crashing inputs land in build/fuzz/artifacts/; add each one
# to the reader's unit tests. The reader's sources are the ones the build lists
# (persist/CMakeLists.txt), so configure a build first (scripts/build.sh debug).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
seconds="${1:-60}"
jobs="${2:-1}"
out="$root/build/fuzz"
mkdir -p "$out/corpus" "$out/artifacts"

command -v clang++ >/dev/null || { echo "fuzz-save: clang++ is missing (Debian package clang)"; exit 1; }
list=""
for preset in debug release asan; do
    [[ -f "$root/build/$preset/fuzz/save_reader_sources.txt" ]] && { list="$root/build/$preset/fuzz/save_reader_sources.txt"; break; }
done
[[ -n "$list" ]] || { echo "fuzz-save: no configured build lists the reader's sources; run scripts/build.sh debug first"; exit 1; }
mapfile -t sources <"$list"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" \
    "${sources[@]}" \
    "$root/tests/persist/fuzz/save_reader_fuzz.cpp" \
    -o "$out/save_reader_fuzz"

cp -n "$root"/tests/persist/fuzz_corpus/* "$out/corpus/" 2>/dev/null || true
cd "$out"
parallel=()
(( jobs > 1 )) && parallel=(-fork="$jobs")
./save_reader_fuzz -max_total_time="$seconds" "${parallel[@]}" \
    -dict="$root/tests/persist/fuzz/nrbf.dict" -artifact_prefix="$out/artifacts/" \
    -print_final_stats=1 corpus
