#!/usr/bin/env bash
# Links in the bundled manual, in a real terminal: a long page scrolled, its
# link selected with Tab (the cursor on it) and followed with Enter, the top
# frame saying where Back leads, Backspace back to the same top line, Esc
# back to the menu, Esc out; --dump and --find read the page as it shows.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

cursor() { e2e_tmux display -p -t e2e '#{cursor_x},#{cursor_y}'; }

dump=$(cd "$E2E_TMP" && "$TAVRINO_BIN" --dump "Menu keys") || e2e_fail "--dump failed"
case "$dump" in *"(see Finding things)"*) ;; *) e2e_fail "--dump should print the link's text" ;; esac
case "$dump" in *"{"*) e2e_fail "--dump should print no markup" ;; esac

E2E_TERM=xterm-256color e2e_to_top_menu
e2e_type "R"
e2e_wait_row 7 " Running Tavrino "
e2e_type "A"
e2e_wait_row 0 " All options "
e2e_poll 10 eval '[ "$(cursor)" = "1,1" ]' || e2e_fail "the cursor should sit on the top line, not $(cursor)"
e2e_keys PageDown
e2e_wait_gone " lines 1-23 of "
top=$(e2e_row 1)
e2e_keys Tab
e2e_poll 10 eval '[ "$(cursor)" != "1,1" ]' || e2e_fail "the cursor should move to the link"
at=$(cursor)
e2e_keys Enter
e2e_wait_row 0 "Alt-← All options"
e2e_check '[ "$(e2e_row 1)" != "$top" ]' "another page should be open"
e2e_keys BSpace
e2e_wait_row 0 " All options "
e2e_check 'e2e_lacks_text "Alt-←"' "the first page has nowhere to go back to"
e2e_check '[ "$(e2e_row 1)" = "$top" ]' "back should show the same top line: $(e2e_row 1)"
e2e_poll 10 eval '[ "$(cursor)" = "$at" ]' || e2e_fail "the same link should be selected: $(cursor), not $at"
e2e_keys M-Right
e2e_wait_row 0 "Alt-← All options"
e2e_keys Escape
e2e_wait_row 7 " Running Tavrino "
e2e_check 'e2e_lacks_text "Alt-←"' "Esc should close every page of the chain"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

found=$(cd "$E2E_TMP" && "$TAVRINO_BIN" --list) || e2e_fail "--list failed"
case "$found" in *"Hyperlinks"*) ;; *) e2e_fail "--list should list the page on links" ;; esac
e2e_pass
