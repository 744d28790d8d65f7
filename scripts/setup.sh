#!/usr/bin/env bash
# Installs what Numerate needs on Debian 12 and is missing here. As root it runs apt-get;
# otherwise it prints the exact apt-get line to run and stops. A second run installs nothing.
# Arguments name other package lists to read instead of scripts/packages.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

lists=("$@")
((${#lists[@]})) || lists=("$here/packages.txt")
missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done < <(cat "${lists[@]}")

if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        echo "setup: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get -o DPkg::Lock::Timeout=900 update -qq
        apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "setup: these Debian packages are missing; install them and run again:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
fi

# Assets that come from the npm registry (pinned versions); see scripts/npm-assets.sh.
if [[ -x "$here/npm-assets.sh" ]]; then
    "$here/npm-assets.sh"
fi
