#!/usr/bin/env bash
# The browser test (ctest label web): installs Chromium and a pinned puppeteer-core when they
# are missing, builds the page (scripts/web-build.sh), runs the platform and save-file unit
# tests built for WebAssembly under Node.js (tests/wasm), then plays the page in headless
# Chromium (tests/web/browser_test.mjs). Its figures (first frame, bytes loaded) go to
# build/web-test/figures.json.
#   scripts/web-test.sh --checker PATH_OF_numerate_web_frame_check [--shots DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cd "$root"

"$here/setup.sh" "$here/web-test-packages.txt"
"$here/web-build.sh"

# The DevTools client, pinned; it drives Debian's chromium and downloads no browser.
driver="puppeteer-core"
driver_version="24.10.0"
dest="$root/build/web-test"
manifest="$dest/node_modules/$driver/package.json"
if [[ ! -f "$manifest" ]] || ! grep -q "\"version\": \"$driver_version\"" "$manifest"; then
    echo "web-test: installing $driver@$driver_version"
    mkdir -p "$dest"
    [[ -f "$dest/package.json" ]] || echo '{ "name": "numerate-web-test", "private": true }' > "$dest/package.json"
    PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$dest" --no-audit --no-fund --save-exact --loglevel=error \
        "$driver@$driver_version"
fi

# The platform and save-file unit tests on the browser build's toolchain, under Node.js.
cmake --build "$root/build/emscripten" --target numerate_wasm_tests -j "$(nproc)"
# Left out: the save-file tests that fork a process, change to another user or make a named
# pipe, none of which a WebAssembly process can do.
node "$root/build/emscripten/tests/wasm/numerate_wasm_tests.js" --gtest_brief=1 \
    --gtest_filter='-DataControllerTest.KillingAProcessInTheMiddleOfSavesLeavesAWholeFile:DataControllerTest.AnythingButASmallRegularFileIsRefusedUnreadAndKeptAside:DataControllerTest.AFileWithoutReadPermissionIsKeptAsideOnARealDirectory:DataControllerTest.InARealReadOnlyDirectoryADamagedFileStaysAndSavesReportFailure:DataControllerTest.ASaveRefusedByTheRealDirectoryCarriesTheSystemsReason'

NODE_PATH="$dest/node_modules" exec node "$root/tests/web/browser_test.mjs" --page "$root/build/web" \
    --figures "$dest/figures.json" "$@"
