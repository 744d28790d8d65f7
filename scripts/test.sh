#!/usr/bin/env bash
# Installs what is missing, builds and checks the Debian package, builds the debug preset and
# runs every test (ctest's summary closes the output).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$(dirname "$here")"
"$here/setup.sh"
# No source includes a layer above its own, and every source is formatted as .clang-format
# says; both fail before the build takes its time.
"$here/check-layers.sh"
"$here/check-format.sh"
"$here/build.sh" debug
# The Debian package, built from its own release tree (kept between runs) and checked unpacked.
"$here/package-test.sh"
ctest --preset debug -j "$(nproc)"
