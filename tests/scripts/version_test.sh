#!/usr/bin/env bash
# The build's version (cmake/version.cmake) in throwaway repositories: a release at its tag,
# MAJOR.MINOR.PATCH~gitYYYYMMDD.HASH between tags (ordered by dpkg after the last release,
# before the next, and each commit after the one before), a tree from `git archive`, a copy
# without history, and a copy inside another repository.
set -uo pipefail
src="$1"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A time zone far from UTC: the day in the version is the commit's UTC day.
export TZ=Pacific/Kiritimati
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@localhost GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@localhost

version_of() { cmake -DSOURCE_DIR="$1" -P "$src/cmake/version.cmake" 2>"$work/warnings"; }
check() {  # check DESCRIPTION GOT WANT (WANT is an extended regular expression)
    if [[ "$2" =~ ^$3$ ]]; then
        echo "ok: $1: $2"
    else
        echo "FAILED: $1: got '$2', wanted /$3/"; fail=1
    fi
}
ordered() {  # ordered DESCRIPTION LOWER HIGHER
    if dpkg --compare-versions "$2" lt "$3"; then
        echo "ok: $1: $2 < $3"
    else
        echo "FAILED: $1: dpkg does not order $2 before $3"; fail=1
    fi
}
commit() {  # commit UTC-TIME PROJECT-VERSION
    sed -i "s/^project(numerate VERSION .*/project(numerate VERSION $2 LANGUAGES CXX)/" CMakeLists.txt
    date -u -d "$1" +%s >stamp
    git add -A && GIT_COMMITTER_DATE="$1" GIT_AUTHOR_DATE="$1" git commit -qm "at $1"
}
hash() { git rev-parse --short=7 HEAD; }

repo="$work/repo"
mkdir -p "$repo/cmake" && cd "$repo" || exit 1
cp "$src/cmake/version.cmake" "$src/cmake/archive-version.txt" "$src/.gitattributes" "$repo/"
mv version.cmake archive-version.txt cmake/
echo "project(numerate VERSION 0.1.0 LANGUAGES CXX)" >CMakeLists.txt
git init -q -b main .

commit "2026-12-01T10:00:00Z" 0.1.0
check "a first commit, no tag" "$(version_of .)" "0\.1\.0~git20261201\.$(hash)"
git tag v0.1.0
released="$(version_of .)"
check "the commit tagged v0.1.0" "$released" "0\.1\.0"

commit "2026-12-20T23:30:00Z" 0.2.0
first="$(version_of .)"
check "after v0.1.0, the next version 0.2.0, late on a UTC day" "$first" "0\.2\.0~git20261220\.$(hash)"
ordered "a build after a release" "$released" "$first"
commit "2026-12-21T08:00:00Z" 0.2.0
second="$(version_of .)"
ordered "a later commit" "$first" "$second"
check "no warning between tags" "$(cat "$work/warnings")" ""

git archive --format=tar --prefix=tree/ HEAD | tar -x -C "$work"
check "a git archive of a commit between tags" "$(version_of "$work/tree")" "0\.2\.0~git20261221\.$(hash)"
rm -rf "$work/tree"

git tag v0.2.0
check "the commit tagged v0.2.0" "$(version_of .)" "0\.2\.0"
ordered "the release after its builds" "$second" "0.2.0"
git archive --format=tar --prefix=tree/ HEAD | tar -x -C "$work"
check "a git archive of the tagged commit" "$(version_of "$work/tree")" "0\.2\.0"

# A commit after the release whose project version was not raised still orders after it.
commit "2026-12-22T08:00:00Z" 0.2.0
after="$(version_of .)"
check "after v0.2.0 without a raised version" "$after" "0\.2\.1~git20261222\.$(hash)"
ordered "a build after a release it forgot to count" "0.2.0" "$after"
grep -q "raise it" "$work/warnings" && echo "ok: it warns" || { echo "FAILED: no warning"; fail=1; }

# No history: the plain project version, and a parent repository's history is not taken.
rm -rf "$work/tree" && mkdir -p "$work/tree/cmake"
cp CMakeLists.txt "$work/tree/" && cp "$src/cmake/version.cmake" "$src/cmake/archive-version.txt" "$work/tree/cmake/"
check "a copy without history" "$(version_of "$work/tree")" "0\.2\.0"
mv "$work/tree" "$repo/vendored"
check "a copy inside another repository" "$(version_of "$repo/vendored")" "0\.2\.0"

# The build's own tree gives what its programs print.
built="$(version_of "$src")"
check "this tree" "$built" "[0-9]+\.[0-9]+\.[0-9]+(~git[0-9]{8}\.[0-9a-f]{7,})?"
exit $fail
