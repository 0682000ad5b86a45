#!/usr/bin/env bash
# `tavrino NAME` shows that page of the bundled manual and ends when it closes;
# a name that is no page is reported and still ends normally.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

E2E_TERM=screen e2e_run -- "$TAVRINO_BIN" "Menu keys"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 0 " Menu keys "
e2e_wait_row 1 "In a menu, a bar marks the current item."
e2e_check 'e2e_lacks_text " Tavrino Help "' "no menu should open for a named page"
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

# A menu's title is not a page.
E2E_TERM=screen e2e_run -- "$TAVRINO_BIN" -V3 "Running Tavrino"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_text 'no menu or screen named "Running Tavrino"'
e2e_check 'e2e_lacks_text " Running Tavrino "' "the menu should not be shown as a page"
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
