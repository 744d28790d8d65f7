#!/usr/bin/env bash
# Desktop figures of the numerate program beside Debian's tuxmath, each under the same private
# Xvfb: time to the first window and to its first drawn pixels, CPU over an idle spell at the
# main menu (the two programs' runs interleaved), numerate's CPU at a static view (statistics)
# and with its window unfocused, peak memory. Prints a table and the ratios against the goals;
# never fails a build. Beside them, in the same interleaved idle runs, the floor of an SDL
# window's loop at 60 frames a second on the same server (bench/idle_floor.cpp): one that
# draws nothing, and one that sends a 168 x 168 square to the display every frame, with SDL's
# upload and through shared memory as the game sends its frames.
# Then the time from a key to the screen (bench/key_latency.cpp): Down and Up pressed in turn
# through XTest, each answered by the focus ring moving at the main menu, the screen read
# back until it shows the change; numerate, the shm floor answering the same keys, and
# tuxmath's menu, their runs interleaved.
#
# Usage: bench/desktop.sh   (RUNS=7 IDLE_SECONDS=10 SETTLE_SECONDS=10 IDLE_RUNS=5
#                            LATENCY_RUNS=5 LATENCY_PRESSES=100)
#   BEFORE=path/to/numerate          also runs that build in every idle and latency run,
#                                    interleaved, in a line of its own (e.g. a release build
#                                    of main)
#   FLOOR=0                          leaves out the floor programs
#   LATENCY_RUNS=0                   leaves out the key latency
#   SOUND=0                          leaves out the idle runs at the menu with a sound device
#                                    (SDL's dummy driver, whose mixing thread runs as a real
#                                    device's does; the server here has none)
# The tools it needs (Xvfb, xdotool, GNU time, tuxmath, the XTest headers) are installed with
# apt-get when missing and the script runs as root; else it prints the line to run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

RUNS="${RUNS:-7}"                      # start-up runs per program (median reported)
IDLE_RUNS="${IDLE_RUNS:-5}"            # idle runs per program and case (median reported)
IDLE_SECONDS="${IDLE_SECONDS:-10}"     # the idle spell measured
SETTLE_SECONDS="${SETTLE_SECONDS:-10}"  # after the first window, before the spell: past a splash
LATENCY_RUNS="${LATENCY_RUNS:-$IDLE_RUNS}"   # key latency runs per program (presses pooled)
LATENCY_PRESSES="${LATENCY_PRESSES:-100}"   # presses per latency run
WINDOW_TIMEOUT_MS=10000                # a program that shows no window by then is reported as such
# How tuxmath starts: windowed (640 x 480) by default; TUXMATH_ARGS= starts it as it starts by
# default, full screen on the Xvfb screen, where its menu animates at full size.
TUXMATH_ARGS="${TUXMATH_ARGS---windowed}"
BEFORE="${BEFORE:-}"
FLOOR="${FLOOR:-1}"
SOUND="${SOUND:-1}"

numerate="$root/build/release/app/numerate"
floor="$root/build/release/bench/numerate_bench_idle_floor"
latency="$root/build/release/bench/numerate_bench_key_latency"
tuxmath="/usr/games/tuxmath"
gnu_time="/usr/bin/time"

# ---- tools (benchmark-only, so checked here instead of being part of the build's packages)
missing=()
command -v Xvfb >/dev/null 2>&1 || missing+=(xvfb)
command -v xdotool >/dev/null 2>&1 || missing+=(xdotool)
[[ -x "$gnu_time" ]] || missing+=(time)
[[ -x "$tuxmath" ]] || missing+=(tuxmath)
command -v xwininfo >/dev/null 2>&1 || missing+=(x11-utils)
# ImageMagick (the first drawn frame) is optional: installed only where the others would be.
if [[ "$(id -u)" == 0 ]] && ! command -v import >/dev/null 2>&1; then missing+=(imagemagick); fi
if ((LATENCY_RUNS > 0)) && [[ ! -f /usr/include/X11/extensions/XTest.h ]]; then
    missing+=(libxtst-dev)
