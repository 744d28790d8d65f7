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

# Reproducible packages: every time in them (the archive members, the compressed pages) is the
# commit's, unless the caller set one.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH="$(cmake -DPRINT=time -P cmake/version.cmake 2>/dev/null)"
    [[ -n "$SOURCE_DATE_EPOCH" ]] || SOURCE_DATE_EPOCH="$(date +%s)"
fi
export SOURCE_DATE_EPOCH

tree="build/package"
if ((!reuse)); then
    rm -rf "$tree"
fi
if [[ ! -f "$tree/build.ninja" ]]; then
    # A tree without history (a copy, a tarball) may be told its version.
    cmake --preset package ${NUMERATE_VERSION_OVERRIDE:+"-DNUMERATE_VERSION_OVERRIDE=$NUMERATE_VERSION_OVERRIDE"} >/dev/null
fi
cmake --build --preset package -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
# The packages' archive members take their modes from the files cpack writes: the same
# modes whatever umask the caller has (the install's folders are set in packaging/).
umask 0022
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
