#!/usr/bin/env bash
# The first start writes the screen index beside the help file; the second
# adopts it without writing; a help file that grew gets a new index.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
index="$E2E_TMP/tavrino.cks"
help="$E2E_TMP/tavrino.hlp"

start_and_leave() {
    E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN"
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_row 6 " Tavrino Help "
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server >/dev/null 2>&1
}

e2e_check '[ ! -e "$index" ]' "no index should exist before the first start"
start_and_leave
e2e_check '[ -s "$index" ]' "the first start should write tavrino.cks"
e2e_check '[ "$(head -n 1 "$index" | tr -d "\r")" = "$(stat -c %s "$help")" ]' \
    "the index should begin with the help file's size"
e2e_check 'grep -qx "Tavrino Help.\?" "$index"' "the index should list the top menu"
first=$(stat -c '%i %.9Y' "$index")

sleep 0.05
start_and_leave
e2e_check '[ "$(stat -c "%i %.9Y" "$index")" = "$first" ]' "the second start should adopt the index, not rewrite it"

printf 'A note after the end of the pages.\n' >>"$help"
start_and_leave
e2e_check '[ "$(stat -c "%i %.9Y" "$index")" != "$first" ]' "a grown help file should get a new index"
e2e_check '[ "$(head -n 1 "$index" | tr -d "\r")" = "$(stat -c %s "$help")" ]' \
    "the new index should record the new size"
e2e_pass