fi
if ((${#missing[@]})); then
    if [[ "$(id -u)" == 0 ]] && command -v apt-get >/dev/null 2>&1; then
        echo "desktop.sh: installing ${missing[*]}" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            "${missing[@]}" >/dev/null
    else
        echo "desktop.sh: missing tools; install them and run again:"
        echo "  apt-get install -y ${missing[*]}"
        exit 2
    fi
fi
have_import=1
command -v import >/dev/null 2>&1 || have_import=0  # ImageMagick: only for the first drawn frame

if [[ ! -x "$numerate" || ("$FLOOR" == 1 && ! -x "$floor") ||
    (LATENCY_RUNS -gt 0 && ! -x "$latency") ]]; then
    echo "desktop.sh: building the release preset"
    targets=(numerate numerate_bench_idle_floor)
    ((LATENCY_RUNS > 0)) && targets+=(numerate_bench_key_latency)
    # Configured again, so a build made before the XTest headers were installed finds them.
    (cd "$root" && cmake --preset release >/dev/null &&
        cmake --build --preset release --target "${targets[@]}" -j "$(nproc)" >/dev/null)
fi
if [[ -n "$BEFORE" && ! -x "$BEFORE" ]]; then
    echo "desktop.sh: BEFORE=$BEFORE is not a program" >&2
    exit 2
fi

work="$(mktemp -d /tmp/numerate-desktop-bench-XXXXXX)"
xvfb_pid=""
app_pid=""   # /usr/bin/time of the program being measured

stop_app() {
    [[ -n "$app_pid" ]] || return 0
    local child
    child="$(ps -o pid= --ppid "$app_pid" 2>/dev/null | tr -d ' ' || true)"
    if [[ -n "$child" ]]; then
        kill -TERM "$child" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$child" 2>/dev/null || true
    fi
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

cleanup() {
    stop_app
    if [[ -n "$xvfb_pid" ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- a private X server on a display number nobody holds
display=""
for n in $(seq 140 199); do
    [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
    rm -f "$work/displayfd"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$work/displayfd" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do  # up to 5 s for it to say it is ready
        [[ -s "$work/displayfd" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [[ -s "$work/displayfd" ]]; then
        display=":$n"
        break
    fi
    wait "$xvfb_pid" 2>/dev/null || true  # lost a race for that number: try the next
    xvfb_pid=""
done
if [[ -z "$display" ]]; then
    echo "desktop.sh: could not start Xvfb on any display from :140 to :199" >&2
    exit 1
fi
export DISPLAY="$display"
unset WAYLAND_DISPLAY

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts one program under GNU time with a home of its own; sets app_pid.
start_app() {
    local name="$1" home="$work/home-$1"
    mkdir -p "$home"
    local cmd
    case "$name" in
        numerate) cmd=("$numerate") ;;
        before) cmd=("$BEFORE") ;;
        floor-empty) cmd=("$floor" empty) ;;
        floor-upload) cmd=("$floor" upload) ;;
        floor-shm) cmd=("$floor" shm) ;;
        *) read -r -a cmd <<<"$tuxmath $TUXMATH_ARGS" ;;
    esac
    # shellcheck disable=SC2086  # empty or one assignment
    env $app_env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        "$gnu_time" -f '%U %S %M' -o "$work/time.out" "${cmd[@]}" >>"$work/$name.log" 2>&1 &
    app_pid=$!
}

window_pattern() {
    case "$1" in
        numerate | before) echo '^Numerate$' ;;
        floor-*) echo '^Numerate idle floor$' ;;
        *) echo 'Math Command' ;;
    esac
}

# Waits for the program's first visible window; prints its id, or nothing on time-out.
wait_window() {
    local pattern="$1" deadline=$(($(now_ms) + WINDOW_TIMEOUT_MS)) id=""
    while (($(now_ms) < deadline)); do
        id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)"
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.005
    done
    return 0
}

# Waits until the window shows something other than black (its first drawn frame): a 16 x 16
# average of the whole window, so a splash with a small logo on black counts as drawn. One
# look takes about 50 ms and the time is taken after the look that saw pixels, so the figure
# is late by up to one look, never early.
wait_drawn() {
    local id="$1" deadline=$(($(now_ms) + WINDOW_TIMEOUT_MS)) pixels
    while (($(now_ms) < deadline)); do
        pixels="$(import -window "$id" -resize '16x16!' -depth 8 txt:- 2>/dev/null || true)"
        if awk '!/^#/ && NF && !/#000000/ { seen = 1 } END { exit !seen }' <<<"$pixels"; then
            return 0
        fi
    done
    return 1
}

# CPU seconds (user + system, every thread) of a process so far: the scheduler's run time of
# its threads in nanoseconds where the kernel keeps it (the spell's threads live through it),
# else the clock ticks of /proc/PID/stat (hundredths of a second).
cpu_seconds() {
    if compgen -G "/proc/$1/task/*/schedstat" >/dev/null; then
        cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.4f", ns / 1e9 }'
        return
    fi
    awk -v tck="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.3f", ($12 + $13) / tck }' "/proc/$1/stat"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) printf "%g\n", v[(NR + 1) / 2]; else printf "%g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One idle spell: the program started, settled, put in the case's state, then its CPU over
