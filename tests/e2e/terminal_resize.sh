#!/usr/bin/env bash
# A terminal smaller than the screen shows a request naming both sizes and how
# to go on, wrapped to a narrow terminal; keys keep working; resizing brings
# the picture back, centred in a larger one.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

E2E_ROWS=24 e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "Tavrino needs 80x25; this terminal is 80x24."
e2e_check 'e2e_row_has 12 "Enlarge the terminal, or press Esc to leave."' "the request should say how to go on"
e2e_check '! e2e_has_text "Welcome to Tavrino"' "the clipped picture should not show"
# Enter leaves the intro page while the request is up.
e2e_keys Enter
sleep 0.3
e2e_resize 80 25
e2e_wait_row 8 "Getting started"
e2e_wait_gone "Tavrino needs"

e2e_resize 100 30
# 30 rows and 100 columns: the 25 x 80 picture starts at row 2, column 10.
e2e_wait_row 2 "          ╒═════"
e2e_check 'e2e_row_has 10 "          │         │ Getting started"' "the menu should move with the picture"
[ "$(e2e_tmux display -p -t e2e '#{cursor_x},#{cursor_y}')" = "21,9" ] ||
    e2e_fail "the cursor should stay on the selected item"

e2e_resize 60 20
e2e_wait_text "Tavrino needs 80x25; this terminal is 60x20"
# Too narrow for either line: each breaks between its phrases, centred.
e2e_resize 40 20
e2e_wait_text "this terminal is 40x20."
for row in "8:          Tavrino needs 80x25;" "9:        this terminal is 40x20." \
           "10:         Enlarge the terminal," "11:         or press Esc to leave."; do
    e2e_check 'e2e_row_has ${row%%:*} "${row#*:}"' "at 40x20, row ${row%%:*} should hold: ${row#*:}"
done
e2e_resize 24 20
e2e_wait_text "this terminal is 24x20."
e2e_check 'e2e_has_text "Enlarge the terminal,"' "at 24 columns the request should still say how to go on"
e2e_resize 80 25
e2e_wait_row 8 "Getting started"
# Back to the starting size (stty compares it); Esc still leaves the top menu.
e2e_resize 80 24
e2e_wait_text "Tavrino needs 80x25; this terminal is 80x24"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
