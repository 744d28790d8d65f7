#!/usr/bin/env bash
# The layer check passes on the tree, and fails on a copy of it with an include that points
# up a layer, with one between folders of the same layer, with the ways round the include
# roots (angle brackets, a path relative to the source, generic platform code reaching a
# backend, a backend reaching the engine), and with a folder it has no layer for.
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

# file|line appended|what
cases='
drill/learn_drill.cpp|#include "scene/views.h"|drill including scene
drill/problem_draw.cpp|#include "ui/game_controller.h"|drill including ui
persist/data_controller.cpp|  #  include "i18n/language.h"|persist including i18n, written loosely
persist/data_controller.cpp|#include "history/history_store.h"|persist including history, a folder of its own layer
drill/practice_drill.cpp|#include <scene/fluency_map.h>|drill including scene in angle brackets
drill/practice_drill.cpp|#include "../scene/fluency_map.h"|drill including scene by a path relative to the source
platform/sdl/sdl_audio.cpp|#include "../../scene/fluency_map.h"|a backend including scene two folders up
platform/files.cpp|#include "platform/sdl/sdl_backend.h"|generic platform code including the SDL backend
platform/log.cpp|#include "sdl/sdl_backend.h"|generic platform code including the SDL backend beside it
platform/prefs.cpp|#include "platform/web/web_platform.h"|generic platform code including the browser backend
platform/url_opener.cpp|#include <platform/headless/headless_backend.h>|generic platform code including the headless backend
platform/files.cpp|#include "platform/win/wide.h"|generic platform code including the Windows calls
platform/sdl/sdl_renderer.cpp|#include "engine/label.h"|the SDL backend including the engine
platform/headless/headless_backend.cpp|#include "../../engine/scene.h"|the headless backend including the engine by a relative path
platform/sdl/sdl_backend.cpp|#include "platform/headless/headless_backend.h"|one backend including another
platform/math.cpp|#include "engine/tween.h"|the platform including the engine
scene/chrome.cpp|#include "platform/sdl/sdl_backend.h"|the scene including the SDL backend
engine/label.cpp|#include "core/palette.h"|the engine including core
'
while IFS='|' read -r file text what; do
    [[ -n "$file" ]] || continue
    copy
    printf '%s\n' "$text" >>"$work/tree/$file"
    expect FAIL "$what" "$work/tree"
done <<<"$cases"

# What the compiler would find beside the source is its own layer: no false alarm.
copy
printf '#include "label.h"\n#include "../platform/math.h"\n' >>"$work/tree/engine/tweens.cpp"
printf '#include "sdl_renderer.h"\n' >>"$work/tree/platform/sdl/sdl_backend.cpp"
printf '#include "platform/headless/headless_backend.h"\n' >>"$work/tree/tools/screenshots/main.cpp"
expect PASS "includes beside the source, and a program picking a backend" "$work/tree"

copy
mkdir -p "$work/tree/newthing" && printf 'int x;\n' >"$work/tree/newthing/a.cpp"
expect FAIL "a folder of sources with no layer" "$work/tree"

exit $fail
