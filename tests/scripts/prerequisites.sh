#!/usr/bin/env bash
# scripts/prerequisites: which packages a target needs, and what it does about
# the missing ones as root, through sudo and as a plain user. A fake apt-get
# and sudo on PATH record every call, so nothing is really installed.
set -u
: "${TAVRINO_SOURCE_DIR:?TAVRINO_SOURCE_DIR must name the source tree}"
script="$TAVRINO_SOURCE_DIR/scripts/prerequisites"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tavrino-prereq.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

mkdir "$tmp/bin"
printf '#!/bin/sh\necho "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"%s/calls"\n' "$tmp" >"$tmp/bin/apt-get"
printf '#!/bin/sh\necho "sudo $*" >>"%s/calls"\n[ "$1" = -n ] && shift\nexec "$@"\n' "$tmp" >"$tmp/bin/sudo"
chmod +x "$tmp/bin/apt-get" "$tmp/bin/sudo"
mkdir -p "$tmp/glob/a"
touch "$tmp/glob/a/lib.a"

# Present of every kind, and missing ones in three targets.
cat >"$tmp/list" <<LIST
# a remark, and an empty line

run    have-shell   command sh
run    have-pc      pkg     ncursesw
run    have-header  header  stdio.h
run    have-file    file    $tmp/glob/*/lib.a
run    pkg-one      command no-such-tool-one
run    pkg-two      file    $tmp/glob/*/none.a
test   pkg-test     header  no/such/header.h
fuzz   pkg-fuzz     command no-such-tool-fuzz
ci     pkg-ci       pkg     no-such-library
LIST

# check NAME EXPECTED-STATUS EXPECTED-OUTPUT EXPECTED-CALLS -- ENV... -- ARGS...
check() {
    local name=$1 want_rc=$2 want_out=$3 want_calls=$4
    shift 5
    local envs=()
    while [ "$1" != "--" ]; do envs+=("$1"); shift; done
    shift
    rm -f "$tmp/calls"
    local out rc calls
    out=$(env -u DEBIAN_FRONTEND PATH="$tmp/bin:$PATH" "${envs[@]}" "$script" "$@" 2>&1)
    rc=$?
    calls=$(cat "$tmp/calls" 2>/dev/null)
    if [ "$rc" != "$want_rc" ] || [ "$out" != "$want_out" ] || [ "$calls" != "$want_calls" ]; then
        echo "FAIL: $name"
        echo "  status $rc, wanted $want_rc"
        echo "  output:"; printf '%s\n' "$out" | sed 's/^/    /'
        echo "  wanted:"; printf '%s\n' "$want_out" | sed 's/^/    /'
        echo "  calls:"; printf '%s\n' "$calls" | sed 's/^/    /'
        echo "  wanted:"; printf '%s\n' "$want_calls" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}
list="TAVRINO_PREREQ_LIST=$tmp/list"
dry="TAVRINO_PREREQ_DRY_RUN=1"

# The real list on this machine, whose suite is running: everything that run
# and test need is there, so nothing is printed and nothing is called.
check "all there for run" 0 "" "" -- -- run
check "all there for test" 0 "" "" -- TAVRINO_PREREQ_AS=root -- test

check "run as a user: the install line" 1 "make run needs: pkg-one pkg-two
Install them with:
  sudo apt-get install pkg-one pkg-two" "" -- "$list" TAVRINO_PREREQ_AS=user -- run
check "test adds its own" 1 "make test needs: pkg-one pkg-two pkg-test
Install them with:
  sudo apt-get install pkg-one pkg-two pkg-test" "" -- "$list" TAVRINO_PREREQ_AS=user -- test
check "fuzz takes run and its own, not test's" 1 "make fuzz needs: pkg-one pkg-two pkg-fuzz
Install them with:
  sudo apt-get install pkg-one pkg-two pkg-fuzz" "" -- "$list" TAVRINO_PREREQ_AS=user -- fuzz
check "ci takes everything" 1 "make ci needs: pkg-one pkg-two pkg-test pkg-fuzz pkg-ci
Install them with:
  sudo apt-get install pkg-one pkg-two pkg-test pkg-fuzz pkg-ci" "" -- "$list" TAVRINO_PREREQ_AS=user -- ci

check "dry run as root" 0 "make run needs: pkg-one pkg-two; installing them
would run: env DEBIAN_FRONTEND=noninteractive apt-get update -q
would run: env DEBIAN_FRONTEND=noninteractive apt-get install -y -q pkg-one pkg-two" "" \
    -- "$list" "$dry" TAVRINO_PREREQ_AS=root -- run
check "dry run through sudo" 0 "make run needs: pkg-one pkg-two; installing them
would run: sudo -n env DEBIAN_FRONTEND=noninteractive apt-get update -q
would run: sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -q pkg-one pkg-two" "" \
    -- "$list" "$dry" TAVRINO_PREREQ_AS=sudo -- run

# The real path as root: apt-get is called without questions; the fake one
# installs nothing, so the check afterwards names the packages and fails.
check "installing as root, then checking again" 1 "make run needs: pkg-one pkg-two; installing them
make run needs: pkg-one pkg-two
Install them with:
  sudo apt-get install pkg-one pkg-two" "apt-get update -q [DEBIAN_FRONTEND=noninteractive]
apt-get install -y -q pkg-one pkg-two [DEBIAN_FRONTEND=noninteractive]" \
    -- "$list" TAVRINO_PREREQ_AS=root -- run
check "installing through sudo" 1 "make run needs: pkg-one pkg-two; installing them
make run needs: pkg-one pkg-two
Install them with:
  sudo apt-get install pkg-one pkg-two" "sudo -n env DEBIAN_FRONTEND=noninteractive apt-get update -q
apt-get update -q [DEBIAN_FRONTEND=noninteractive]
sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -q pkg-one pkg-two
apt-get install -y -q pkg-one pkg-two [DEBIAN_FRONTEND=noninteractive]" \
    -- "$list" TAVRINO_PREREQ_AS=sudo -- run

check "an unknown target" 2 "usage: $script run|test|bench|fuzz|deb|ci" "" -- -- install

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo PASS