# the spell (appended to $work/<case>.cpu) and its peak memory (to $work/<case>.rss).
#   menu: at the main menu, focused; statistics: numerate's statistics view, where nothing
#   moves; unfocused: numerate's main menu with the keyboard focus on the root window.
app_env=""  # an environment assignment for the next program started, or nothing
idle_run() {
    local prog="$1" case="$2" id child
    [[ "$case" == sound ]] && app_env="SDL_AUDIODRIVER=dummy"
    start_app "$prog"
    app_env=""
    id="$(wait_window "$(window_pattern "$prog")")"
    child="$(ps -o pid= --ppid "$app_pid" | tr -d ' ' || true)"
    if [[ -z "$id" || -z "$child" ]]; then stop_app; return 0; fi
    sleep "$SETTLE_SECONDS"
    case "$case" in
        statistics)  # the main menu's Statistics button, at 540 x 960 (the fourth of its five)
            xdotool mousemove --window "$id" 270 590 click 1
            sleep 2 ;;
        unfocused)
            xdotool windowfocus "$root_window" 2>/dev/null || true
            sleep 1 ;;
    esac
    before="$(cpu_seconds "$child")"
    sleep "$IDLE_SECONDS"
    after="$(cpu_seconds "$child")"
    awk -v a="$after" -v b="$before" 'BEGIN { printf "%.4f\n", a - b }' >>"$work/$prog-$case.cpu"
    stop_app
    # GNU time's maximum resident set size, in KiB, over the whole run.
    awk 'NF == 3 { printf "%.1f\n", $3 / 1024 }' "$work/time.out" >>"$work/$prog-$case.rss"
}
root_window="$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')"

declare -A window_ms drawn_ms idle_cpu peak_mb
for prog in numerate tuxmath; do
    echo "desktop.sh: $prog: $RUNS start-up runs" >&2
    : >"$work/$prog.window"
    : >"$work/$prog.drawn"
    for _ in $(seq "$RUNS"); do
        t0=$(now_ms)
        start_app "$prog"
        id="$(wait_window "$(window_pattern "$prog")")"
        if [[ -n "$id" ]]; then
            echo $(($(now_ms) - t0)) >>"$work/$prog.window"
            if ((have_import)) && wait_drawn "$id"; then echo $(($(now_ms) - t0)) >>"$work/$prog.drawn"; fi
        fi
        stop_app
    done
    window_ms[$prog]="$(median <"$work/$prog.window")"
    drawn_ms[$prog]="$(median <"$work/$prog.drawn")"
done

for p in numerate before tuxmath floor-empty floor-upload floor-shm; do
    for c in menu statistics unfocused sound; do : >"$work/$p-$c.cpu"; : >"$work/$p-$c.rss"; done
done
echo "desktop.sh: $IDLE_RUNS interleaved idle runs of each, $SETTLE_SECONDS s + $IDLE_SECONDS s" >&2
for _ in $(seq "$IDLE_RUNS"); do
    idle_run numerate menu
    if [[ -n "$BEFORE" ]]; then idle_run before menu; fi
    idle_run tuxmath menu
    if [[ "$FLOOR" == 1 ]]; then
        idle_run floor-empty menu
        idle_run floor-upload menu
        idle_run floor-shm menu
    fi
    idle_run numerate statistics
    if [[ -n "$BEFORE" ]]; then idle_run before statistics; fi
    if [[ "$SOUND" == 1 ]]; then
        idle_run numerate sound
        if [[ -n "$BEFORE" ]]; then idle_run before sound; fi
    fi
done
# Key to screen: each program at its menu, LATENCY_PRESSES presses of Down and Up in turn; the
# figures of every press (ms) go to $work/<prog>.latency, each run's median to .latmed.
latency_run() {
    local prog="$1" id child out="$work/$1.lat.out"
    start_app "$prog"
    id="$(wait_window "$(window_pattern "$prog")")"
    child="$(ps -o pid= --ppid "$app_pid" | tr -d ' ' || true)"
    if [[ -z "$id" || -z "$child" ]]; then stop_app; return 0; fi
    sleep "$SETTLE_SECONDS"
    "$latency" "$id" "$LATENCY_PRESSES" >"$out" 2>&1 || true
    awk '$1 == "press" && $3 != "missed" { print $3 }' "$out" >>"$work/$prog.latency"
    awk '$1 == "press" && $3 != "missed" { print $3 }' "$out" | median >>"$work/$prog.latmed"
    awk '$1 == "press" && $3 == "missed"' "$out" | wc -l >>"$work/$prog.latmissed"
    awk '/^summary/ { for (i = 1; i <= NF; ++i) if ($i == "read") print $(i + 1) }' "$out" \
        >>"$work/$prog.latread"
    grep -m1 '^learned\|^key_latency' "$out" >"$work/$prog.latlearned" || true
    stop_app
}
lat_progs=(numerate)
[[ -n "$BEFORE" ]] && lat_progs+=(before)
[[ "$FLOOR" == 1 ]] && lat_progs+=(floor-shm)
lat_progs+=(tuxmath)
for p in "${lat_progs[@]}"; do
    : >"$work/$p.latency"; : >"$work/$p.latmed"; : >"$work/$p.latmissed"; : >"$work/$p.latread"
