#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$(dirname "$here")"
"$here/setup.sh"
"$here/build.sh" debug
ctest --preset debug -j "$(nproc)"
