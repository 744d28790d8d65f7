#!/usr/bin/env bash
# The first frame of the Windows build under Wine beside the Linux program's, with Wine's own
# floor in the same interleaved runs:
#   return   a mingw-built program that returns at once (Wine's process start and exit)
#   floor    a mingw-built program that opens an SDL window of the game's size, presents one
#            frame and leaves (bench/wine_floor.cpp): what any SDL program pays under Wine
#   windows  numerate.exe --screenshot FILE under Wine
#   linux    the Linux release program, numerate --screenshot FILE, on the same X server
# Each time is from the start of the command to the file's appearance on disk (the frame; for
# the floor the file it writes after presenting) and to the end of the process. The programs
# take turns, RUNS rounds, and the medians are printed with the load average.
#
# Wine runs with a warm server (-p) and, unless DESKTOP=cold, a program that holds the desktop
# (as on Windows, where the desktop always runs). Without one, a run that starts more than
# about a second after the last window closed starts Wine's desktop process too (100 to 150 ms
# more); back-to-back runs keep it running either way. A last pass runs the floor and the game
# again with Wine's X11 driver leaving its windows to no window manager ("Managed" "N"): on an
# X server without one, as here, Wine waits 2 s for one at every window's end, which is the
# delay at the end of every run of the first pass. (Left to none, the windows carry a frame
# drawn by Wine.)
#
#   bench/wine_first_frame.sh            11 rounds
#   RUNS=21 DESKTOP=cold bench/wine_first_frame.sh
#   BEFORE=DIR/bin/numerate.exe bench/wine_first_frame.sh   another build of the Windows
#                                        version (a copy of its folder) in the same rounds
# Needs the Windows build laid out (scripts/windows-build.sh --no-pack, run here only when it
# is missing: run it after a change) and Xvfb.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cd "$root"
runs="${RUNS:-11}"
desktop="${DESKTOP:-held}"

exe="$root/build/windows-dist/Numerate/bin/numerate.exe"
[[ -f "$exe" ]] || scripts/windows-build.sh --no-pack
linux="$root/build/release/app/numerate"
if [[ ! -x "$linux" ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target numerate -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi

work="$root/build/wine-bench"
mkdir -p "$work"
deps="$root/build/windows-deps"
floor="$work/wine_floor.exe"
if [[ ! -f "$floor" || "$here/wine_floor.cpp" -nt "$floor" ]]; then
    x86_64-w64-mingw32-g++-posix -O2 -std=c++20 -static -mwindows "$here/wine_floor.cpp" -o "$floor" \
        -I"$deps/include/SDL2" -L"$deps/lib" -lSDL2 -lm -luser32 -lgdi32 -lwinmm -limm32 -lole32 \
        -loleaut32 -lversion -luuid -ladvapi32 -lsetupapi -lshell32
fi

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
export LC_CTYPE=C.UTF-8
unset LC_ALL LC_MESSAGES
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

exec 5< <(exec Xvfb -displayfd 1 -screen 0 1280x1200x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&5 || { echo "wine_first_frame: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
holder=""
cleanup() {
    [[ -n "$holder" ]] && kill "$holder" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

"$wineserver" -p 2>/dev/null || true  # warm from the first run on
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "making the Wine prefix"
    "$wine" wineboot -i >/dev/null 2>&1 || true
fi
if [[ "$desktop" == held ]]; then
    "$wine" "$floor" --hold >/dev/null 2>&1 &
    holder=$!
    sleep 1
fi

winpath() { echo "Z:${1//\//\\}"; }
mkdir -p "$work/data-windows" "$work/data-linux"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$runs" "$wine" "$floor" "$exe" "$linux" "$work" "$(winpath "$work")" "${BEFORE:-}" <<'EOF'
import os, statistics, subprocess, sys, time

runs, wine, floor, exe, linux, work, winwork, before = sys.argv[1:]
runs = int(runs)
devnull = subprocess.DEVNULL
programs = {
    "return": ([wine, floor, "--return"], None, {}),
    "floor": ([wine, floor, "--frame", winwork + "\\floor.done"], work + "/floor.done", {}),
    "windows": ([wine, exe, "--screenshot", winwork + "\\windows.png"], work + "/windows.png",
                {"LANG": "en_US.UTF-8", "XDG_DATA_HOME": winwork + "\\data-windows"}),
    "before": ([wine, before, "--screenshot", winwork + "\\before.png"], work + "/before.png",
               {"LANG": "en_US.UTF-8", "XDG_DATA_HOME": winwork + "\\data-before"}),
    "linux": ([linux, "--screenshot", work + "/linux.png"], work + "/linux.png",
              {"LANG": "C.UTF-8", "XDG_DATA_HOME": work + "/data-linux"}),
}

def run(name):
    args, out, env = programs[name]
    if out and os.path.exists(out):
        os.remove(out)
    t0 = time.monotonic()
    p = subprocess.Popen(args, env=dict(os.environ, **env), stdout=devnull, stderr=devnull)
    seen = None
    while p.poll() is None:
        if seen is None and out and os.path.exists(out):
            seen = time.monotonic()
        time.sleep(0.001)
    end = time.monotonic()
    if out and seen is None and os.path.exists(out):
        seen = end
    if p.returncode != 0:
        print(f"{name}: exit status {p.returncode}", file=sys.stderr)
    return ((seen - t0) * 1000 if seen else None, (end - t0) * 1000)

def series(names, rounds):
    for n in names:  # a first run of each, not counted: caches, the data folders
        run(n)
    got = {n: ([], []) for n in names}
    for _ in range(rounds):
        for n in names:
            frame, end = run(n)
            if frame is not None:
                got[n][0].append(frame)
            got[n][1].append(end)
    return got

def med(xs):
    return statistics.median(xs) if xs else float("nan")

def table(got, title):
    print(title)
    print(f"  {'program':<8} {'frame on disk':>22} {'process ended':>22}")
    for n, (frames, ends) in got.items():
        f = f"{med(frames):6.0f} ms ({min(frames):.0f}-{max(frames):.0f})" if frames else "-"
        print(f"  {n:<8} {f:>22} {med(ends):6.0f} ms ({min(ends):.0f}-{max(ends):.0f})")
    lin = med(got["linux"][0])
    print(f"  under Wine / Linux, frame on disk: game {med(got['windows'][0]) / lin:.2f}, "
          f"floor {med(got['floor'][0]) / lin:.2f} (goal: the game at most 2)")
    if "before" in got:
        print(f"  the build before: {med(got['before'][0]) / lin:.2f}")
    print(f"  the game above the floor under Wine: {med(got['windows'][0]) - med(got['floor'][0]):.0f} ms")

def managed(yes):  # whether Wine's X11 driver hands its windows to a window manager
    key = "HKCU\\Software\\Wine\\X11 Driver"
    if yes:
        args = ["reg", "delete", key, "/v", "Managed", "/f"]
    else:
        args = ["reg", "add", key, "/v", "Managed", "/d", "N", "/f"]
    subprocess.run([wine] + args, stdout=devnull, stderr=devnull)

managed(True)
os.makedirs(work + "/data-before", exist_ok=True)
names = ["return", "floor", "windows"] + (["before"] if before else []) + ["linux"]
table(series(names, runs),
      f"medians of {runs} interleaved runs (range), milliseconds from the start:")
managed(False)
quick = max(5, runs // 2)
table(series(["floor", "windows", "linux"], quick),
      f"the same with Wine's windows left to no window manager (Managed=N), {quick} rounds:")
managed(True)
EOF
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
