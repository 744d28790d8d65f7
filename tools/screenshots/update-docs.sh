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
# (The colour-blind pictures are kept when they cannot be made again here.)
find "$dest/en" "$dest/jp" "$dest/ru" -name '*.png' ! -name '*_deuteranopia.png' -delete 2>/dev/null || true
mkdir -p "$dest/en" "$dest/jp" "$dest/ru"
cp "$out"/540x960/en/*.png "$dest/en/"
# The first page of the printed report, as poppler draws it.
if command -v pdftoppm >/dev/null 2>&1; then
    pdftoppm -r 80 -png -singlefile -f 1 -l 1 "$out/540x960/en/41_report.pdf" "$dest/en/41_report"
fi
for lang in jp ru; do
    cp "$out/540x960/$lang/01_main_menu.png" "$out/540x960/$lang/06_game_timed.png" "$out/540x960/$lang/30_progress.png" \
        "$out/540x960/$lang/24_over_time.png" \
        "$dest/$lang/"
done
# The map and the answer feedback as a player with deuteranopia sees them (the full-severity
# simulation matrix, applied to linear RGB), beside the pictures themselves.
if command -v convert >/dev/null 2>&1; then
    deutan="0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881"
    for shot in 30_progress 19_wrong_button; do
        convert "$dest/en/$shot.png" -colorspace RGB -color-matrix "$deutan" -colorspace sRGB \
            "$dest/en/${shot}_deuteranopia.png"
    done
else
    echo "update-docs: no ImageMagick convert; the colour-blind pictures are left as they were" >&2
fi
# Palette PNGs are a third of the size and look the same on these flat colours.
if command -v pngquant >/dev/null 2>&1; then
    pngquant --force --skip-if-larger --quality 80-100 --ext .png "$dest"/{en,jp,ru}/*.png || true
fi
echo "update-docs: $(ls "$dest"/{en,jp,ru}/*.png | wc -l) screenshots in docs/screenshots"
