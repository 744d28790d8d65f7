#!/usr/bin/env bash
# Makes build/web/ (the browser build's output) the folder a static host serves as it is: the
# page, its manifest, icons and offline worker, and gzip and brotli copies of the files that
# compress (index.html.gz beside index.html) for a server that sends them as they are. Files
# of an older layout are removed. scripts/web-build.sh runs it last.
#   scripts/web-deploy.sh [FOLDER]      (default build/web)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="${1:-$root/build/web}"
web="$root/web"
svg="$root/packaging/numerate.svg"
for f in index.html numerate.js numerate.wasm numerate.data; do
    [[ -f "$out/$f" ]] || { echo "web-deploy: $out/$f is missing; run scripts/web-build.sh" >&2; exit 1; }
done

# --- icons from the project's own drawing, at the sizes browsers and phones ask for ---------
mkdir -p "$out/icons"
newer() { [[ ! -f "$1" || "$2" -nt "$1" || "$0" -nt "$1" ]]; }
for size in 192 512; do
    newer "$out/icons/icon-$size.png" "$svg" && rsvg-convert -w "$size" -h "$size" -o "$out/icons/icon-$size.png" "$svg"
    # Maskable: the drawing inside the middle 80% on its own background, which a phone's
    # launcher may cut to a circle or a rounded square.
    if newer "$out/icons/maskable-$size.png" "$svg"; then
        inner=$((size * 4 / 5)) edge=$((size / 10))
        rsvg-convert -w "$inner" -h "$inner" --page-width "$size" --page-height "$size" --left "$edge" --top "$edge" \
            --background-color '#141A2E' -o "$out/icons/maskable-$size.png" "$svg"
    fi
done
newer "$out/icons/apple-touch-icon.png" "$svg" &&
    rsvg-convert -w 180 -h 180 --background-color '#141A2E' -o "$out/icons/apple-touch-icon.png" "$svg"
cp "$svg" "$out/icons/icon.svg"
if newer "$out/icons/favicon.ico" "$svg"; then
    rsvg-convert -w 32 -h 32 -o "$out/icons/favicon-32.png" "$svg"
    # An icon file that holds one PNG image: a 6-byte header and one 16-byte entry before it.
    /usr/bin/python3 - "$out/icons/favicon-32.png" "$out/icons/favicon.ico" <<'PY'
import struct, sys
png = open(sys.argv[1], 'rb').read()
with open(sys.argv[2], 'wb') as f:
    f.write(struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, 1, 32, len(png), 22) + png)
PY
    rm -f "$out/icons/favicon-32.png"
fi
cp "$web/manifest.webmanifest" "$out/manifest.webmanifest"
# The page's progress bar counts against the sizes of the program and its data.
bytes=$(($(stat -c %s "$out/numerate.wasm") + $(stat -c %s "$out/numerate.data")))
grep -q "content=\"$bytes\"" "$out/index.html" ||
    sed -i "s|<meta name=\"numerate-bytes\" content=\"[0-9]*\">|<meta name=\"numerate-bytes\" content=\"$bytes\">|" "$out/index.html"

# --- the offline worker: this build's files under a cache named by their digest --------------
files=(index.html numerate.js numerate.wasm numerate.data manifest.webmanifest icons/icon-192.png icons/icon-512.png
       icons/maskable-192.png icons/maskable-512.png icons/apple-touch-icon.png icons/favicon.ico icons/icon.svg)
version="$(cd "$out" && cat "${files[@]}" "$web/sw.js" | sha256sum | cut -c1-16)"
list="$(printf "'%s', " "${files[@]}")"
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|${list%, }|" "$web/sw.js" > "$out/sw.js.new"
if cmp -s "$out/sw.js.new" "$out/sw.js"; then rm "$out/sw.js.new"; else mv "$out/sw.js.new" "$out/sw.js"; fi

# --- only what a host needs: the files above and their compressed copies ---------------------
keep=("${files[@]}" sw.js)
compress=(index.html numerate.js numerate.wasm numerate.data manifest.webmanifest sw.js icons/icon.svg)
wanted=" ${keep[*]} "
for f in "${compress[@]}"; do wanted="$wanted$f.gz $f.br "; done
(cd "$out" && find . -type f | sed 's|^\./||') | while read -r f; do
    [[ "$wanted" == *" $f "* ]] || rm -f "$out/$f"
done
for f in "${compress[@]}"; do
    if newer "$out/$f.gz" "$out/$f"; then gzip -9 -n -c "$out/$f" > "$out/$f.gz"; touch -r "$out/$f" "$out/$f.gz"; fi
    if newer "$out/$f.br" "$out/$f"; then brotli -q 11 -f -o "$out/$f.br" "$out/$f"; touch -r "$out/$f" "$out/$f.br"; fi
done
raw=$(cd "$out" && cat "${keep[@]}" | wc -c)
br=$(cd "$out" && for f in "${keep[@]}"; do if [[ -f "$f.br" ]]; then cat "$f.br"; else cat "$f"; fi; done | wc -c)
echo "web-deploy: $out holds the page: $((raw / 1024)) KiB, $((br / 1024)) KiB with brotli"