done
if ((LATENCY_RUNS > 0)); then
    echo "desktop.sh: $LATENCY_RUNS interleaved key latency runs of each, $LATENCY_PRESSES presses" >&2
    for _ in $(seq "$LATENCY_RUNS"); do
        for p in "${lat_progs[@]}"; do latency_run "$p"; done
    done
fi

# Last: without a window manager the focus cannot be given back to "follows the pointer", and
# a program started after this gets no focus (tuxmath then stops animating its menu).
for _ in $(seq "$IDLE_RUNS"); do
    idle_run numerate unfocused
    if [[ -n "$BEFORE" ]]; then idle_run before unfocused; fi
done
idle_cpu[numerate]="$(median <"$work/numerate-menu.cpu")"
idle_cpu[tuxmath]="$(median <"$work/tuxmath-menu.cpu")"
peak_mb[numerate]="$(median <"$work/numerate-menu.rss")"
peak_mb[tuxmath]="$(median <"$work/tuxmath-menu.rss")"
static_cpu="$(median <"$work/numerate-statistics.cpu")"
unfocused_cpu="$(median <"$work/numerate-unfocused.cpu")"
floor_empty="$(median <"$work/floor-empty-menu.cpu")"
floor_upload="$(median <"$work/floor-upload-menu.cpu")"
floor_shm="$(median <"$work/floor-shm-menu.cpu")"
before_menu="$(median <"$work/before-menu.cpu")"
before_static="$(median <"$work/before-statistics.cpu")"
before_unfocused="$(median <"$work/before-unfocused.cpu")"
before_mb="$(median <"$work/before-menu.rss")"
sound_cpu="$(median <"$work/numerate-sound.cpu")"
before_sound="$(median <"$work/before-sound.cpu")"
range() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { if (NR) printf "%g to %g", lo, hi; else print "n/a" }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == "n/a" || b == 0) print "n/a"; else printf "%.3f", a / b }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { if (v == "n/a") print "not measured"; else if (v <= limit) print "met"; else print "missed" }'; }

echo
echo "Desktop figures under Xvfb $display (1280x1024x24, no GPU, no sound device), medians"
echo "of $RUNS start-up runs and $IDLE_RUNS interleaved idle runs; tuxmath is started as: tuxmath ${TUXMATH_ARGS:-(no options)}."
echo
printf '| %-34s | %10s | %10s |\n' "what" "numerate" "tuxmath"
printf '| %-34s | %10s | %10s |\n' "----------------------------------" "----------" "----------"
printf '| %-34s | %10s | %10s |\n' "first window visible (ms)" "${window_ms[numerate]}" "${window_ms[tuxmath]}"
printf '| %-34s | %10s | %10s |\n' "first drawn pixels (ms)" "${drawn_ms[numerate]}" "${drawn_ms[tuxmath]}"
printf '| %-34s | %10s | %10s |\n' "CPU over ${IDLE_SECONDS} s idle at the menu (s)" "${idle_cpu[numerate]}" "${idle_cpu[tuxmath]}"
printf '| %-34s | %10s | %10s |\n' "CPU, ${IDLE_SECONDS} s at statistics (s)" "${static_cpu}" "-"
printf '| %-34s | %10s | %10s |\n' "CPU, ${IDLE_SECONDS} s unfocused menu (s)" "${unfocused_cpu}" "-"
[[ "$SOUND" == 1 ]] && printf '| %-34s | %10s | %10s |\n' "CPU, ${IDLE_SECONDS} s menu, sound device (s)" "${sound_cpu}" "-"
printf '| %-34s | %10s | %10s |\n' "peak memory, max RSS (MiB)" "${peak_mb[numerate]}" "${peak_mb[tuxmath]}"
echo
echo "Each idle run at the menu (s): numerate $(range <"$work/numerate-menu.cpu"), tuxmath $(range <"$work/tuxmath-menu.cpu")."
if [[ -n "$BEFORE" ]]; then
    echo "BEFORE ($BEFORE), medians of the same runs: menu ${before_menu} s ($(range <"$work/before-menu.cpu")),"
    echo "  statistics ${before_static} s, unfocused ${before_unfocused} s, peak memory ${before_mb} MiB."
    [[ "$SOUND" == 1 ]] && echo "  menu with a sound device ${before_sound} s ($(range <"$work/before-sound.cpu"); numerate $(range <"$work/numerate-sound.cpu"))."
