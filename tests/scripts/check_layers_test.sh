#!/usr/bin/env bash
# The layer check passes on the tree, and fails on a copy of it with an include that points
# up a layer, with one between folders of the same layer, and with a folder it has no layer for.
set -uo pipefail
src="$1"
check="$src/scripts/check-layers.sh"
fail=0
expect() {  # expect PASS|FAIL DESCRIPTION ROOT
    local want="$1" what="$2" root="$3" out
    out=$("$check" "$root" 2>&1); local rc=$?
    if [[ $want == PASS && $rc -ne 0 ]] || [[ $want == FAIL && $rc -eq 0 ]]; then
        echo "FAILED: $what (exit $rc)"; echo "$out"; fail=1
    else
        echo "ok: $what"; [[ $want == FAIL ]] && echo "$out"
    fi
}

expect PASS "the tree" "$src"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy() {  # a copy of the layer folders only: the sources are all the check reads
    rm -rf "$work/tree"; mkdir -p "$work/tree"
    for d in "$src"/*/; do
        d=$(basename "$d"); [[ $d == build ]] && continue
        cp -r "$src/$d" "$work/tree/$d"
    done
}

copy
printf '#include "scene/views.h"\n' >>"$work/tree/drill/neighbours.cpp"
expect FAIL "drill including scene" "$work/tree"

copy
printf '#include "drill/game_controller.h"\n' >>"$work/tree/ui/menu_controller.cpp"
expect FAIL "ui including drill" "$work/tree"

copy
printf '  #  include "i18n/language.h"\n' >>"$work/tree/persist/data_controller.cpp"
expect FAIL "persist including i18n, written loosely" "$work/tree"

copy
printf '#include "history/history_store.h"\n' >>"$work/tree/persist/data_controller.cpp"
expect FAIL "persist including history, a folder of its own layer" "$work/tree"

copy
mkdir -p "$work/tree/newthing" && printf 'int x;\n' >"$work/tree/newthing/a.cpp"
expect FAIL "a folder of sources with no layer" "$work/tree"

exit $fail
