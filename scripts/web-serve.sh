#!/usr/bin/env bash
# Serves the browser version (build/web/, made by scripts/web-build.sh), precompressed files
# included, on this machine only or, with --host, to the network:
#   scripts/web-serve.sh [--host ADDRESS] [PORT]   (port 8080 by default, 0 picks a free one;
#                                                   --host 0.0.0.0 lets a phone on the same
#                                                   network open it)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
page="$(dirname "$here")/build/web"
host=127.0.0.1
port=8080
while (($#)); do
    case "$1" in
        --host) host="${2:?--host needs an address}"; shift 2 ;;
        --host=*) host="${1#--host=}"; shift ;;
        *) port="$1"; shift ;;
    esac
done
if [[ ! -f "$page/index.html" || ! -f "$page/numerate.wasm" ]]; then
    echo "web-serve: $page holds no page yet; run scripts/web-build.sh first" >&2
    exit 1
fi
exec /usr/bin/python3 "$here/web-serve.py" "$page" "$port" "$host"
