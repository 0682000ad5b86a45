#!/usr/bin/env bash
# Without colour (NO_COLOR, or a terminal that has none) the title window keeps
# its frame, title and notice and uses no colour at all; an explicit -V3 brings
# colour back under NO_COLOR.
source "$(dirname "$0")/shell_lib.sh"
shell_init help

run_and_look() {
    e2e_wait_text "Top menu"
    e2e_check 'e2e_row 0 | grep -qF "═ Tavrino ═"' "the title should be on row 0"
    e2e_check 'e2e_row 23 | grep -qF "Enter opens an item, Esc leaves"' "the notice should be on row 23"
    e2e_check 'e2e_row 24 | grep -q "^╘═*╛$"' "the bottom frame should close row 24"
}

finish() {
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server
}

for case in "xterm-256color NO_COLOR=1" "vt100 NO_COLOR="; do
    set -- $case
    E2E_TERM=$1 shell_run "$2" --
    run_and_look
    codes=$(shell_colour_codes | tr '\n' ' ')
    e2e_check '[ -z "$codes" ]' "TERM=$1 $2 should show no colour, found SGR $codes"
    finish
done

E2E_TERM=xterm-256color shell_run NO_COLOR=1 -- -V3
run_and_look
e2e_check 'shell_colour_codes | grep -qx 41' "-V3 should give the red title window under NO_COLOR"
finish
e2e_pass
