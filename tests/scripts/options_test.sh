#!/usr/bin/env bash
# Every program answers --help and --version (exit 0, on standard output, one version for all),
# and takes an option's value both as "--opt value" and as "--opt=value".
#   options_test.sh NUMERATE NUMERATE_SAVE NUMERATE_HISTORY NUMERATE_SCREENSHOTS
set -uo pipefail
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_DATA_HOME"

versions=()
for program in "$@"; do
    name=$(basename "$program")
    for opt in --help --version; do
        out=$("$program" "$opt" 2>"$work/err"); rc=$?
        if [[ $rc -ne 0 || -z "$out" || -s "$work/err" ]]; then
            echo "FAILED: $name $opt: exit $rc, stdout '${out:0:60}', stderr '$(cat "$work/err")'"; fail=1
        else
            echo "ok: $name $opt"
        fi
    done
    out=$("$program" --version 2>/dev/null)
    if [[ "$out" =~ ^$name\ ([0-9]+\.[0-9]+\.[0-9]+(~git[0-9]{8}\.[0-9a-f]+)?)$ ]]; then
        versions+=("${BASH_REMATCH[1]}")
    else
        echo "FAILED: $name --version printed '$out'"; fail=1
    fi
done
if [[ $(printf '%s\n' "${versions[@]}" | sort -u | wc -l) -ne 1 ]]; then
    echo "FAILED: the programs print different versions: ${versions[*]}"; fail=1
fi

same() {  # same DESCRIPTION -- COMMAND... ; a second form follows after "=="
    local what="$1"; shift 2
    local a=() b=()
    while [[ $1 != "==" ]]; do a+=("$1"); shift; done
    shift; b=("$@")
    local out_a out_b rc_a rc_b
    out_a=$("${a[@]}" 2>&1); rc_a=$?
    out_b=$("${b[@]}" 2>&1); rc_b=$?
    if [[ $rc_a -ne $rc_b || "$out_a" != "$out_b" ]]; then
        echo "FAILED: $what: '$out_a' ($rc_a) but '$out_b' ($rc_b)"; fail=1
    else
        echo "ok: $what (exit $rc_a)"
    fi
}
game="$1" history="$3" shots="$4"
same "numerate-history --db=FILE" -- "$history" --db "$work/none" erase == "$history" --db="$work/none" erase
same "numerate-history --since=DATE" -- "$history" --db "$work/none" summary --since 2026-13-01 == \
    "$history" --db="$work/none" summary --since=2026-13-01
same "numerate-history chart --days=N" -- "$history" chart --out x.png --days 0 == \
    "$history" chart --out=x.png --days=0
same "numerate-screenshots --size=WxH" -- "$shots" "$work/s" --size 0x0 == "$shots" "$work/s" --size=0x0
# The game writes its first frame with either spelling.
"$game" --screenshot="$work/first.png" >/dev/null 2>&1
if [[ "$(head -c 8 "$work/first.png" 2>/dev/null | od -An -tx1 | tr -d ' ')" == 89504e470d0a1a0a ]]; then
    echo "ok: numerate --screenshot=FILE"
else
    echo "FAILED: numerate --screenshot=FILE wrote no PNG"; fail=1
fi
exit $fail