fi
if [[ "$FLOOR" == 1 ]]; then
    echo "The floor of an SDL window at 60 frames a second on this server, same runs (s per ${IDLE_SECONDS} s):"
    echo "  drawing nothing ${floor_empty} ($(range <"$work/floor-empty-menu.cpu")); a 168 x 168 square sent every frame ${floor_upload} ($(range <"$work/floor-upload-menu.cpu")),"
    echo "  the same square sent through shared memory as the game sends its frames ${floor_shm} ($(range <"$work/floor-shm-menu.cpu"))."
fi
# The p-th percentile (0..1) of a column of numbers, nearest rank.
percentile() { sort -n | awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { print "n/a"; exit } i = int(p * (NR - 1) + 0.5) + 1; printf "%.1f\n", v[i] }'; }
if ((LATENCY_RUNS > 0)); then
    echo
    echo "Key to screen (ms): XTest press to the end of the first read-back that shows it, every press of"
    echo "$LATENCY_RUNS interleaved runs pooled (median of the runs' medians beside it):"
    echo
    printf '| %-10s | %7s | %6s | %6s | %6s | %6s | %14s | %6s | %10s |\n' program presses median p90 p99 max "runs' medians" missed "a read"
    printf '| %-10s | %7s | %6s | %6s | %6s | %6s | %14s | %6s | %10s |\n' ---------- ------- ------ ------ ------ ------ -------------- ------ ----------
    for p in "${lat_progs[@]}"; do
        printf '| %-10s | %7s | %6s | %6s | %6s | %6s | %14s | %6s | %10s |\n' "$p" \
            "$(wc -l <"$work/$p.latency" | tr -d ' ')" "$(percentile 0.5 <"$work/$p.latency")" \
            "$(percentile 0.9 <"$work/$p.latency")" "$(percentile 0.99 <"$work/$p.latency")" \
            "$(percentile 1 <"$work/$p.latency")" "$(median <"$work/$p.latmed")" \
            "$(awk '{ n += $1 } END { print n + 0 }' "$work/$p.latmissed")" \
            "$(median <"$work/$p.latread")"
    done
    for p in "${lat_progs[@]}"; do
        [[ -s "$work/$p.latlearned" ]] && echo "  $p: $(cat "$work/$p.latlearned")"
    done
fi
lat_median="$(percentile 0.5 <"$work/numerate.latency")"
lat_max="$(percentile 1 <"$work/numerate.latency")"

echo
cpu_ratio="$(ratio "${idle_cpu[numerate]}" "${idle_cpu[tuxmath]}")"
mem_ratio="$(ratio "${peak_mb[numerate]}" "${peak_mb[tuxmath]}")"
first="${drawn_ms[numerate]}"
[[ "$first" == n/a ]] && first="${window_ms[numerate]}"
floor_ratio="$(ratio "${idle_cpu[numerate]}" "$floor_shm")"
echo "Goals:"
echo "  key to screen, median at most 5 ms:      ${lat_median} ms -> $(verdict "$lat_median" 5)"
echo "  key to screen, max at most 16.7 ms:      ${lat_max} ms -> $(verdict "$lat_max" 16.7)"
echo "  idle CPU at most 1.25 of the shm floor:  ratio ${floor_ratio} -> $(verdict "$floor_ratio" 1.25)"
echo "  idle CPU at most the peer's:             ratio ${cpu_ratio} -> $(verdict "$cpu_ratio" 1)"
echo "  first frame within 250 ms:               ${first} ms -> $(verdict "$first" 250)"
echo "  static view at most 0.025 s:             ${static_cpu} s -> $(verdict "$static_cpu" 0.025)"
echo "  unfocused at most 0.03 s:                ${unfocused_cpu} s -> $(verdict "$unfocused_cpu" 0.03)"
echo "  peak memory at most 32 MiB:              ${peak_mb[numerate]} MiB (ratio to the peer ${mem_ratio}) -> $(verdict "${peak_mb[numerate]}" 32)"
if ((!have_import)); then
    echo "(ImageMagick's import is missing: no first drawn frame; apt-get install -y imagemagick)"
fi
echo "The first window of tuxmath is its splash screen; the first drawn pixels are the splash."
