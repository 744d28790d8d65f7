#!/usr/bin/env bash
# Regenerates the screenshots of docs/screenshots/ (540 x 960): every view in English, the
# main menu, the game view and the fluency view in Japanese and in Russian. Needs a debug build; pngquant (if
# installed) makes the files smaller.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tool="$root/build/debug/tools/screenshots/numerate-screenshots"
[[ -x "$tool" ]] || { echo "update-docs: build first: cmake --build --preset debug" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$tool" "$out" --size 540x960 --lang en,jp,ru
dest="$root/docs/screenshots"
# Only this tool's folders: docs/screenshots/web holds the browser page's pictures.
rm -rf "$dest/en" "$dest/jp" "$dest/ru"
mkdir -p "$dest/en" "$dest/jp" "$dest/ru"
cp "$out"/540x960/en/*.png "$dest/en/"
for lang in jp ru; do
    cp "$out/540x960/$lang/01_main_menu.png" "$out/540x960/$lang/06_game_timed.png" "$out/540x960/$lang/30_progress.png" \
        "$out/540x960/$lang/24_over_time.png" \
        "$dest/$lang/"
done
# Palette PNGs are a third of the size and look the same on these flat colours.
if command -v pngquant >/dev/null 2>&1; then
    pngquant --force --skip-if-larger --quality 80-100 --ext .png "$dest"/{en,jp,ru}/*.png || true
fi
echo "update-docs: $(ls "$dest"/{en,jp,ru}/*.png | wc -l) screenshots in docs/screenshots"
