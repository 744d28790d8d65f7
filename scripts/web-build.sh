#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, numerate.js,
# numerate.wasm, numerate.data, and what scripts/web-deploy.sh adds for a static host). It
# installs what is missing (Debian's emscripten, the source-package entry of apt, fontTools,
# rsvg-convert, brotli), builds SDL2, SDL2_ttf, FreeType, pugixml, SQLite
# and GoogleTest from Debian's source packages once into a cache outside the tree
# (build/web-deps links to it), subsets the fonts to the characters the game shows, then
# builds the game with the emscripten preset. A second run only rebuilds what changed.
#
#   scripts/web-build.sh            build
#   NUMERATE_WEB_DEPS=DIR ...       keep the built libraries in DIR instead of
#                                   ~/.cache/numerate/web-deps
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cd "$root"

say() { echo "web-build: $*"; }

# --- Debian packages -------------------------------------------------------------------
"$here/setup.sh" "$here/web-packages.txt"

# --- libraries from Debian's source packages, built once --------------------------------
. "$here/cross-deps.sh"

em_version="$(dpkg-query -W -f='${Version}' emscripten)"
# The key of the cache: the compiler and the source versions; the versions apt knows are
# read only when nothing is cached under the installed ones yet (a recorded key file).
cache_root="${NUMERATE_WEB_DEPS:-$HOME/.cache/numerate/web-deps}"
mkdir -p "$cache_root"

export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"  # emscripten's optimizer needs acorn
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

build_deps() {
    local prefix="$1" work="$1.work"
    rm -rf "$work" "$prefix"
    mkdir -p "$work/src"
    (cd "$work/src" && apt-get source -qq "${sources[@]}" >/dev/null 2>&1) || {
        (cd "$work/src" && apt-get source "${sources[@]}")
        exit 1
    }
    local src
    src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }
    local cm=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
              -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)

    say "building FreeType"
    quietly emcmake cmake -S "$(src freetype)" -B "$work/freetype" "${cm[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    quietly cmake --build "$work/freetype" -j "$jobs"
    quietly cmake --install "$work/freetype"

    say "building SDL2"
    quietly emcmake cmake -S "$(src libsdl2)" -B "$work/sdl2" "${cm[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    quietly cmake --build "$work/sdl2" -j "$jobs"
    quietly cmake --install "$work/sdl2"

    say "building SDL2_ttf"
    quietly emcmake cmake -S "$(src libsdl2-ttf)" -B "$work/sdl2-ttf" "${cm[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF
    quietly cmake --build "$work/sdl2-ttf" -j "$jobs"
    quietly cmake --install "$work/sdl2-ttf"

    say "building pugixml"
    quietly emcmake cmake -S "$(src pugixml)" -B "$work/pugixml" "${cm[@]}" -DPUGIXML_BUILD_TESTS=OFF
    quietly cmake --build "$work/pugixml" -j "$jobs"
    quietly cmake --install "$work/pugixml"

    # GoogleTest, for the unit tests that run the WebAssembly build under Node.js.
    say "building GoogleTest"
    quietly emcmake cmake -S "$(src googletest)" -B "$work/googletest" "${cm[@]}" -Dgtest_disable_pthreads=ON
    quietly cmake --build "$work/googletest" -j "$jobs"
    quietly cmake --install "$work/googletest"

    # SQLite: the amalgamation is generated from the source tree (a native build step with
    # tclsh), then compiled alone. A page is one process: exclusive locking lets its
    # write-ahead log keep the index in memory instead of in shared memory.
    say "building SQLite"
    mkdir -p "$work/sqlite3"
    (cd "$work/sqlite3" && quietly "$(src sqlite3)/configure" --disable-tcl --disable-readline && quietly make sqlite3.c)
    quietly emcc -O2 -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DQS=0
    mkdir -p "$prefix/include" "$prefix/lib"
    emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
    cp "$work/sqlite3/sqlite3.h" "$work/sqlite3/sqlite3ext.h" "$prefix/include/"

    rm -rf "$work"
    mv "$cache_root/.versions" "$prefix/versions.txt"
    touch "$prefix/.complete"
}

# The recipe is this script's way of building them: a change to it builds them again.
recipe="$(declare -f build_deps | sha256sum | cut -c1-12)"
# A key recorded by an earlier run of this recipe and emscripten lets a repeat run skip apt.
find_or_build_deps "$cache_root/current-$recipe-em-$em_version" "emscripten $em_version"
mkdir -p build
ln -sfn "$deps" build/web-deps

# --- fonts cut down to the characters the game shows ------------------------------------
"$here/web-fonts.sh" build/web-fonts

# --- the game --------------------------------------------------------------------------
if [[ ! -f build/emscripten/build.ninja ]]; then
    cmake --preset emscripten >/dev/null
fi
cmake --build build/emscripten -j "$jobs"
# --- the folder a static host serves: manifest, icons, offline worker, compressed copies ---
"$here/web-deploy.sh" build/web
say "build/web/ is ready; scripts/web-serve.sh serves it"
