#!/usr/bin/env bash
# Builds the Windows version of the game on Debian: cross-compiled with mingw-w64 into
# build/windows, laid out as build/windows-dist/Numerate (bin/numerate.exe, share/numerate with
# the string tables and the fonts cut down to the characters the game shows) and packed as
# Numerate-<version>-win64.zip and Numerate-<version>-win64-setup.exe (NSIS) in build/.
# It installs what is missing (scripts/windows-packages.txt), builds SDL2, SDL2_ttf,
# FreeType, pugixml, SQLite and GoogleTest from Debian's source packages once into a cache
# outside the tree (build/windows-deps links to it), then builds the game with the windows
# preset. A second run only rebuilds what changed.
#
#   scripts/windows-build.sh            build, lay out, pack
#   scripts/windows-build.sh --no-pack  build and lay out only
#   NUMERATE_WINDOWS_DEPS=DIR ...       keep the built libraries in DIR instead of
#                                       ~/.cache/numerate/windows-deps
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cd "$root"

pack=1
[[ "${1:-}" == "--no-pack" ]] && pack=0

say() { echo "windows-build: $*"; }

# --- Debian packages -------------------------------------------------------------------
"$here/setup.sh" "$here/windows-packages.txt"

# --- libraries from Debian's source packages, built once --------------------------------
. "$here/cross-deps.sh"

gcc_version="$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
cache_root="${NUMERATE_WINDOWS_DEPS:-$HOME/.cache/numerate/windows-deps}"
mkdir -p "$cache_root"

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# Every library is static: the programs carry all they run on (see cmake/mingw-w64.cmake).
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
    local cm=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
              -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
              -DBUILD_SHARED_LIBS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=)

    say "building FreeType"
    quietly cmake -S "$(src freetype)" -B "$work/freetype" "${cm[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    quietly cmake --build "$work/freetype" -j "$jobs"
    quietly cmake --install "$work/freetype"

    say "building SDL2"
    quietly cmake -S "$(src libsdl2)" -B "$work/sdl2" "${cm[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    quietly cmake --build "$work/sdl2" -j "$jobs"
    quietly cmake --install "$work/sdl2"

    say "building SDL2_ttf"
    quietly cmake -S "$(src libsdl2-ttf)" -B "$work/sdl2-ttf" "${cm[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF
    quietly cmake --build "$work/sdl2-ttf" -j "$jobs"
    quietly cmake --install "$work/sdl2-ttf"

    say "building pugixml"
    quietly cmake -S "$(src pugixml)" -B "$work/pugixml" "${cm[@]}" -DPUGIXML_BUILD_TESTS=OFF
    quietly cmake --build "$work/pugixml" -j "$jobs"
    quietly cmake --install "$work/pugixml"

    say "building GoogleTest"
    quietly cmake -S "$(src googletest)" -B "$work/googletest" "${cm[@]}"
    quietly cmake --build "$work/googletest" -j "$jobs"
    quietly cmake --install "$work/googletest"

    # SQLite: the amalgamation is generated from the source tree (a native build step with
    # tclsh), then compiled alone for Windows; its file calls are the wide ones of Windows.
    say "building SQLite"
    mkdir -p "$work/sqlite3"
    (cd "$work/sqlite3" && quietly "$(src sqlite3)/configure" --disable-tcl --disable-readline && quietly make sqlite3.c)
    # Its files open sharable for deletion too, so that a database another connection has open
    # can be moved aside (a damaged history), as on Linux.
    sed -i 's/dwShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;/dwShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;/' \
        "$work/sqlite3/sqlite3.c"
    grep -q 'FILE_SHARE_WRITE | FILE_SHARE_DELETE;' "$work/sqlite3/sqlite3.c" || { say "SQLite's share mode was not found"; exit 1; }
    quietly x86_64-w64-mingw32-gcc-posix -O2 -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o" \
        -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_WIN32_NO_ANSI
    mkdir -p "$prefix/include" "$prefix/lib"
    x86_64-w64-mingw32-gcc-ar-posix rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
    cp "$work/sqlite3/sqlite3.h" "$work/sqlite3/sqlite3ext.h" "$prefix/include/"

    rm -rf "$work"
    mv "$cache_root/.versions" "$prefix/versions.txt"
    touch "$prefix/.complete"
}

