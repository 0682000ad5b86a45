#!/usr/bin/env bash
# Menu and pager keys in a real terminal: wrap-around, a lower-case hot key,
# line and page moves with the page label, an Alt-letter that must not act as
# Home, Ctrl-J closing the page while the Down arrow scrolls.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
cp "$TAVRINO_SOURCE_DIR"/tests/fixtures/ui/keys/tavrino.hlp "$E2E_TMP/"

E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN"
e2e_wait_row 6 " Key checks "

# Up on the first item wraps to the last one, which opens the tabbed page.
e2e_keys Up Enter
e2e_wait_row 1 "a       b"
e2e_check 'e2e_row_has 2 "xy      z"' "a tab should reach the next 8-column stop"
e2e_check 'e2e_has_text "Footer of the key checks"' "the footer should be on the page"
e2e_keys Enter
e2e_wait_gone "a       b"
e2e_wait_row 6 " Key checks "

# A lower-case hot key opens the long page without Enter.
e2e_type "l"
e2e_wait_row 1 "Long line 00"
e2e_check 'e2e_row_has 0 " 1 "' "the page label should read 1"

e2e_keys Down
e2e_wait_row 1 "Long line 01"
# Alt-D types e-grave, whose code shares its low byte with Home: it must do
# nothing, so the next Down moves on from line 01.
e2e_keys M-d
e2e_keys Down
e2e_wait_row 1 "Long line 02"
e2e_check 'e2e_row_has 23 "Long line 24"' "the last pane row should follow the first"

e2e_keys End
e2e_wait_row 1 "Long line 37"
e2e_check 'e2e_row_has 23 "Long line 59"' "End should show the last line on the last row"
e2e_check 'e2e_row_has 0 " 2 "' "the page label should read 2 at the end"
e2e_keys PageUp
e2e_wait_row 1 "Long line 14"
e2e_check 'e2e_row_has 0 " 1 "' "the page label should read 1 again"
e2e_keys Home
e2e_wait_row 1 "Long line 00"

# Ctrl-J shares the Down arrow's code but closes the page.
e2e_keys C-j
e2e_wait_gone "Long line 00"
e2e_wait_row 6 " Key checks "

e2e_type "q"
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
