#!/usr/bin/env bash
# Fails when a source includes a layer it may not: one ranked the same or higher than its own,
# or a backend it is not allowed to see. The build enforces the same through each layer's
# include roots (cmake/layers.cmake); this check says in one line which include is wrong.
# A new folder of sources goes into this list before it builds.
#   scripts/check-layers.sh [ROOT]      (default: the tree this script is in)
#
# The layers, lowest first: a folder may include its own headers and those of any layer ranked
# lower, never one ranked the same or higher. A third column names the only layers that may
# include that one: the backends implement the platform's interfaces and include only
# platform/; the programs pick one, and the engine's headless driver plays on the headless one.
# A file belongs to the longest folder of the list its path starts with. Every include counts,
# written with quotes or angle brackets, and a quoted one that names a file beside the source
# (`"../scene/x.h"`, `"label.h"`) counts as the file it names, as it does for the compiler.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"

ranks='
platform           0
platform/win       1  app
platform/headless  1  engine,app,tools
platform/sdl       1  app,tools
platform/web       1  app
engine             2
core               3
persist            4
history            4
i18n               5
drill              6
services           7
report             7
ui                 8
stats              9
scene             10
app               11
tools             11
'
# Folders that are not layers of the program: they may include anything.
not_layers='tests bench build cmake scripts docs assets packaging .git .ci'

cd "$root"
status=0
for dir in */; do
    dir="${dir%/}"
    [[ " $not_layers " == *" $dir "* ]] && continue
    [[ -n "$(find "$dir" -type f \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]] || continue
    if ! grep -qE "^$dir +[0-9]+( +[a-z,/]+)?$" <<<"$ranks"; then
        echo "check-layers: $dir/ holds sources but has no layer in scripts/check-layers.sh"
        status=1
    fi
done

sources=$(find . -path ./build -prune -o -path ./tests -prune -o -path ./bench -prune -o \
               -path ./.git -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print |
          sed 's|^\./||' | sort)
# Every include, as "file:line:#include <path>" or "file:line:#include "path"".
report=$(
    {
        # The tree's files first, so that a quoted include can be resolved beside its source.
        find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./|FILE |'
        [[ -z "$sources" ]] ||
            xargs grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' <<<"$sources"
    } |
    awk -v ranks="$ranks" '
        BEGIN {
            n = split(ranks, lines, "\n")
            for (i = 1; i <= n; i++) {
                if (split(lines[i], f, " ") < 2) continue
                rank[f[1]] = f[2]; only[f[1]] = (f[3] == "" ? "" : "," f[3] ",")
            }
        }
        /^FILE / { exists[substr($0, 6)] = 1; next }
        # The layer of a path: the longest folder of the list it starts with.
        function layer(path,   l, best) {
            best = ""
            for (l in rank)
                if (index(path, l "/") == 1 && length(l) > length(best)) best = l
            return best
        }
        # a/b/../c -> a/c; "" when it climbs out of the tree.
        function normal(path,   parts, out, n, k, i) {
            n = split(path, parts, "/"); k = 0
            for (i = 1; i <= n; i++) {
                if (parts[i] == "" || parts[i] == ".") continue
                if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
                out[++k] = parts[i]
            }
            path = ""
            for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
            return path
        }
        {
            file = $0; sub(/:.*/, "", file)
            line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
            text = $0; sub(/^[^:]*:[^:]*:/, "", text)
            inc = text; sub(/^[^"<]*["<]/, "", inc); sub(/[">].*$/, "", inc)
            quoted = (text ~ /include[[:space:]]*"/)
            dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
            target = inc
            if (quoted && dir != "") {
                beside = normal(dir "/" inc)
                if (beside != "" && (beside in exists)) target = beside
            }
            if (target !~ /\//) next  # a header of the system or beside its source at the root
            to = layer(target); at = layer(file)
            if (to == "" || at == "" || to == at) next
            if (rank[to] >= rank[at])
                printf "check-layers: %s:%s: %s (layer %d) includes %s/ (layer %d): %s\n",
                       file, line, at, rank[at], to, rank[to], inc
            else if (only[to] != "" && index(only[to], "," at ",") == 0)
                printf "check-layers: %s:%s: %s includes %s/, which only %s may include: %s\n",
                       file, line, at, to, substr(only[to], 2, length(only[to]) - 2), inc
        }')
if [[ -n "$report" ]]; then
    echo "$report"
    status=1
fi
[[ $status -eq 0 ]] && echo "check-layers: every include points down"
exit $status
