#!/usr/bin/env bash
# Modified keys reach the menu as one key each under several terminal types:
# Ctrl-Left, Alt-Up, Alt-Left and Shift-Tab never arrive as Esc (which would
# close the menu) followed by letters (which would be hot keys).
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
# A session of its own keeps the tmux server up between runs.
e2e_tmux new-session -d -s keep "sleep 3600"

cursor_row() { [ "$(e2e_tmux display -p -t e2e '#{cursor_y}')" = "$1" ]; }

# Key, then the row the cursor stands on afterwards (the top menu's items are
# rows 7 to 12; Home and End jump, Alt-Up moves as Up, the rest do nothing).
steps=(Down 8 Down 9 C-Left 9 Home 7 End 12 M-Up 11 C-Right 11 BTab 11 F2 11 M-Left 11
       C-Home 11 C-End 11 M-g 11 PageDown 11 Down 12)

for term in screen xterm-256color tmux-256color vt100; do
    e2e_tmux kill-session -t e2e 2>/dev/null
    E2E_TERM=$term e2e_run -- "$TAVRINO_BIN"
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_row 8 "Getting started"
    for ((i = 0; i < ${#steps[@]}; i += 2)); do
        key=${steps[i]}
        row=${steps[i + 1]}
        e2e_keys "$key"
        e2e_poll 5 cursor_row "$row" || e2e_fail "TERM=$term: after $key the cursor should be on row $row"
        e2e_check 'e2e_row_has 6 "Tavrino Help"' "TERM=$term: $key closed the menu"
    done
    e2e_check 'e2e_lacks_text "Tavrino shows a help file"' "TERM=$term: a key opened a page"
    e2e_keys Escape
    e2e_expect_exit 0
done
e2e_pass