# The recipe is this script's way of building them and the toolchain file: a change to either
# builds them again.
recipe="$({ declare -f build_deps; cat "$root/cmake/mingw-w64.cmake"; } | sha256sum | cut -c1-12)"
find_or_build_deps "$cache_root/current-$recipe-mingw-$gcc_version" "mingw-w64 $gcc_version"
mkdir -p build
ln -sfn "$deps" build/windows-deps

# --- fonts cut down to the characters the game shows (as for the browser) ---------------
"$here/web-fonts.sh" build/web-fonts
# Beside the program: share/numerate/fonts holds them under the folders Debian uses, with
# the licence of each (Debian's copyright file of its package).
stage_fonts() {
    local out="$1/fonts"
    mkdir -p "$out"
    cp -r build/web-fonts/usr/share/fonts/. "$out/"
    cp build/web-fonts/share/numerate/fonts/icons-solid.ttf "$out/icons-solid.ttf"
    local dir pkg
    for dir in opentype/inter:fonts-inter opentype/noto:fonts-noto-cjk truetype/dejavu:fonts-dejavu-core; do
        pkg="${dir#*:}"
        dir="${dir%%:*}"
        [[ -d "$out/$dir" ]] && cp "/usr/share/doc/$pkg/copyright" "$out/$dir/LICENSE.txt"
    done
    [[ -f build/npm-assets/fonts/icons-solid.LICENSE.txt ]] &&
        cp build/npm-assets/fonts/icons-solid.LICENSE.txt "$out/icons-solid.LICENSE.txt"
    return 0
}

# --- the game --------------------------------------------------------------------------
if [[ ! -f build/windows/build.ninja ]]; then
    cmake --preset windows >/dev/null
fi
cmake --build build/windows -j "$jobs"
# The build tree's programs and tests find the fonts where an installed one does.
stage_fonts build/windows/share/numerate

# --- the folder a Windows user unpacks -------------------------------------------------
# The build's version names the files (cmake/version.cmake: the release, or the commit after it).
version="$(cmake -P cmake/version.cmake)"
release="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)"
dist=build/windows-dist/Numerate
rm -rf build/windows-dist
mkdir -p "$dist/bin" "$dist/share/numerate"
cp build/windows/app/numerate.exe "$dist/bin/"
x86_64-w64-mingw32-strip "$dist/bin/numerate.exe"
cp -r build/windows/share/numerate/strings "$dist/share/numerate/"
stage_fonts "$dist/share/numerate"
cp packaging/copyright "$dist/COPYRIGHT.txt"
# The libraries linked into the program, each with its Debian copyright file.
mkdir -p "$dist/licenses"
for pkg in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfreetype6 libpugixml1v5 libsqlite3-0 mingw-w64-common \
           gcc-mingw-w64-base; do
    [[ -f "/usr/share/doc/$pkg/copyright" ]] && cp "/usr/share/doc/$pkg/copyright" "$dist/licenses/$pkg.txt"
done
say "laid out $dist ($(du -sk "$dist" | cut -f1) KiB)"
((pack)) || exit 0

# --- the zip and the installer ----------------------------------------------------------
zip_file="build/Numerate-$version-win64.zip"
setup_file="build/Numerate-$version-win64-setup.exe"
rm -f "$zip_file" "$setup_file"
(cd build/windows-dist && zip -q -9 -r -X "../$(basename "$zip_file")" Numerate)
makensis -V2 -DVERSION="$version" -DRELEASE="$release" -DSOURCE="$root/$dist" -DICON="$root/build/windows/app/numerate.ico" \
    -DOUTFILE="$root/$setup_file" packaging/windows/numerate.nsi
say "$zip_file: $(($(stat -c %s "$zip_file") / 1024)) KiB"
say "$setup_file: $(($(stat -c %s "$setup_file") / 1024)) KiB"
