#!/usr/bin/env bash
# SIGINT plays Ctrl-Break: at the menu and while a message box waits it ends
# the run with code 1. SIGTERM ends it the signal's own way (128 + 15 to the
# shell). Every time the terminal comes back as it was.
source "$(dirname "$0")/shell_lib.sh"
e2e_init
root=$E2E_TMP

for place in menu box; do
    for signal in INT TERM; do
        shell_init_here() {
            SHELL_DIR="$root/$place-$signal"
            mkdir -p "$SHELL_DIR"
            cp "$SHELL_FIXTURES/english.ost" "$SHELL_FIXTURES/config.dez" "$SHELL_DIR/"
            [ "$place" = box ] || cp "$SHELL_FIXTURES/mini.hlp" "$SHELL_DIR/tavrino.hlp"
        }
        shell_init_here
        E2E_TERM=xterm-256color shell_run
        if [ "$place" = menu ]; then e2e_wait_text "Top menu"; else e2e_wait_row 19 "E11 tavrino.hlp"; fi
        e2e_signal "$signal"
        want=1
        [ "$signal" = TERM ] && want=143
        e2e_expect_exit "$want"
        e2e_expect_restored
        e2e_tmux kill-server
    done
done
e2e_pass
