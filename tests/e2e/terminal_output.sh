#!/usr/bin/env bash
# What a keystroke costs on the wire: only what changed is sent, in one write
# to the terminal, and a key that changes nothing sends nothing.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
# A session of its own keeps the tmux server up between runs: killing the last
# session would end the server while the next run tries to start in it.
e2e_tmux new-session -d -s keep "sleep 3600"

BYTES="$E2E_TMP/bytes"
cursor_at() { [ "$(e2e_tmux display -p -t e2e '#{cursor_x},#{cursor_y}')" = "$1" ]; }
# The program's write calls so far (all of them go to the terminal while it
# waits for keys).
write_calls() { sed -n 's/^syscw: //p' "/proc/$(cat "$E2E_TMP/pid")/io"; }
# Bytes the program wrote for the keys given, once the screen has settled; the
# number of write calls they took is left in WRITES.
WRITES=""
cost() {
    : >"$BYTES"
    local before
    before=$(write_calls)
    e2e_tmux pipe-pane -o -t e2e "cat >>'$BYTES'"
    e2e_keys "$@"
    sleep 0.5
    e2e_tmux pipe-pane -t e2e
    WRITES=$(($(write_calls) - before))
    wc -c <"$BYTES"
}

E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 8 "Getting started"
e2e_poll 5 cursor_at "11,7" || e2e_fail "the cursor should stand on the first item"
sleep 0.3

cost F12 >"$E2E_TMP/n"
n=$(cat "$E2E_TMP/n")
[ "$n" = 0 ] && [ "$WRITES" = 0 ] || e2e_fail "a key without meaning sent $n bytes in $WRITES writes"
cost Down >"$E2E_TMP/n"
n=$(cat "$E2E_TMP/n")
e2e_poll 5 cursor_at "11,8" || e2e_fail "Down should move to the second item"
[ "$n" -gt 0 ] && [ "$n" -le 200 ] || e2e_fail "moving the menu bar sent $n bytes"
# One update leaves in one piece: a terminal shown half an update flickers.
[ "$WRITES" = 1 ] || e2e_fail "moving the menu bar took $WRITES writes"

e2e_keys Escape
e2e_expect_exit 0

# A one-line scroll of a long page.
cp "$TAVRINO_SOURCE_DIR"/tests/fixtures/ui/keys/tavrino.hlp "$E2E_TMP/"
rm -f "$E2E_TMP/tavrino.cks"
e2e_tmux kill-session -t e2e
E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN"
e2e_wait_row 6 " Key checks "
e2e_type "L"
e2e_wait_row 1 "Long line 00"
sleep 0.3
cost Down >"$E2E_TMP/n"
n=$(cat "$E2E_TMP/n")
e2e_wait_row 1 "Long line 01"
[ "$n" -gt 0 ] && [ "$n" -le 400 ] || e2e_fail "a one-line scroll sent $n bytes"
[ "$WRITES" = 1 ] || e2e_fail "a one-line scroll took $WRITES writes"
# Once the scroll region is set, a scroll is the line feed, the new row's
# characters with two colour changes, and the cursor put back: no pen reset,
# no colour pair sent again where only one colour changed.
for i in 2 3 4; do
    cost Down >"$E2E_TMP/n"
    n=$(cat "$E2E_TMP/n")
    e2e_wait_row 1 "Long line 0$i"
    [ "$n" -gt 0 ] && [ "$n" -le 70 ] || e2e_fail "one-line scroll $i sent $n bytes"
done
cost Home >"$E2E_TMP/n"
e2e_wait_row 1 "Long line 00"
cost Up >"$E2E_TMP/n"
n=$(cat "$E2E_TMP/n")
[ "$n" = 0 ] && [ "$WRITES" = 0 ] || e2e_fail "Up on the first line sent $n bytes in $WRITES writes"
e2e_keys Escape
e2e_wait_row 6 " Key checks "
e2e_keys Escape
e2e_expect_exit 0
e2e_pass
