#!/usr/bin/env bash
# A terminal shrunk below 80x25 shows the request to enlarge it; keys typed
# meanwhile act as usual; enlarged again, the very same picture returns.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

same_screen() { [ "$(e2e_screen)" = "$1" ]; }

shrink_and_back() {
    local before=$1
    e2e_resize 80 24
    e2e_wait_text "80x25"
    e2e_wait_text "80x24"
    e2e_resize 80 25
    e2e_poll 10 same_screen "$before" || e2e_fail "the picture did not come back after the resize"
}

e2e_to_top_menu
e2e_keys R
e2e_wait_text "Command line"
menu=$(e2e_screen)
shrink_and_back "$menu"
echo "ok: the menu picture returns"

# A key typed while the request shows acts on the menu: F opens Finding files.
e2e_resize 60 20
e2e_wait_text "80x25"
e2e_keys F
sleep 0.3
e2e_resize 80 25
e2e_wait_text "KORAM variable"
echo "ok: a key typed while too small opened the submenu"

e2e_keys S
e2e_wait_row 0 "Search path"
page=$(e2e_screen)
shrink_and_back "$page"
echo "ok: the page picture returns"

e2e_resize 70 25
e2e_wait_text "80x25"
e2e_keys Escape
sleep 0.3
e2e_resize 80 25
e2e_wait_text "KORAM variable"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
