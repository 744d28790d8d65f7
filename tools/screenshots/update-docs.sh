#!/usr/bin/env bash
# Regenerates the screenshots of docs/screenshots/ (540 x 960): every view in English, the
# main menu and the game view in Japanese and in Russian. Needs a debug build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tool="$root/build/debug/tools/screenshots/numerate-screenshots"
[[ -x "$tool" ]] || { echo "update-docs: build first: cmake --build --preset debug"; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$tool" "$out" --size 540x960 --lang en,jp,ru
dest="$root/docs/screenshots"
rm -rf "$dest"
mkdir -p "$dest/en" "$dest/jp" "$dest/ru"
cp "$out"/540x960/en/*.png "$dest/en/"
for lang in jp ru; do
    cp "$out/540x960/$lang/01_main_menu.png" "$out/540x960/$lang/06_game_timed.png" "$dest/$lang/"
done
echo "update-docs: $(ls "$dest"/*/*.png | wc -l) screenshots in docs/screenshots"
