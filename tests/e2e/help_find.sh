#!/usr/bin/env bash
# Finding in the bundled manual: / in a menu searches every page, a result
# opens and closes back to the list, Esc goes back to the menus as they were;
# --find starts with the list, and a lower-case NAME opens its page.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

E2E_TERM=xterm e2e_to_top_menu
e2e_keys Down Down Enter
e2e_wait_row 7 " Moving around "
menus=$(e2e_screen)
e2e_type "/"
e2e_wait_text " Find in every screen "
e2e_check 'e2e_row_has 7 " Moving around "' "the menus should stay in view"
e2e_type "KORAM"
e2e_wait_text "Find: KORAM"
e2e_keys Enter
e2e_wait_text ' Screens holding "KORAM": 3 '
e2e_wait_row 2 "KORAM variable"
e2e_wait_row 3 "Search path"
e2e_wait_row 4 "Installed files"
e2e_keys Down Enter
e2e_wait_row 0 " Search path "
e2e_keys Escape
e2e_wait_text ' Screens holding "KORAM": 3 '
e2e_keys Escape
e2e_wait_gone ' Screens holding "KORAM"'
e2e_poll 10 eval '[ "$(e2e_screen)" = "$menus" ]' || e2e_fail "the menus should be as they were"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

# A text no page holds: the box, then the find box again.
E2E_TERM=xterm e2e_to_top_menu
e2e_keys F7
e2e_wait_text " Find in every screen "
e2e_type "qqzzqq"
e2e_keys Enter
e2e_wait_text 'No screen holds "qqzzqq".'
e2e_keys Enter
e2e_wait_gone 'No screen holds'
e2e_check 'e2e_has_text "Find: qqzzqq"' "the find box should stay open"
e2e_keys Escape
e2e_wait_gone " Find in every screen "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

E2E_TERM=screen e2e_run -- "$TAVRINO_BIN" --find KORAM
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_text ' Screens holding "KORAM": 3 '
e2e_check 'e2e_lacks_text " Tavrino Help "' "no menu should open"
e2e_keys Enter
e2e_wait_row 0 " KORAM variable "
e2e_keys Escape
e2e_wait_text ' Screens holding "KORAM": 3 '
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server >/dev/null 2>&1

E2E_TERM=screen e2e_run -- "$TAVRINO_BIN" "menu keys"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 0 " Menu keys "
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
