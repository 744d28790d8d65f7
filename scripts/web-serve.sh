#!/usr/bin/env bash
# Serves the browser version (build/web/, made by scripts/web-build.sh) on this machine only:
#   scripts/web-serve.sh [PORT]      (default 8080; 0 picks a free one)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
page="$(dirname "$here")/build/web"
if [[ ! -f "$page/index.html" || ! -f "$page/numerate.wasm" ]]; then
    echo "web-serve: $page holds no page yet; run scripts/web-build.sh first" >&2
    exit 1
fi
exec /usr/bin/python3 "$here/web-serve.py" "$page" "${1:-8080}"
