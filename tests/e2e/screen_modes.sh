#!/usr/bin/env bash
# Colours are applied only in mode 3: started with -V2 the same menu is drawn
# without any colour, while the default mode shows it on blue.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

# True when the pane's SGR codes set a background other than black or default.
has_background_colour() {
    e2e_colors | grep -oE $'\e\\[[0-9;]*m' | tr -d $'\e[m' |
        awk -F';' '{ for (i = 1; i <= NF; i++) if ($i >= 41 && $i <= 47 || $i == 48) found = 1 }
                   END { exit !found }'
}

show_menu() {
    E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN" "$@"
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_row 6 " Tavrino Help "
}

leave() {
    e2e_type "L"
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server
}

show_menu
e2e_check has_background_colour "mode 3 should draw the menu in colour"
leave

show_menu -V2
e2e_check '! has_background_colour' "mode 2 should draw no background colour"
e2e_check 'e2e_row_has 0 " Tavrino "' "the title window should still be framed and titled"
leave
e2e_pass
