#!/usr/bin/env bash
# A walk through the bundled manual: intro, a submenu, a long page scrolled and
# paged, back out level by level, and Leave.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

E2E_TERM=xterm-256color e2e_to_top_menu

e2e_keys Down Down Down Down Enter
e2e_wait_row 7 " Writing help files "
e2e_check 'e2e_row_has 6 " Tavrino Help "' "the top menu should stay on screen under the submenu"

e2e_type "A"
e2e_wait_row 0 " A sample file "
e2e_wait_row 1 "A short but complete help file."
e2e_check 'e2e_has_text "PgUp PgDn: move  /: find  ?: keys"' "the footer should be on the page"

e2e_keys Down
e2e_wait_row 1 "the file."
e2e_keys PageDown
e2e_wait_text "Save it as tavrino.hlp"
e2e_check 'e2e_row_has 0 " 2 "' "the page label should read 2"
e2e_keys Home
e2e_wait_row 1 "A short but complete help file."

e2e_keys Escape
e2e_wait_gone "A short but complete help file."
e2e_wait_row 7 " Writing help files "

e2e_type "B"
e2e_wait_gone "═ Writing help files ═"
e2e_wait_row 6 " Tavrino Help "

e2e_type "L"
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
