#!/usr/bin/env bash
# Started in a terminal larger than 80x25, the screen is the terminal's size
# (at most 250x100, centred beyond that): the title window frames it, a page
# shows all but two of its rows, menus open at row 6, column 10. -V3 keeps the
# 80x25 picture. Resized smaller than the start-up size, the request names it;
# resized back, the picture returns.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

# A help file with one long screen, shown by name.
{
    printf '::LAST_LINE\nEsc: close\n::MENU\nTop\nLeave\nLong\n::SCREEN\nLong\n'
    for i in $(seq 0 299); do printf 'line %d\n' "$i"; done
    printf '::END\n'
} >"$E2E_TMP/long.hlp"

# The row's text matches the extended regular expression.
row_matches() { e2e_row "$1" | grep -Eq -- "$2"; }
wait_match() {
    e2e_poll 10 row_matches "$1" "$2" || e2e_fail "timed out waiting for row $1 to match: $2"
}
# n frame lines, as a regular expression that counts characters in any locale.
lines() { printf '(═){%d}' "$1"; }

for size in 120x40 200x60; do
    cols=${size%x*}
    rows=${size#*x}
    E2E_COLS=$cols E2E_ROWS=$rows e2e_to_top_menu
    left=$(((cols - 9) / 2))
    wait_match 0 "^╒$(lines $((left - 1))) Tavrino $(lines $((cols - 10 - left)))╕$"
    wait_match $((rows - 1)) "^╘$(lines $((cols - 2)))╛$"
    notice=$(((cols - 31) / 2))
    wait_match $((rows - 2)) "^│ {$((notice - 1))}Enter opens an item, Esc leaves +│$"
    wait_match 6 "^│ {9}╒═+ Tavrino Help ═+╕"
    wait_match 7 "^│ {9}│ Leave "
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored

    # A page of the help file fills the terminal: rows - 2 lines.
    E2E_COLS=$cols E2E_ROWS=$rows e2e_run -- "$TAVRINO_BIN" --file long.hlp Long
    wait_match 1 "^│line 0 +│$"
    wait_match $((rows - 2)) "^│line $((rows - 3)) +│$"
    wait_match $((rows - 1)) "^╘═ Esc: close ═+ lines 1-$((rows - 2)) of 300 ═╛$"
    e2e_check '! e2e_has_text "line $((rows - 2))"' "at $size a page should show $((rows - 2)) lines"
    e2e_keys PageDown
    wait_match 1 "^│line $((rows - 2)) +│$"
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
done

# -V3 keeps the classic picture, centred: 23 lines of a page.
E2E_COLS=200 E2E_ROWS=60 e2e_run -- "$TAVRINO_BIN" -V3 --file long.hlp Long
wait_match 18 "^ {60}│line 0 +│$"
wait_match 40 "^ {60}│line 22 +│$"
wait_match 41 "^ {60}╘═ Esc: close ═+ lines 1-23 of 300 ═╛$"
e2e_check '! e2e_has_text "line 23"' "with -V3 a page should show 23 lines"
e2e_keys Escape
e2e_expect_exit 0

# 1000x300 is more than the screen takes: 250x100, centred.
E2E_COLS=1000 E2E_ROWS=300 e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
wait_match 106 "^ {375}│ {9}╒═+ Tavrino Help ═+╕"
wait_match 100 "^ {375}╒$(lines 119) Tavrino $(lines 120)╕$"
wait_match 199 "^ {375}╘$(lines 248)╛$"
e2e_check '[ -z "$(e2e_row 99 | tr -d " ")" ] && [ -z "$(e2e_row 200 | tr -d " ")" ]' \
    "nothing should show outside the centred picture"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored

# Too small at start-up: the request names the least size.
for size in 79x25 80x24; do
    E2E_COLS=${size%x*} E2E_ROWS=${size#*x} e2e_run -- "$TAVRINO_BIN"
    e2e_wait_text "Tavrino needs 80x25; this terminal is $size."
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
done

# Resized while it runs, the screen keeps its start-up size.
E2E_COLS=120 E2E_ROWS=40 e2e_to_top_menu
e2e_resize 100 30
e2e_wait_text "Tavrino needs 120x40; this terminal is 100x30."
e2e_resize 140 50
# Larger: the 120x40 picture centred, five rows down and ten columns in.
wait_match 11 "^ {10}│ {9}╒═+ Tavrino Help ═+╕"
wait_match 5 "^ {10}╒$(lines 54) Tavrino $(lines 55)╕$"
e2e_resize 120 40
wait_match 6 "^│ {9}╒═+ Tavrino Help ═+╕"
e2e_wait_gone "Tavrino needs"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
