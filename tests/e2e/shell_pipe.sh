#!/usr/bin/env bash
# Standard output into a pipe and a help file on standard input. A page asked
# for by name into a pipe is printed as --dump prints it and the terminal is
# never touched: the pane holds the page's text and nothing else, no escape
# sequence reaches it and no alternate screen is entered. A help file read
# with "-f -" opens full screen, keys coming from the terminal, its pages can
# be opened again and again, and no index is kept for it anywhere.
source "$(dirname "$0")/shell_lib.sh"
shell_init
e2e_data "$SHELL_DIR"
RECORD="$E2E_TMP/pane.bytes"

# The pane's output is recorded from the start, before the program writes.
record_pane() {
    : >"$RECORD"
    e2e_tmux pipe-pane -o -t e2e "cat >>'$RECORD'"
}

# tavrino NAME | cat; the run waits a moment so that the recording is in
# place before the program writes.
E2E_CWD="$SHELL_DIR" e2e_run KORAM= -- bash -c 'set -o pipefail; sleep 0.5; "$0" Limits | cat' "$TAVRINO_BIN"
record_pane
e2e_wait_text "The limits of a help file:"
e2e_expect_exit 0
expected=$(cd "$SHELL_DIR" && KORAM= "$TAVRINO_BIN" --dump Limits)
e2e_check '[ "$(e2e_screen | sed -e :a -e "/^\n*\$/{\$d;N;ba" -e "}" | tail -n 5)" = "$(tail -n 5 <<<"$expected")" ]' \
    "the pane should end with the page's last lines"
e2e_check '[ "$(e2e_tmux display -p -t e2e "#{alternate_on}")" = 0 ]' "the alternate screen was left on"
e2e_check '! grep -q $'"'"'\033'"'"' "$RECORD"' "an escape sequence reached the terminal: $(od -c "$RECORD" | head -5)"
e2e_check 'grep -qF "The limits of a help file:" "$RECORD"' "the recording lacks the page"
e2e_expect_restored
e2e_tmux kill-server

# Without a NAME the viewer works on the terminal as ever, output piped or not.
E2E_CWD="$SHELL_DIR" e2e_run KORAM= -- bash -c '"$0" -f tavrino.hlp | cat' "$TAVRINO_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_check '[ "$(e2e_tmux display -p -t e2e "#{alternate_on}")" = 1 ]' "the viewer should take the alternate screen"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server

# -f - with the help file on standard input: the menu, a page twice, then out.
cp "$SHELL_FIXTURES/mini.hlp" "$E2E_TMP/piped.hlp"
rm -rf "$E2E_TMP/xdg-cache"
E2E_CWD="$SHELL_DIR" e2e_run KORAM= -- bash -c '"$0" -f - <"$1"' "$TAVRINO_BIN" "$E2E_TMP/piped.hlp"
e2e_wait_text "Top menu"
# The bar stays on Alpha after its page closes.
for keys in "Down Enter" "Enter"; do
    e2e_keys $keys
    e2e_wait_text "The alpha page."
    e2e_keys Escape
    e2e_wait_gone "The alpha page."
    e2e_wait_text "Top menu"
done
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server

# The same from a pipe, not a file.
E2E_CWD="$SHELL_DIR" e2e_run KORAM= -- bash -c 'cat "$1" | "$0" -f - Alpha' "$TAVRINO_BIN" "$E2E_TMP/piped.hlp"
e2e_wait_text "The alpha page."
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored

# No index was kept: not beside the copy, not in the cache, not in the folder.
e2e_check '[ -z "$(find "$E2E_TMP/xdg-cache" -name "*.cks" 2>/dev/null)" ]' \
    "an index was written to the cache: $(find "$E2E_TMP/xdg-cache" 2>/dev/null)"
e2e_check '[ -z "$(find "$SHELL_DIR" "$E2E_TMP" -maxdepth 1 -name "*.cks")" ]' "an index was written"
e2e_pass
