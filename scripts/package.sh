#!/usr/bin/env bash
# Builds the Debian packages from a release build: scripts/package.sh [--reuse]
# numerate (the game) and numerate-tools (the maintainer commands). Without --reuse the tree
# build/package is made from scratch, as for a release; with it an existing tree is built
# incrementally (the test command does this). Prints the path of each .deb, one a line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cd "$root"
reuse=0
case "${1:-}" in
    --reuse) reuse=1 ;;
    "") ;;
    *) echo "usage: scripts/package.sh [--reuse]" >&2; exit 2 ;;
esac

tree="build/package"
if ((!reuse)); then
    rm -rf "$tree"
fi
if [[ ! -f "$tree/build.ninja" ]]; then
    cmake --preset package >/dev/null
fi
cmake --build --preset package -j "$(nproc)" >/dev/null
# Only this build's packages: stale ones of another version must not be picked up.
rm -f "$tree"/numerate*.deb
(cd "$tree" && cpack -G DEB >"$root/$tree/cpack.log" 2>&1) || { cat "$tree/cpack.log" >&2; exit 1; }
for name in numerate numerate-tools; do
    deb=("$tree/${name}_"*.deb)
    if [[ ! -f "${deb[0]}" ]]; then
        echo "package: cpack made no ${name}_*.deb in $tree" >&2
        exit 1
    fi
    echo "$root/${deb[0]}"
done
