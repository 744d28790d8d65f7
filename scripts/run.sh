#!/usr/bin/env bash
# Installs what is missing, builds the game of the release preset (not the tests and the
# benchmarks) and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$(dirname "$here")"
"$here/setup.sh"
"$here/build.sh" release numerate
exec build/release/app/numerate "$@"
