#!/usr/bin/env bash
# Going to a screen in the bundled manual by typing part of its name; a mark
# set there, the viewer left, and started again with --resume: the same page
# at the same line, with the menus that lead to it behind it. --no-state
# starts afresh and remembers nothing.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
E2E_STATE="$E2E_TMP/state"

E2E_TERM=xterm e2e_to_top_menu
e2e_type ":"
e2e_wait_text " Go to "
e2e_type "page k"
e2e_wait_text " 1 of "
e2e_check 'e2e_has_text "Moving around"' "the row should show the menu that leads to the page"
e2e_keys Enter
e2e_wait_row 0 " Page keys "
e2e_keys Down Down Down
e2e_type "ma"
# Keys are taken in order: once the mark is set the three lines are scrolled.
e2e_wait_text "mark a set"
top=$(e2e_row 1)
e2e_keys Escape
e2e_wait_text " Go to "
e2e_keys Escape
e2e_wait_gone " Go to "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
[ -d "$E2E_STATE/tavrino" ] || e2e_fail "the state directory should be made"
[ "$(stat -c %a "$E2E_STATE/tavrino")" = 700 ] || e2e_fail "the state directory should be 0700"
e2e_tmux kill-server >/dev/null 2>&1

E2E_TERM=xterm e2e_run -- "$TAVRINO_BIN" --resume
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 0 " Page keys "
e2e_poll 10 eval '[ "$(e2e_row 1)" = "$top" ]' || e2e_fail "the page should open at its line: $top"
e2e_keys Escape
e2e_wait_row 6 " Tavrino Help "
e2e_wait_row 7 " Moving around "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

# The mark from a menu, after a plain start.
E2E_TERM=xterm e2e_to_top_menu
e2e_type "'a"
e2e_wait_row 0 " Page keys "
e2e_poll 10 eval '[ "$(e2e_row 1)" = "$top" ]' || e2e_fail "the mark should open at its line"
e2e_keys Escape
e2e_wait_row 6 " Tavrino Help "
e2e_keys Escape
e2e_expect_exit 0
e2e_tmux kill-server >/dev/null 2>&1

# --no-state: the page opens at its top, the mark is not there.
E2E_TERM=xterm e2e_to_top_menu -- --no-state
e2e_keys C-p
e2e_wait_text " Go to "
e2e_type "page keys"
e2e_keys Enter
e2e_wait_row 0 " Page keys "
e2e_check '[ "$(e2e_row 1)" != "$top" ]' "with --no-state the page should open at its top"
e2e_keys Escape Escape
e2e_wait_gone " Go to "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
