#!/usr/bin/env bash
# Every way of breaking off, in every state the viewer waits in, leaves the
# terminal as it was. Usage: robust_signals.sh INT|TERM|HUP|QUIT|CTRL-C
source "$(dirname "$0")/lib.sh"

how=${1:?which signal}
case $how in
    INT | CTRL-C) want=1 ;;
    TERM) want=143 ;;
    HUP) want=129 ;;
    QUIT) want=131 ;;
    *) echo "unknown: $how"; exit 2 ;;
esac

e2e_init
e2e_data
mkdir "$E2E_TMP/nohelp"
cp "$E2E_TMP/english.ost" "$E2E_TMP/config.dez" "$E2E_TMP/nohelp/"

# Brings the viewer into a state; the state's text is then on the screen.
reach() {
    case $1 in
        intro)
            e2e_run -- "$TAVRINO_BIN"
            e2e_wait_text "Welcome to Tavrino" ;;
        menu3)
            e2e_to_top_menu
            e2e_keys R
            e2e_wait_text "Command line"
            e2e_keys F
            e2e_wait_text "KORAM variable" ;;
        pager)
            e2e_run -- "$TAVRINO_BIN" "Search path"
            e2e_wait_text "Welcome to Tavrino"
            e2e_keys Enter
            e2e_wait_row 0 "Search path" ;;
        box)
            E2E_CWD="$E2E_TMP/nohelp" e2e_run -- "$TAVRINO_BIN"
            e2e_wait_row 19 "tavrino.hlp" ;;
    esac
}

for state in intro menu3 pager box; do
    reach "$state"
    if [ "$how" = CTRL-C ]; then e2e_keys C-c; else e2e_signal "$how"; fi
    e2e_wait_exit 10
    [ "$E2E_RC" = "$want" ] || e2e_fail "$how in state $state: exit code $E2E_RC, expected $want"
    e2e_expect_restored
    e2e_tmux kill-server
    echo "ok: $how in $state gives $want, terminal restored"
done
e2e_pass
