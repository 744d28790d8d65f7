#!/usr/bin/env bash
# Checks the Debian packages the way a distribution would, without installing them: builds
# them (scripts/package.sh --reuse), unpacks them into a throw-away root with dpkg -x and runs
# the relocated programs there. It checks that
#   - numerate --version answers, and the game draws its first frame on SDL's offscreen driver
#     in English, Japanese and Chinese with every font found;
#   - everything the programs open or link lies in the packages or in a package that their
#     dependencies pull in (strace of those runs, ldd of every program);
#   - desktop-file-validate, appstreamcli validate --pedantic (the metadata file, and the
#     unpacked tree) and lintian -I -E --pedantic find nothing (a justified tag carries an
#     override in packaging/lintian/), and the metadata names no web address but the homepage;
#   - every manual page renders without a warning of man, lexgrog reads its name line, and the
#     tag lines of the commands render whole;
#   - every program's --version prints the package's version, which is the tree's;
#   - the packages are reproducible: built again from a copy of the tree at another path (under
#     another umask) they are byte for byte the same.
# Usage: scripts/package-test.sh [GAME_DEB TOOLS_DEB]   (check these files instead of building;
#                                                       the rebuild check is then left out)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root_dir="$(dirname "$here")"

for tool in strace lintian desktop-file-validate appstreamcli dpkg-deb file man lexgrog; do
    command -v "$tool" >/dev/null || { echo "package-test: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done

started=$SECONDS
# The commit's time for every build of this run, as package.sh takes it.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH="$(cmake -DPRINT=time -DSOURCE_DIR="$root_dir" -P "$root_dir/cmake/version.cmake" 2>/dev/null)"
fi
export SOURCE_DATE_EPOCH
rebuild=0
if [[ $# -ge 1 ]]; then
    debs=("$@")
else
    # A group-writable umask, as many desktops set: the packages' folders must not follow it.
    mapfile -t debs < <(umask 0002 && "$here/package.sh" --reuse)
    rebuild=1
fi
deb="${debs[0]}"  # the game's package
built=$((SECONDS - started))

work="$(mktemp -d "${TMPDIR:-/tmp}/numerate-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
home="$work/home"
mkdir -p "$root" "$home"
for d in "${debs[@]}"; do
    dpkg -x "$d" "$root"
done

failures=0
fail() {
    echo "package-test: FAIL: $*" >&2
    failures=$((failures + 1))
}

game="$root/usr/games/numerate"
version="$(dpkg-deb -f "$deb" Version)"

# --- the relocated program answers ---------------------------------------------------------
if [[ ! -x "$game" ]]; then
    echo "package-test: FAIL: the package has no usr/games/numerate" >&2
    exit 1
fi
out="$("$game" --version 2>&1)" || fail "numerate --version exited $?"
[[ "$out" == "numerate $version" ]] || fail "numerate --version printed '$out', not 'numerate $version'"
for tool in numerate-save numerate-history numerate-screenshots; do
    [[ -x "$root/usr/bin/$tool" ]] || { fail "the package has no usr/bin/$tool"; continue; }
    out="$("$root/usr/bin/$tool" --version 2>&1)" || fail "$tool --version exited $?"
    [[ "$out" == "$tool $version" ]] || fail "$tool --version printed '$out', not '$tool $version'"
done
if ((rebuild)); then
    tree_version="$(cmake -DSOURCE_DIR="$root_dir" -P "$root_dir/cmake/version.cmake" 2>/dev/null)"
    [[ "$version" == "$tree_version" ]] || fail "the package is version $version, the tree $tree_version"
fi
dpkg --compare-versions "$version" gt 0.1.0 || fail "version $version does not upgrade 0.1.0"
# The CJK fonts are recommended, not required; the game ships its subset of the names instead.
[[ "$(dpkg-deb -f "$deb" Depends)" != *fonts-noto-cjk* ]] || fail "the game depends on fonts-noto-cjk"
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-noto-cjk* ]] || fail "the game does not recommend fonts-noto-cjk"
[[ -s "$root/usr/share/numerate/fonts/language-names.otf" ]] || fail "the package has no language-names.otf"
"$root/usr/bin/numerate-screenshots" --help >/dev/null 2>&1 || fail "numerate-screenshots --help failed"
"$root/usr/bin/numerate-save" dump "$work/none.dat" >/dev/null 2>&1 && fail "numerate-save read a missing file"
run_tool() { env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" "$@"; }
# No history yet: it must start, and say so with its status for an unreadable history.
status=0
run_tool "$root/usr/bin/numerate-history" summary >"$work/history.txt" 2>&1 || status=$?
[[ $status -eq 2 && -s "$work/history.txt" ]] ||
    fail "numerate-history summary without a history exited $status: $(cat "$work/history.txt")"

# --- the first frame, under strace, once per font role ---------------------------------------
run_clean() {  # runs a command in an environment of its own, the data directory in $home
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" \
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$@"
}
for lang in en_US.UTF-8 ja_JP.UTF-8 zh_CN.UTF-8; do
    shot="$work/first-$lang.png"
    if ! run_clean LANG="$lang" strace -f -qq -z -e trace=open,openat,execve -o "$work/trace-$lang" \
        "$game" --screenshot "$shot" >"$work/out-$lang" 2>"$work/err-$lang"; then
        fail "$lang: the game's first frame failed: $(cat "$work/err-$lang")"
        continue
    fi
    file "$shot" | grep -q "PNG image data, 540 x 960" || fail "$lang: no 540 x 960 PNG of the first frame"
    if grep -Ei "missing|error|warning" "$work/err-$lang" >/dev/null; then
        fail "$lang: the game reported: $(grep -Ei "missing|error|warning" "$work/err-$lang")"
    fi
    expected=("$root/usr/share/numerate/strings/en.xml" "$root/usr/share/numerate/fonts/icons-solid.ttf"
              /usr/share/fonts/opentype/inter/Inter-Regular.otf)
    [[ "$lang" != en_* ]] && expected+=(/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
    for f in "${expected[@]}"; do
        grep -qF "\"$f\"" "$work/trace-$lang" || fail "$lang: the game never opened $f"
    done
done

# Without the recommended fonts-noto-cjk (hidden under an empty folder in a mount namespace of
# this run, where the system allows one) the game starts in Japanese all the same, on the
# names' subset, and says what to install; nothing is an error.
noto=/usr/share/fonts/opentype/noto
if [[ -d "$noto" ]] && unshare -m true 2>/dev/null; then
    if run_clean LANG=ja_JP.UTF-8 unshare -m sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' sh \
        "$noto" "$game" --screenshot "$work/no-cjk.png" >/dev/null 2>"$work/err-no-cjk"; then
        grep -q "language-names.otf, which has only the languages' names: install fonts-noto-cjk" \
            "$work/err-no-cjk" || fail "without fonts-noto-cjk the game did not say what to install"
        if grep -Ei "error" "$work/err-no-cjk" >/dev/null; then
            fail "without fonts-noto-cjk: $(grep -Ei "error" "$work/err-no-cjk")"
        fi
    else
        fail "without fonts-noto-cjk the game did not start: $(cat "$work/err-no-cjk")"
    fi
else
    echo "package-test: no mount namespace here: the start without fonts-noto-cjk is not checked"
fi

# The screenshot command of the tools' package draws with the game package's data.
if run_clean "$root/usr/bin/numerate-screenshots" "$work/shots" --lang jp --size 540x960 >"$work/shots.txt" 2>&1; then
    count=$(find "$work/shots" -name '*.png' | wc -l)
    ((count >= 10)) || fail "numerate-screenshots wrote $count pictures"
    if grep -Ei "missing" "$work/shots.txt" >/dev/null; then
        fail "numerate-screenshots reported: $(grep -Ei "missing" "$work/shots.txt")"
    fi
else
    fail "numerate-screenshots failed: $(tail -n 5 "$work/shots.txt")"
fi

# --- nothing needed lies outside the package and its dependencies ----------------------------
# Every file the runs opened and every library the programs link, as absolute paths.
{
    sed -n 's/^[0-9]* *\(open\|openat\|execve\)([^"]*"\([^"]*\)".*/\2/p' "$work"/trace-* 2>/dev/null
    while IFS= read -r -d '' elf; do
        if file "$elf" | grep -q ELF; then
            ldd "$elf" | sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p; s/^[[:space:]]*\(\/[^ ]*\) (.*/\1/p'
            ldd "$elf" | grep "not found" | sed "s|^|$elf: |" >>"$work/unresolved" || true
        fi
    done < <(find "$root" -type f -perm -u+x -print0)
} | sort -u >"$work/used"
[[ -s "$work/unresolved" ]] && fail "libraries not found: $(cat "$work/unresolved")"

# Paths owned by no package that are the system's own: the loader's cache, the kernel's files,
# and the system's time zone (a link that the C library follows when it exists; without it the
# days are UTC's). The work folder itself is opened too: the screenshots are written into it,
# and a file written whole flushes its folder.
grep -vE "^($root/|$home/|$work/|$work\$|/proc/|/sys/|/dev/|/etc/ld\.so\.cache$|/etc/localtime$)" "$work/used" >"$work/outside" || true

# The packages the dependencies pull in (installed here), and who owns each path.
dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Provides}\t${Pre-Depends}, ${Depends}\n' >"$work/db"
perl -e '
    use strict; use warnings;
    my ($db, $deps, $outside) = @ARGV;
    my (%depends, %provider);
    open my $in, "<", $db or die;
    while (<$in>) {
        chomp;
        my ($pkg, $status, $provides, $d) = split /\t/, $_, 4;
        next unless $status =~ /^ii/;
        $depends{$pkg} = $d;
        for (split /,/, $provides // "") { s/\(.*?\)//; s/:\S+//; s/\s+//g; push @{$provider{$_}}, $pkg if $_ ne "" }
    }
    my (%closure, @queue);
    my $add = sub {
        for my $clause (split /,/, shift) {
            for my $alt (split /\|/, $clause) {
                $alt =~ s/\(.*?\)//; $alt =~ s/:\S+//; $alt =~ s/\s+//g;
                next if $alt eq "";
                for my $p (exists $depends{$alt} ? ($alt) : (), @{$provider{$alt} // []}) {
                    push @queue, $p unless $closure{$p}++;
                }
            }
        }
    };
    $add->($deps);
    while (@queue) { $add->($depends{shift @queue} // "") }

    open my $paths, "<", $outside or die;
    my @paths = grep { length } map { chomp; $_ } <$paths>;
    exit 0 unless @paths;
    # dpkg records a file under one spelling of the merged /usr; try both, and the link target.
    my %spellings;
    for my $p (@paths) {
        my @s = ($p);
        my $real = Cwd::realpath($p) if eval { require Cwd; 1 };
        push @s, $real if defined $real && $real ne $p;
        for my $x (@s[0 .. $#s]) {
            if ($x =~ m{^/usr(/(?:lib|lib64|bin|sbin)/.*)}) { push @s, $1 }
            elsif ($x =~ m{^/(?:lib|lib64|bin|sbin)/}) { push @s, "/usr$x" }
        }
        $spellings{$p} = [@s];
    }
    my %owners;
    my @all = map { @$_ } values %spellings;
    open my $q, "-|", "dpkg-query", "-S", @all or die;
    while (<$q>) {
        chomp;
        next if /^diversion /;
        my ($who, $path) = /^(.*?): (\/.*)$/ or next;
        push @{$owners{$path}}, map { s/:\S+$//r } split /, /, $who;
    }
    close $q;
    my $bad = 0;
    for my $p (@paths) {
        my @who = map { @{$owners{$_} // []} } @{$spellings{$p}};
        if (!@who) { print "$p: owned by no package\n"; $bad++; next }
        next if grep { $closure{$_} } @who;
        print "$p: from ", join(", ", @who), ", which the packages do not depend on\n";
        $bad++;
    }
    exit($bad ? 1 : 0);
' "$work/db" "$(for d in "${debs[@]}"; do dpkg-deb -f "$d" Depends; echo ,; dpkg-deb -f "$d" Recommends; echo ,; done | tr '\n' ' ')" \
    "$work/outside" 2>/dev/null >"$work/strays" ||
    fail "needed but not from the packages or their dependencies:
$(cat "$work/strays")"

# --- the distribution's own checks -----------------------------------------------------------
desktop="$root/usr/share/applications/numerate.desktop"
if ! desktop-file-validate "$desktop" >"$work/desktop.txt" 2>&1; then
    fail "desktop-file-validate: $(cat "$work/desktop.txt")"
fi
homepage="$(dpkg-deb -f "$deb" Homepage)"
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$work/appstream.txt" 2>&1 ||
        fail "appstreamcli validate: $(cat "$work/appstream.txt")"
    # With the network on, every address named is fetched: none may be one nobody serves.
    while read -r url; do
        [[ -n "$homepage" && "$url" == "$homepage" ]] || fail "the metadata names $url"
    done < <(grep -oE 'https?://[^<" ]+' "$metainfo" | sort -u)
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
        fail "the metadata names no project licence GPL-3.0-or-later"
done
# The tree as a software centre reads it: metadata, desktop entry and icon together.
appstreamcli validate-tree --pedantic --no-net --no-color "$root" >"$work/appstream-tree.txt" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/appstream-tree.txt")"

# Manual pages: no warning of man, a name line lexgrog reads, and the commands of
# numerate-history each on one tag line (a tag broken over two source lines renders half).
for page in "$root"/usr/share/man/man*/*.gz; do
    name="$(basename "$page")"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
    [[ -z "$warnings" ]] || fail "man --warnings $name: $warnings"
    lexgrog "$page" >/dev/null 2>&1 || fail "lexgrog finds no name line in $name"
done
history_page="$root/usr/share/man/man1/numerate-history.1.gz"
if [[ -f "$history_page" ]]; then
    LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$history_page" 2>/dev/null | col -b >"$work/history.man"
    for tag in "summary [--since DATE]" "facts OPERATION" \
               "export --format csv|json [--since DATE] [OUTPUT]" "erase [--yes]" \
               "chart --out PICTURE.png [--days N] [--lang TAG] [--size WxH]" \
               "report --out REPORT.pdf [--player NAME] [--lang TAG] [--days N]" \
               "class --out CLASS.pdf [--operation OPERATION] [--lang TAG] EXPORT.json ..."; do
        grep -qxF "       $tag" "$work/history.man" || fail "numerate-history(1) renders no tag line '$tag'"
    done
fi
for size in 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/numerate.png" | grep -q "$size x $size" ||
        fail "no ${size} px icon"
done
lintian_started=$SECONDS
lintian --fail-on error,warning,info,pedantic -I -E --pedantic "${debs[@]}" >"$work/lintian.txt" 2>&1 ||
    fail "lintian: $(grep -E '^[EWIPX]:' "$work/lintian.txt")"
lintian_seconds=$((SECONDS - lintian_started))

# --- reproducible: the same packages from a copy of the tree at another path ---------------
rebuild_seconds=0
if ((rebuild)); then
    rebuild_started=$SECONDS
    copy="$work/elsewhere/numerate"
    mkdir -p "$copy/build"
    # The tree's files as they are now (a change not yet committed included), and the npm
    # assets the build stages; the version is the first build's, which the copy has no
    # history to tell.
    (cd "$root_dir" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$copy"
    cp -r "$root_dir/build/npm-assets" "$copy/build/"
    if (umask 0022 && NUMERATE_VERSION_OVERRIDE="$version" "$copy/scripts/package.sh" >"$work/rebuild.txt" 2>&1); then
        for d in "${debs[@]}"; do
            again="$copy/build/package/$(basename "$d")"
            if [[ ! -f "$again" ]]; then
                fail "the rebuild made no $(basename "$d")"
            elif ! cmp -s "$d" "$again"; then
                fail "$(basename "$d") differs when built at another path: $(cmp "$d" "$again" | head -n 1)"
            fi
        done
    else
        fail "the rebuild at another path failed: $(tail -n 5 "$work/rebuild.txt")"
    fi
    rebuild_seconds=$((SECONDS - rebuild_started))
fi

echo "package-test: $(for d in "${debs[@]}"; do basename "$d"; done | tr '\n' ' ')built in ${built} s, lintian ${lintian_seconds} s, rebuilt elsewhere in ${rebuild_seconds} s, $(wc -l <"$work/used") files and libraries traced"
grep -h "hint:" "$work/desktop.txt" | sed 's/^/  desktop-file-validate: /' || true
grep -E '^[EWIPX]:' "$work/lintian.txt" | sed 's/^/  lintian: /' || true
if ((failures)); then
    echo "package-test: $failures check(s) failed" >&2
    exit 1
fi
echo "package-test: passed"
