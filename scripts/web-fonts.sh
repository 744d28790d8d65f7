#!/usr/bin/env bash
# Cuts the game's fonts down to the characters it shows, for the browser page:
#   scripts/web-fonts.sh OUT_DIR
# Runs again only when a string table, a game source or a font changed since the last run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="$1"
stamp="$out/characters.txt"
inputs=("$root/web/subset_fonts.py" "$root"/assets/strings/*.xml "$root/build/npm-assets/fonts/icons-solid.ttf")
if [[ -f "$stamp" ]]; then
    newer="$(find "${inputs[@]}" "$root"/{app,core,drill,history,i18n,persist,scene,services,stats,ui,platform} \
        -newer "$stamp" \( -name '*.xml' -o -name '*.cpp' -o -name '*.h' -o -name '*.py' -o -name '*.ttf' \) -print -quit)"
    [[ -z "$newer" ]] && exit 0
fi
mkdir -p "$out"
/usr/bin/python3 "$root/web/subset_fonts.py" "$root" "$root/build/npm-assets" "$out.new"
rm -rf "$out"
mv "$out.new" "$out"
