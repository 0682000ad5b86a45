#!/usr/bin/env bash
# Info manuals in a real terminal. A manual written here (gzip-compressed,
# told by its content): the cascade down to a node's page, ] and ^ to the
# nodes its header names, a cross-reference followed with Tab and Enter and
# left with Backspace, an entry into another manual and back, and a search of
# every node; --dump prints a reference without markup. Then a manual
# installed on this machine, when there is one: its top menu, a menu and a
# node's page, a search, an index entry from the go-to box, a node by name and
# a cross-reference of it followed and left.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
fixtures="$TAVRINO_SOURCE_DIR/tests/fixtures/info"
cp "$fixtures/plain.info.gz" "$E2E_TMP/manual.gz"
cp "$fixtures/other.info" "$E2E_TMP/other.info"

cursor() { e2e_tmux display -p -t e2e '#{cursor_x},#{cursor_y}'; }

dump=$(cd "$E2E_TMP" && XDG_CACHE_HOME="$E2E_TMP/cache" "$TAVRINO_BIN" -f manual.gz --dump Intro) ||
    e2e_fail "--dump failed"
case "$dump" in *"See *note Usage:: for more"*) ;; *) e2e_fail "--dump should print the reference: $dump" ;; esac
case "$dump" in *"{"* | *"|Usage"*) e2e_fail "--dump should print no markup: $dump" ;; esac

e2e_run -- "$TAVRINO_BIN" -f manual.gz
e2e_wait_row 6 " Top "
e2e_check 'e2e_row_has 7 " Leave "' "the top menu's first item leaves"
e2e_keys Down Down Enter
e2e_wait_row 0 " Intro "
e2e_wait_row 1 "Next: Usage   Prev: Top   Up: Top"
e2e_check 'e2e_row_has 24 "]: next  [: previous  ^: up"' "the frame names the keys"
e2e_type "]"
e2e_wait_row 0 " Usage "
e2e_type "^"
e2e_wait_row 0 " Top "
e2e_keys Escape
e2e_wait_row 6 " Top "
# Intro's cross-reference to Usage, followed and left (the bar stayed on Intro).
e2e_keys Enter
e2e_wait_row 0 " Intro "
e2e_wait_row 6 "This is the introduction.  See *note Usage:: for more"
e2e_keys Tab
e2e_poll 10 eval '[ "$(cursor)" = "32,6" ]' || e2e_fail "Tab should select the reference, not $(cursor)"
e2e_keys Enter
e2e_wait_row 0 "Alt-← Intro"
e2e_wait_row 1 "Next: Index   Prev: Intro   Up: Top"
e2e_keys BSpace
e2e_wait_row 0 " Intro "
e2e_check 'e2e_lacks_text "Alt-←"' "back on the first page of the chain"
e2e_poll 10 eval '[ "$(cursor)" = "32,6" ]' || e2e_fail "the reference should stay selected: $(cursor)"
e2e_keys Escape
e2e_wait_row 6 " Top "
# The last entry leads to a node of the other manual; closing it comes back.
e2e_keys End Enter
e2e_wait_text "The start of the other manual."
e2e_keys Escape
e2e_wait_row 9 " Intro "
e2e_wait_row 6 " Top "
# A search of every node.
e2e_type "/"
e2e_wait_text " Find in every screen "
e2e_type "needle"
e2e_keys Enter
e2e_wait_text 'Screens holding "needle": 1'
e2e_keys Enter
e2e_wait_row 0 " Usage "
e2e_keys Escape Escape
e2e_wait_row 6 " Top "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

manual=""
for dir in /usr/share/info /usr/local/share/info; do
    for name in coreutils.info.gz coreutils.info; do
        [ -z "$manual" ] && [ -f "$dir/$name" ] && manual="$dir/$name"
    done
done
if [ -z "$manual" ]; then
    echo "SKIP: no coreutils manual installed, only the manual written here was read"
    e2e_pass
fi

E2E_ROWS=30 E2E_COLS=90 e2e_run INFOPATH="$(dirname "$manual")" -- "$TAVRINO_BIN" --info coreutils
e2e_wait_text " Introduction "
e2e_check 'e2e_has_text " Common options "' "the top menu lists the chapters"
# Output of entire files: its menu, then its own page (the second item).
e2e_keys Down Down Down Down Enter
e2e_wait_text " cat invocation "
e2e_keys Down Enter
e2e_wait_row 0 " Output of entire files "
e2e_wait_row 1 "Next: Formatting file contents"
e2e_keys Escape
e2e_wait_text " cat invocation "
e2e_keys Escape
e2e_wait_gone " cat invocation "
e2e_type "/"
e2e_wait_text " Find in every screen "
e2e_type "zero-terminated"
e2e_keys Enter
e2e_wait_text 'Screens holding "zero-terminated"'
e2e_keys Escape
e2e_wait_gone 'Screens holding'
e2e_wait_text " Introduction "
# The go-to box lists the index entries, each opening its node.
e2e_type ":"
e2e_wait_text " Go to "
e2e_type "numeric-sort"
e2e_wait_text "--numeric-sort"
e2e_keys Enter
e2e_wait_row 0 " sort invocation "
e2e_keys Escape
e2e_wait_text " Go to "
e2e_keys Escape
e2e_wait_gone " Go to "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

E2E_ROWS=30 E2E_COLS=90 e2e_run INFOPATH="$(dirname "$manual")" -- "$TAVRINO_BIN" --info coreutils "sort invocation"
e2e_wait_row 0 " sort invocation "
# A cross-reference of the node, followed and left.
e2e_keys PageDown
e2e_wait_gone " lines 1-"
e2e_keys Tab
e2e_poll 10 eval '[ "$(cursor)" != "1,1" ]' || e2e_fail "Tab should select a cross-reference"
at=$(cursor)
top=$(e2e_row 1)
e2e_keys Enter
e2e_wait_row 0 "Alt-← sort invocation"
e2e_keys BSpace
e2e_wait_row 0 " sort invocation "
e2e_check '[ "$(e2e_row 1)" = "$top" ]' "back should show the same top line: $(e2e_row 1)"
e2e_poll 10 eval '[ "$(cursor)" = "$at" ]' || e2e_fail "the same reference should be selected: $(cursor), not $at"
e2e_type "]"
e2e_wait_row 0 " shuf invocation "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
