#!/usr/bin/env bash
# Esc is told from the start of a key sequence within a short delay: the top
# menu is gone well under half a second after an Esc, and the program ends.
# The time is taken to the menu's going, not to the exit, so that a slow
# teardown (a sanitizer's leak check) does not count.
source "$(dirname "$0")/shell_lib.sh"
shell_init help

now_ms() { echo $(($(date +%s%N) / 1000000)); }

for escdelay in "" 100; do
    if [ -n "$escdelay" ]; then
        E2E_TERM=xterm-256color shell_run ESCDELAY=$escdelay --
    else
        E2E_TERM=xterm-256color shell_run
    fi
    e2e_wait_text "Top menu"
    start=$(now_ms)
    e2e_keys Escape
    e2e_poll 5 e2e_lacks_text "Top menu" || e2e_fail "Esc did not close the menu"
    took=$(($(now_ms) - start))
    e2e_check '[ "$took" -lt 500 ]' "Esc took $took ms to take effect (ESCDELAY=${escdelay:-unset})"
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server
done
e2e_pass
