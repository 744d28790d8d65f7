#!/usr/bin/env bash
# Installs the assets that come from the npm registry, at pinned versions, into build/npm-assets/
# and copies each font, with its licence, to a stable path there (the build stages them beside
# its programs). A second run with everything in place does nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
dest="$root/build/npm-assets"

# The icon font of the rich-text labels (free solid style). Debian's release of this family
# lacks the division sign U+F529 and the muted-sound glyph U+F6A9; this one has all seven.
icon_pkg="@fortawesome/fontawesome-free"
icon_version="6.7.2"  # named in packaging/copyright too
icon_src="$dest/node_modules/$icon_pkg/webfonts/fa-solid-900.ttf"
icon_out="$dest/fonts/icons-solid.ttf"
licence_src="$dest/node_modules/$icon_pkg/LICENSE.txt"
licence_out="$dest/fonts/icons-solid.LICENSE.txt"

installed_version() {
    local manifest="$dest/node_modules/$icon_pkg/package.json"
    [[ -f "$manifest" ]] || return 0
    sed -n 's/^[[:space:]]*"version":[[:space:]]*"\([^"]*\)".*/\1/p' "$manifest" | head -n 1
}

if [[ "$(installed_version)" == "$icon_version" && -f "$icon_out" && -f "$licence_out" ]] &&
    cmp -s "$icon_src" "$icon_out" && cmp -s "$licence_src" "$licence_out"; then
    exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
    if [[ $(id -u) -eq 0 ]]; then
        echo "npm-assets: installing Debian's npm"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends npm
    else
        echo "npm-assets: npm is missing; install it and run again:"
        echo "  sudo apt-get install -y npm"
        exit 1
    fi
fi

if [[ "$(installed_version)" != "$icon_version" ]]; then
    echo "npm-assets: installing $icon_pkg@$icon_version"
    mkdir -p "$dest"
    [[ -f "$dest/package.json" ]] || echo '{ "name": "numerate-npm-assets", "private": true }' > "$dest/package.json"
    npm install --prefix "$dest" --no-audit --no-fund --save-exact --loglevel=error \
        "$icon_pkg@$icon_version"
fi

for f in "$icon_src" "$licence_src"; do
    if [[ ! -f "$f" ]]; then
        echo "npm-assets: $f is missing after the install" >&2
        exit 1
    fi
done
mkdir -p "$dest/fonts"
cp "$icon_src" "$icon_out"
cp "$licence_src" "$licence_out"
echo "npm-assets: icon font at $icon_out"
