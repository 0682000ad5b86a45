#!/usr/bin/env bash
# A temporary index left by a write that was cut off (its writer gone, its
# last write over a minute ago) is removed by the next start that reads the
# index in that directory, beside the help file and in the user's cache; a
# fresh one, and one whose writer still runs, stay.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

sh -c 'exit 0' &
gone=$!
wait "$gone"
sleep 600 &
alive=$!
trap 'kill "$alive" 2>/dev/null; e2e_cleanup' EXIT

plant() { # name, age in seconds
    echo "half an index" >"$1"
    touch -d "@$(($(date +%s) - $2))" "$1"
}

# Beside the help file.
plant "$E2E_TMP/tavrino.cks.tmp$gone.Ab3xZq" 300
plant "$E2E_TMP/tavrino.cks.tmpQw12Er" 300
plant "$E2E_TMP/tavrino.cks.tmp$gone.Fresh1" 5
plant "$E2E_TMP/tavrino.cks.tmp$alive.Alive1" 300
e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
for name in "tavrino.cks.tmp$gone.Ab3xZq" tavrino.cks.tmpQw12Er; do
    e2e_check '[ ! -e "$E2E_TMP/$name" ]' "a stale temporary stays: $name"
done
for name in "tavrino.cks.tmp$gone.Fresh1" "tavrino.cks.tmp$alive.Alive1"; do
    e2e_check '[ -e "$E2E_TMP/$name" ]' "removed though it may be a write going on: $name"
done
e2e_check '[ -s "$E2E_TMP/tavrino.cks" ]' "the index itself is written"

# In the cache, where the index lives when the help file's directory cannot
# take one (here a directory stands in its place).
shared="$E2E_TMP/shared"
mkdir "$shared"
e2e_data "$shared"
mkdir "$shared/tavrino.cks"
E2E_CWD="$shared" e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "
e2e_keys Escape
e2e_expect_exit 0
cached=$(find "$E2E_TMP/xdg-cache" -name '*.cks' | head -1)
[ -n "$cached" ] || e2e_fail "no index in the cache"
plant "$cached.tmp$gone.Cache1" 300
plant "$cached.tmp$gone.Cache2" 5
E2E_CWD="$shared" e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "
e2e_keys Escape
e2e_expect_exit 0
e2e_check '[ ! -e "$cached.tmp$gone.Cache1" ]' "a stale temporary stays in the cache"
e2e_check '[ -e "$cached.tmp$gone.Cache2" ]' "a fresh temporary in the cache was removed"
e2e_pass
