#!/usr/bin/env bash
# The Windows test (ctest label windows): builds the Windows version (scripts/windows-build.sh,
# which installs what is missing), runs its unit tests under Wine (tests/windows), then the
# program itself under Wine on an Xvfb of its own: --version and --help, the settled main
# menu against the Linux program's, a timed game played by keys in a data folder named beyond
# ASCII on a save written by the Linux numerate-save and read back by it, a second start
# raising the first one's window, Japanese, and the installer installed, run in German and
# uninstalled. Its figures go to build/windows-test/figures.txt.
#   scripts/windows-test.sh --save-tool PATH --history-tool PATH --linux-program PATH [--shots DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cd "$root"

save_tool="" history_tool="" linux_program="" shots=""
while (($#)); do
    case "$1" in
        --save-tool) save_tool="$2"; shift 2 ;;
        --history-tool) history_tool="$2"; shift 2 ;;
        --linux-program) linux_program="$2"; shift 2 ;;
        --shots) shots="$2"; shift 2 ;;
        *) echo "windows-test: unknown argument $1" >&2; exit 2 ;;
    esac
done
[[ -x "$save_tool" && -x "$history_tool" && -x "$linux_program" ]] || {
    echo "usage: scripts/windows-test.sh --save-tool PATH --history-tool PATH --linux-program PATH [--shots DIR]" >&2
    exit 2
}

say() { echo "windows-test: $*"; }
failures=0
check() {  # check CONDITION-TEXT COMMAND...
    local what="$1"
    shift
    if "$@"; then say "ok: $what"; else say "FAILED: $what"; failures=$((failures + 1)); fi
}

"$here/windows-build.sh"
version="$(cmake -P cmake/version.cmake)"

work="$root/build/windows-test"
rm -rf "$work/run"
mkdir -p "$work/run"
figures="$work/figures.txt"
: > "$figures"

