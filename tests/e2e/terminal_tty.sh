#!/usr/bin/env bash
# The screen is driven on /dev/tty: with standard output and error redirected
# the program still runs and writes nothing into them; without a usable
# terminal it says so in one line on standard error and ends with exit code 1,
# leaving the terminal untouched.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
# A session of its own keeps the tmux server up between runs: killing the last
# session would end the server while the next run tries to start in it.
e2e_tmux new-session -d -s keep "sleep 3600"

# No controlling terminal at all.
(cd "$E2E_TMP" && setsid -w env TERM=xterm-256color "$TAVRINO_BIN" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err")
rc=$?
[ "$rc" = 1 ] || e2e_fail "without a terminal: exit code $rc, expected 1"
[ -s "$E2E_TMP/out" ] && e2e_fail "without a terminal: standard output got: $(cat "$E2E_TMP/out")"
[ "$(wc -l <"$E2E_TMP/err")" = 1 ] || e2e_fail "without a terminal: want one line on standard error: $(cat "$E2E_TMP/err")"
grep -q "^tavrino: .*/dev/tty" "$E2E_TMP/err" || e2e_fail "without a terminal: unclear message: $(cat "$E2E_TMP/err")"

# TERM unset, then unknown to terminfo. Under a sanitizer build, a leak in
# the terminal library on the way out would show beneath the line.
expect_refused() {
    e2e_wait_text "$1"
    e2e_expect_exit 1
    e2e_expect_restored
    [ "$(e2e_screen | grep -c tavrino:)" = 1 ] || e2e_fail "want one line of complaint"
    e2e_check 'e2e_lacks_text "Sanitizer"' "a sanitizer report after the refusal"
}
e2e_run -u TERM -- "$TAVRINO_BIN"
expect_refused "tavrino: TERM is not set"
e2e_tmux kill-session -t e2e
E2E_TERM=no-such-terminal e2e_run -- "$TAVRINO_BIN"
expect_refused 'tavrino: unknown terminal type "no-such-terminal"'
e2e_tmux kill-session -t e2e
E2E_TERM=dumb e2e_run -- "$TAVRINO_BIN"
expect_refused 'tavrino: the terminal type "dumb" cannot move the cursor'
e2e_tmux kill-session -t e2e

# Standard output and error redirected: the screen is unharmed.
e2e_run -- sh -c 'exec "$0" >"$1" 2>"$2"' "$TAVRINO_BIN" "$E2E_TMP/out" "$E2E_TMP/err"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 8 "Getting started"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
[ -s "$E2E_TMP/out" ] && e2e_fail "standard output got: $(cat "$E2E_TMP/out")"
[ -s "$E2E_TMP/err" ] && e2e_fail "standard error got: $(cat "$E2E_TMP/err")"
e2e_pass
