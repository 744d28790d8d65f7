# The libraries a cross build links (SDL2, SDL2_ttf, FreeType, pugixml, SQLite, GoogleTest),
# built from Debian's source packages once into a cache outside the tree. Sourced by
# scripts/web-build.sh and scripts/windows-build.sh, which define say, jobs, cache_root,
# recipe (the hash of their build_deps) and build_deps itself.

sources=(libsdl2 libsdl2-ttf freetype pugixml sqlite3 googletest)
source_version() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1; }

# apt serves source packages only with a deb-src entry: one is added beside each Debian
# entry of the deb822 source files (and of a one-line sources.list), in a file of its own.
ensure_source_entry() {
    if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then return 0; fi
    if [[ $(id -u) -ne 0 ]]; then
        say "apt has no source-package entry; as root this script adds one. Run it as root, or add"
        say "  'Types: deb deb-src' to the Debian entries of /etc/apt/sources.list.d/*.sources"
        exit 1
    fi
    local out=/etc/apt/sources.list.d/numerate-deb-src.sources
    : > "$out.new"
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" && "$f" != "$out" ]] || continue
        awk -f "$here/web-deb-src.awk" "$f" >> "$out.new"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list > /etc/apt/sources.list.d/numerate-deb-src.list
    fi
    mv "$out.new" "$out"
    say "added apt source-package entries ($out)"
    apt-get -o DPkg::Lock::Timeout=900 -o Acquire::Retries=3 update -qq
}

# The cache's key: the recipe, the toolchain ($1, its name and version) and the versions of
# the source packages.
deps_key() {
    local list="recipe $recipe, $1"
    for s in "${sources[@]}"; do list="$list, $s $(source_version "$s")"; done
    echo "$list" > "$cache_root/.versions"
    echo "v1-$(sha256sum < "$cache_root/.versions" | cut -c1-12)"
}

# Runs one step of a library's build with its output kept back unless it fails.
quietly() {
    local log
    log="$(mktemp)"
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        say "failed: $*"
        exit 1
    fi
    rm -f "$log"
}

# Sets deps to the folder of the libraries, building them first when the cache has none for
# this recipe and toolchain. $1: the file that records the key of this recipe and toolchain (a
# repeat run reads it and skips apt); $2: the toolchain, as deps_key takes it.
find_or_build_deps() {
    local key_file="$1" key=""
    if [[ -f "$key_file" ]]; then
        key="$(cat "$key_file")"
        [[ -f "$cache_root/$key/.complete" ]] || key=""
    fi
    if [[ -z "$key" ]]; then
        ensure_source_entry
        # One build of the libraries at a time (two clones of the tree may share the cache).
        exec 8>"$cache_root/.lock"
        flock 8
        key="$(deps_key "$2")"
        if [[ ! -f "$cache_root/$key/.complete" ]]; then
            say "building the libraries into $cache_root/$key (once)"
            build_deps "$cache_root/$key"
        fi
        echo "$key" > "$key_file"
        flock -u 8
    fi
    deps="$cache_root/$key"
}