# A Wine prefix of the test's own (made once; about 10 s). No Mono or Gecko is asked for, and
# the sound drivers are left out: the game then plays silently, as on a machine without sound.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
# Wine hands the environment on in the character set of LC_CTYPE: UTF-8, so a folder's name
# arrives whole. (The game reads LC_ALL, LC_MESSAGES and LANG, not this one.)
export LC_CTYPE=C.UTF-8
unset LC_ALL LC_MESSAGES
wine=/usr/lib/wine/wine64
# The display comes first: Wine's desktop process, started with the prefix's first program,
# keeps the display it found.
exec 5< <(exec Xvfb -displayfd 1 -screen 0 1280x1200x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&5 || { say "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
game_pid=""
cleanup() {
    [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    say "making the Wine prefix"
    "$wine" wineboot -i >/dev/null 2>&1 || true
fi
# Wine's windows are handed to a window manager, which this X server has not: Wine waits 2 s
# for one at the end of every window (bench/wine_first_frame.sh measures it). Left to none,
# they would carry Wine's own frame, unlike the Linux program's.

# --- the unit tests under Wine --------------------------------------------------------------
ctest --test-dir build/windows -L windows -j 4 --output-on-failure || failures=$((failures + 1))

# --- the program under Wine, on the Xvfb of this run -------------------------------------

exe="$root/build/windows-dist/Numerate/bin/numerate.exe"
winpath() { echo "Z:${1//\//\\}"; }  # a Linux path as Wine's drive Z names it
shot() {  # shot NAME: the game's window as the player sees it, with --shots
    [[ -n "$shots" ]] || return 0
    mkdir -p "$shots"
    xwd -silent -id "$window" > "$work/run/$1.xwd" && python3 "$root/tests/windows/xwd_to_png.py" "$work/run/$1.xwd" "$shots/$1.png"
}
ms() { date +%s%3N; }
# settled_shot LOCALE PROGRAM NAME: the program's main menu in a language, once it has
# settled, as $work/run/NAME.png (its output in NAME.log).
settled_shot() {
    LANG="$1" "$wine" "$2" > "$work/run/$3.log" 2>&1 &
    local pid=$! id
    id="$(timeout 30 xdotool search --sync --name '^Numerate$' 2>/dev/null | head -n 1 || true)"
    if [[ -n "$id" ]]; then
        sleep 2
        xwd -silent -id "$id" > "$work/run/$3.xwd" &&
            python3 "$root/tests/windows/xwd_to_png.py" "$work/run/$3.xwd" "$work/run/$3.png"
        xdotool windowfocus --sync "$id" key alt+F4
    fi
    wait "$pid" || true
}

t0=$(ms)
check "--version prints the version" bash -c "[[ \"\$('$wine' '$exe' --version | tr -d '\\r')\" == 'numerate $version' ]]"
echo "--version under Wine (Wine's own start): $(($(ms) - t0)) ms" >> "$figures"
check "--help prints the usage" bash -c "'$wine' '$exe' --help | grep -q '^Usage: numerate'"
# Typed in a console: started with no standard handles, as a console's shell starts a windowed
# program, --version and --help write into that console (a pseudo-terminal here, which Wine
# makes the console of the programs it starts; its cursor moves are taken out).
starter="$root/build/windows/tests/windows/numerate_start_windowed.exe"
in_console() {
    script -qfec "$(printf '%q ' "$wine" "$starter" "$exe" "$@")" /dev/null |
        sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g'
}
console_version="$(in_console --version || true)"
console_help="$(in_console --help || true)"
check "--version prints in the console it was typed in" grep -q "^numerate $version\$" <<< "$console_version"
check "--help prints in the console it was typed in" grep -q '^Usage: numerate' <<< "$console_help"
# Sharp at any display scale: the manifest says so (Wine cannot show a display scale's effect).
check "the program's manifest asks for per-monitor DPI awareness" \
    grep -a -q '<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>' "$exe"

# The data folder: Cyrillic, an accent, a space and an emoji in its name.
data_home="$work/run/данные é 🙂"
data="$data_home/numerate"
# The first start moves a save it finds at the top into the first player's folder.
player="$data/players/1"
mkdir -p "$data"
export XDG_DATA_HOME="$(winpath "$data_home")"
# A save written on Linux, with a best score no game here reaches.
"$save_tool" defaults "$data/gameData.dat" >/dev/null
"$save_tool" set "$data/gameData.dat" best_score=5000 games_played=0 >/dev/null

# The first frame on both systems, from fresh folders, in English.
mkdir -p "$work/run/linux-data"
t0=$(ms)
LANG=C.UTF-8 XDG_DATA_HOME="$work/run/linux-data" "$linux_program" --screenshot "$work/run/linux.png" \
    >"$work/run/linux-shot.log" 2>&1 || say "the Linux program's first frame failed: $(cat "$work/run/linux-shot.log")"
t1=$(ms)
LANG=en_US.UTF-8 "$wine" "$exe" --screenshot "$(winpath "$work/run/windows.png")" >"$work/run/shot.log" 2>&1 &
shot_pid=$!
# The frame is on disk before the process has ended: Wine's exit takes its own time.
for _ in $(seq 1 1000); do [[ -s "$work/run/windows.png" ]] && break; kill -0 "$shot_pid" 2>/dev/null || break; sleep 0.01; done
t2=$(ms)
wait "$shot_pid" || say "the first frame under Wine failed: $(cat "$work/run/shot.log")"
t3=$(ms)
echo "first frame, Linux program (start to exit): $((t1 - t0)) ms" >> "$figures"
echo "first frame, under Wine: written after $((t2 - t1)) ms, exit after $((t3 - t1)) ms" >> "$figures"
check "the first frame under Wine is drawn" test -s "$work/run/windows.png"

# The settled main menu of the Linux program, to hold the Windows one's against.
LANG=C.UTF-8 XDG_DATA_HOME="$work/run/linux-data" "$linux_program" >/dev/null 2>&1 &
linux_pid=$!
linux_window="$(timeout 30 xdotool search --sync --pid "$linux_pid" 2>/dev/null | head -n 1 || true)"
if [[ -n "$linux_window" ]]; then
    sleep 2
    xwd -silent -id "$linux_window" > "$work/run/linux-menu.xwd" &&
        python3 "$root/tests/windows/xwd_to_png.py" "$work/run/linux-menu.xwd" "$work/run/linux-menu.png"
fi
kill "$linux_pid" 2>/dev/null || true
wait "$linux_pid" 2>/dev/null || true

# A timed game by keys: the focus ring onto "Timed game", Enter twice, then wrong answers
# until the game ends and the save counts it.
LANG=en_US.UTF-8 "$wine" "$exe" > "$work/run/game.log" 2>&1 &
game_pid=$!
window="$(timeout 30 xdotool search --sync --name '^Numerate$' 2>/dev/null | head -n 1 || true)"
check "the game opens its window" test -n "$window"
if [[ -n "$window" ]]; then
    xdotool windowfocus --sync "$window"
    second_rc=0
    second_err="$("$wine" "$exe" 2>&1 >/dev/null)" || second_rc=$?
    check "a second start raises the running game's window and leaves" \
        bash -c "[[ $second_rc -eq 0 && \"\$1\" == *'Numerate is already running'*'its window was raised'* ]]" _ "$second_err"
    sleep 2  # the menu's entrance
    xwd -silent -id "$window" > "$work/run/menu.xwd" &&
        python3 "$root/tests/windows/xwd_to_png.py" "$work/run/menu.xwd" "$work/run/menu.png"
    [[ -n "$shots" ]] && mkdir -p "$shots" && cp "$work/run/menu.png" "$shots/main_menu.png"
    # All but the title's colours and the problem behind the buttons, which are drawn at random.
    check "the main menu under Wine is the Linux program's" \
        python3 "$root/tests/windows/compare_png.py" "$work/run/menu.png" "$work/run/linux-menu.png" 1 \
        0-100,250-740,860-960
    xdotool key Tab  # the quit button, then "Timed game"
    sleep 0.2
    xdotool key Down
    sleep 0.2
    xdotool key Return
    sleep 1.2
    xdotool key Return
    sleep 1
    ended=0
    xdotool key 0 1
    sleep 0.3
    shot game
    for _ in $(seq 1 300); do
        xdotool key 0 1
        sleep 0.2
        if "$save_tool" dump "$player/gameData.dat" | grep -q '^games_played=1$'; then ended=1; break; fi
    done
    check "a timed game played by keys ends and is saved" test "$ended" -eq 1
    sleep 1.5
    shot statistics
    xdotool key alt+F4
    for _ in $(seq 1 40); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.25; done
    game_rc=0
    wait "$game_pid" || game_rc=$?
    game_pid=""
    check "the game quits when its window is closed" test "$game_rc" -eq 0
fi

dump="$("$save_tool" dump "$player/gameData.dat" 2>&1 || true)"
check "the Linux tool reads the save written on Windows" grep -q '^games_played=1$' <<< "$dump"
check "the save written on Linux was read on Windows, not replaced" grep -q '^best_score=5000$' <<< "$dump"
check "no save was set aside as unreadable" test ! -e "$player/gameData.dat.unreadable"
check "the history is in the folder and holds the game" \
    bash -c "'$history_tool' --db '$player/history.sqlite3' summary | grep -q '^Sessions: game 1'"
check "the lock file is in the folder" test -f "$data/numerate.lock"
check "the save written on Linux left the top of the folder for the first player's" \
    test ! -e "$data/gameData.dat"
# Windows reads its own save back: a second run changes nothing of it.
"$wine" "$exe" --screenshot "$(winpath "$work/run/again.png")" >/dev/null 2>&1 || true
check "a second run reads the save the first wrote" \
    bash -c "[[ \"\$('$save_tool' dump '$player/gameData.dat')\" == \"\$1\" ]]" _ "$dump"
# Japanese, with the bundled CJK font: a menu of its own, not the English one.
settled_shot ja_JP.UTF-8 "$exe" jp
[[ -n "$shots" && -s "$work/run/jp.png" ]] && cp "$work/run/jp.png" "$shots/main_menu_jp.png"
check "the game in Japanese draws its labels with the bundled CJK font" \
    bash -c "test -s '$work/run/jp.png' && ! grep -q 'Font missing' '$work/run/jp.log' &&
        ! python3 '$root/tests/windows/compare_png.py' '$work/run/jp.png' '$work/run/menu.png' 0.5 250-740 >/dev/null"
unset XDG_DATA_HOME

# --- the zip and the installer -------------------------------------------------------------
zip_file="build/Numerate-$version-win64.zip"
setup_file="build/Numerate-$version-win64-setup.exe"
zip_bytes=$(stat -c %s "$zip_file")
setup_bytes=$(stat -c %s "$setup_file")
echo "zip: $((zip_bytes / 1024)) KiB; installer: $((setup_bytes / 1024)) KiB" >> "$figures"
check "the zip holds the program, the string tables and the fonts" bash -c "unzip -l '$zip_file' | grep -q 'Numerate/bin/numerate.exe' &&
    unzip -l '$zip_file' | grep -q 'Numerate/share/numerate/strings/en.xml' &&
    unzip -l '$zip_file' | grep -q 'Numerate/share/numerate/fonts/opentype/noto/NotoSansCJK-Regular.ttc'"
check "the zip is at most 5 MB" test "$zip_bytes" -le 5000000
check "the installer is at most 4 MB" test "$setup_bytes" -le 4000000

target="$WINEPREFIX/drive_c/Program Files/Numerate"
rm -rf "$target"
"$wine" "$root/$setup_file" /S >/dev/null 2>&1 || true
check "the installer puts the program into Program Files" test -f "$target/bin/numerate.exe"
check "the installer adds a Start-menu entry" \
    test -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Numerate.lnk"
mkdir -p "$work/run/installed-data"
XDG_DATA_HOME="$(winpath "$work/run/installed-data")" settled_shot de_DE.UTF-8 "$target/bin/numerate.exe" installed-de
check "the installed game runs, in the language of LANG (German labels, not English)" \
    bash -c "test -s '$work/run/installed-de.png' &&
        ! python3 '$root/tests/windows/compare_png.py' '$work/run/installed-de.png' '$work/run/menu.png' 0.5 250-740 >/dev/null"
"$wine" "$target/uninstall.exe" /S >/dev/null 2>&1 || true
for _ in $(seq 1 40); do [[ -e "$target" ]] || break; sleep 0.25; done  # it runs from a copy of itself
check "the uninstaller removes the program" test ! -e "$target"
check "the uninstaller removes the Start-menu entry" \
    test ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Numerate.lnk"

cat "$figures"
((failures == 0)) || { say "$failures checks failed"; exit 1; }
say "every check passed"
