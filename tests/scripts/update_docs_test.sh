#!/usr/bin/env bash
# tools/screenshots/update-docs.sh in a copy of the tree where nothing is built, with a
# pngquant on the PATH: it says to build first and fails, touching no screenshot.
set -euo pipefail
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/tree/tools/screenshots" "$tmp/tree/docs/screenshots/en" "$tmp/bin"
cp "$src/tools/screenshots/update-docs.sh" "$tmp/tree/tools/screenshots/"
echo keep > "$tmp/tree/docs/screenshots/en/01_main_menu.png"
printf '#!/bin/sh\necho pngquant ran >&2\nexit 0\n' > "$tmp/bin/pngquant"
chmod +x "$tmp/bin/pngquant"
set +e
PATH="$tmp/bin:$PATH" bash "$tmp/tree/tools/screenshots/update-docs.sh" > "$tmp/out" 2>&1
rc=$?
set -e
fail() { echo "update_docs_test: $1"; cat "$tmp/out"; exit 1; }
[[ $rc -eq 1 ]] || fail "exit status $rc, expected 1"
grep -q "build first" "$tmp/out" || fail "no hint to build first"
grep -q "unbound variable" "$tmp/out" && fail "the script used an unset variable"
grep -q "pngquant ran" "$tmp/out" && fail "pngquant ran with nothing built"
[[ "$(cat "$tmp/tree/docs/screenshots/en/01_main_menu.png")" == keep ]] || fail "a screenshot was touched"
echo "update_docs_test: ok"
