#!/usr/bin/env bash
# A wrong include between layers fails to compile. Each probe is one source built with the
# include roots of one layer's library (tests/scripts/CMakeLists.txt) that includes a header
# that layer may not see: building it must fail, and on that header.
#   layer_roots_test.sh BUILD_DIR TARGET=HEADER...
set -uo pipefail
build="$1"
shift
fail=0
for probe in "$@"; do
    target="${probe%%=*}" header="${probe#*=}"
    out=$(cmake --build "$build" --target "$target" 2>&1)
    rc=$?
    if [[ $rc -ne 0 ]] && grep -F "$header" <<<"$out" | grep -qiE "no such file|not found"; then
        echo "ok: $target does not compile: $header is not found"
    else
        echo "FAILED: $target (exit $rc) should fail on $header"
        echo "$out"
        fail=1
    fi
done
exit $fail
