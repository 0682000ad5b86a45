#!/usr/bin/env bash
# Search in a page of the bundled manual: / and a word, the count on the
# bottom border beside the footer and the position, n to the next match, Esc
# back to the page as it was; the key help and back; q closes the page.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

E2E_TERM=xterm-256color e2e_to_top_menu

e2e_type "M"
e2e_wait_row 7 " Moving around "
e2e_type "P"
e2e_wait_row 0 " Page keys "
e2e_wait_row 24 "PgUp PgDn: move  /: find  ?: keys"
# The footer leaves room for the position on a page longer than the screen.
e2e_check 'e2e_row_has 24 " lines 1-23 of "' "the position should show beside the footer"

e2e_type "/"
e2e_wait_row 24 "Find:"
e2e_type "close"
e2e_wait_row 24 "Find: close"
e2e_wait_row 24 " 1/"
e2e_keys Enter
e2e_wait_row 24 "PgUp PgDn: move  /: find  ?: keys"
e2e_check 'e2e_row_has 24 " 1/"' "the count should stay after Enter"
e2e_check 'e2e_row_has 24 " lines 1-23 of "' "the position should show beside the count"
e2e_type "n"
e2e_wait_row 24 " 2/"

e2e_type "/"
e2e_wait_row 24 "Find:"
e2e_type "zqzq"
e2e_wait_row 24 "not found"
e2e_keys Escape
e2e_wait_row 24 "PgUp PgDn: move  /: find  ?: keys"
e2e_check 'e2e_lacks_text "Find:"' "Esc should close the prompt"
e2e_wait_row 1 "A page of text fills the screen"

e2e_type "?"
e2e_wait_text "Keys on a page"
e2e_keys Escape
e2e_wait_gone "Keys on a page"
e2e_wait_row 0 " Page keys "

e2e_type "q"
e2e_wait_gone "A page of text fills the screen"
e2e_wait_row 7 " Moving around "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
