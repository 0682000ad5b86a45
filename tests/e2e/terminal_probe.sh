#!/usr/bin/env bash
# The terminal backend under its probe driver: console text held while the
# screen is up and printed after the restore, an uncaught exception and a
# crash with the screen taken, the interrupt signal reaching the break routine,
# the tick rate, and keys as the decoder gives them through the real tty.
source "$(dirname "$0")/lib.sh"
e2e_init
: "${TAVRINO_BUILD_DIR:?TAVRINO_BUILD_DIR must name the build directory}"
PROBE="$TAVRINO_BUILD_DIR/tests/terminal_probe"
[ -x "$PROBE" ] || e2e_fail "terminal_probe is not built"
# A session of its own keeps the tmux server up between runs.
e2e_tmux new-session -d -s keep "sleep 3600"

probe() {
    e2e_tmux kill-session -t e2e 2>/dev/null
    e2e_run "$@"
}
line_of() { e2e_screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }

# Held console text comes after the restore, in the order written.
probe -- "$PROBE" held
e2e_wait_text "probe held ready"
e2e_check 'e2e_lacks_text "held on standard"' "console text should wait while the screen is up"
e2e_keys Enter
e2e_expect_exit 3
e2e_expect_restored
e2e_wait_text "held on standard error"
[ "$(line_of "held on standard output")" -lt "$(line_of "held on standard error")" ] ||
    e2e_fail "held text out of order"

# Held text beyond what is kept: what fits comes out whole and in order, the
# rest is dropped, and a note on standard error says so.
probe -- sh -c 'exec "$0" flood >"$1" 2>"$2"' "$PROBE" "$E2E_TMP/out" "$E2E_TMP/err"
e2e_wait_text "probe flood ready"
e2e_keys Enter
e2e_expect_exit 3
e2e_expect_restored
kept=$(grep -c '^flood line ' "$E2E_TMP/out")
[ "$kept" -gt 1000 ] && [ "$kept" -lt 4000 ] || e2e_fail "flood: $kept lines kept"
awk -v n="$kept" '/^flood line /{ if ($3 != i++) exit 1 } END { exit i != n }' "$E2E_TMP/out" ||
    e2e_fail "flood: the kept lines are not the first ones in order"
grep -q "held on standard error" "$E2E_TMP/err" || e2e_fail "flood: the standard error text was lost"
grep -q "cut short" "$E2E_TMP/err" || e2e_fail "flood: no note that text was dropped"

# An uncaught exception: restored first, then the runtime's report.
probe -- "$PROBE" throw
e2e_wait_text "probe throw ready"
e2e_keys Enter
e2e_expect_exit 134
e2e_expect_restored
e2e_wait_text "probe failure"

# A crash: the last-resort restore, then the signal's own end.
probe "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0" -- "$PROBE" segv
e2e_wait_text "probe segv ready"
e2e_keys Enter
e2e_expect_exit 139
e2e_expect_restored

# A stack overflow: the handler runs on a stack of its own, so the terminal is
# still restored before the signal ends the program.
probe "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:detect_stack_use_after_return=0" \
    -- "$PROBE" overflow
e2e_wait_text "probe overflow ready"
e2e_keys Enter
e2e_expect_exit 139
e2e_expect_restored

# The way out of exhausted memory: the terminal put back from the bytes made
# ready when it was taken, the held text, then the report with its control
# shown as an escape, and the exit code, all without curses or the heap.
probe -- "$PROBE" fatal
e2e_wait_text "probe fatal ready"
e2e_keys Enter
e2e_expect_exit 4
e2e_expect_restored
e2e_wait_text 'report \x1b]0;PWNED\x07 line'
[ "$(line_of "held on standard error")" -lt "$(line_of "report")" ] ||
    e2e_fail "fatal: the report should follow the held text"

# The interrupt signal during a key wait runs the installed routine.
probe -- "$PROBE" break
e2e_wait_text "probe break ready"
e2e_signal INT
e2e_expect_exit 5
e2e_expect_restored
e2e_wait_text "break routine ran"

# 18 ticks of 1193180 / 65536 per second take about 989 ms.
probe -- "$PROBE" ticks
e2e_expect_exit 0 10
e2e_wait_text "18 ticks took"
ms=$(e2e_screen | sed -n 's/.*18 ticks took \([0-9]*\) ms.*/\1/p')
[ "$ms" -ge 850 ] && [ "$ms" -le 1500 ] || e2e_fail "18 ticks took $ms ms"

# Keys through the tty: row 1 lists the pairs received, the latest first.
hex() { e2e_tmux send-keys -t e2e -H "$@"; }
probe -- "$PROBE" keys
e2e_wait_text "probe keys ready"
hex 1b 5b 31 3b 35 44
e2e_wait_row 1 "(0,115)"
hex 1b 61
e2e_wait_row 1 "(0,30) (0,115)"
hex 1b
e2e_wait_row 1 "(27,1) (0,30)"
hex 61
e2e_wait_row 1 "(97,30) (27,1)"
hex c3 a9 7f 08
e2e_wait_row 1 "(127,14) (8,14) (130,0) (97,30)"
hex 1b
e2e_wait_row 1 "(27,1) (127,14)"
hex 0d
e2e_expect_exit 0

# With ESCDELAY at 1000 ms a sequence split by a pause still decodes.
probe ESCDELAY=1000 -- "$PROBE" keys
e2e_wait_text "probe keys ready"
hex 1b
sleep 0.3
hex 5b 41
e2e_wait_row 1 "(0,72)"
e2e_check '! e2e_row_has 1 "(27,1)"' "the split sequence should not give Esc"
hex 1b
e2e_wait_row 1 "(27,1) (0,72)" 5
hex 0d
e2e_expect_exit 0
e2e_pass
