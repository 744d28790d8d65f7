#!/usr/bin/env bash
# Fails when a source includes a layer above its own. The layers, lowest first; a folder may
# include its own headers and those of any folder ranked lower, never one ranked the same or
# higher. A new folder of sources goes into this list before it builds.
#   scripts/check-layers.sh [ROOT]      (default: the tree this script is in)
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"

ranks='
platform 0
engine   1
core     2
persist  3
history  3
i18n     4
services 5
report   5
ui       6
drill    7
stats    8
scene    9
app      10
tools    10
'
# Folders that are not layers of the program: they may include anything.
not_layers='tests bench build cmake scripts docs assets packaging .git .ci'

cd "$root"
status=0
for dir in */; do
    dir="${dir%/}"
    [[ " $not_layers " == *" $dir "* ]] && continue
    [[ -n "$(find "$dir" -type f \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]] || continue
    if ! grep -qE "^$dir +[0-9]+$" <<<"$ranks"; then
        echo "check-layers: $dir/ holds sources but has no layer in scripts/check-layers.sh"
        status=1
    fi
done

# Every quoted include of a layer folder, as "file:line:folder-included".
report=$(find . -path ./build -prune -o -path ./tests -prune -o -path ./bench -prune -o \
              -type f \( -name '*.cpp' -o -name '*.h' \) -print |
    sed 's|^\./||' | sort |
    xargs grep -nHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[A-Za-z0-9_]+/' |
    awk -v ranks="$ranks" '
        BEGIN { n = split(ranks, lines, "\n")
                for (i = 1; i <= n; i++) { split(lines[i], f, " "); if (f[1] != "") rank[f[1]] = f[2] } }
        {
            split($0, parts, ":"); file = parts[1]; line = parts[2]
            split(file, path, "/"); from = path[1]
            inc = $0; sub(/.*"/, "", inc); sub(/\/$/, "", inc)
            if (!(from in rank) || !(inc in rank) || inc == from) next
            if (rank[inc] >= rank[from])
                printf "check-layers: %s:%s: %s (layer %d) includes %s/ (layer %d)\n", file, line, from, rank[from], inc, rank[inc]
        }')
if [[ -n "$report" ]]; then
    echo "$report"
    status=1
fi
[[ $status -eq 0 ]] && echo "check-layers: every include points down"
exit $status
