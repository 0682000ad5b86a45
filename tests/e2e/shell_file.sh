#!/usr/bin/env bash
# The help file named with -f: a missing one gives ERRORS number 11 in the
# message box, a directory ERRORS number 1, and a file of another name outside
# the search list is viewed, its index written beside it under its own name
# with .cks, and nothing beside the program's usual help file.
source "$(dirname "$0")/shell_lib.sh"
shell_init

# The box on rows 18 to 21 over the title window, as at a start without a file.
expect_box() { # expect_box TEXT
    e2e_wait_row 19 "$1"
    e2e_check '[ "$(shell_cell 18 38 3)" = " ! " ]' "the box title should stand at column 38 of row 18: $(e2e_row 18)"
    e2e_check 'e2e_row 18 | grep -q "^╒═*"' "row 18 should be the box's top frame"
    e2e_check 'e2e_row 21 | grep -q "^╘═*╛$"' "row 21 should be the box's bottom frame"
    e2e_check 'e2e_row 0 | grep -qF " Tavrino "' "the title window should be behind the box"
    e2e_keys Enter
    e2e_expect_exit 1
    e2e_expect_restored
}

E2E_TERM=xterm-256color shell_run -- -f ./missing.hlp
expect_box "E11 ./missing.hlp not found"

mkdir -p "$SHELL_DIR/adir"
E2E_TERM=xterm-256color shell_run -- --file ./adir
expect_box "E1 cannot open ./adir"

# A draft in a folder of its own, named as no search would find it.
mkdir -p "$E2E_TMP/drafts"
cp "$SHELL_FIXTURES/mini.hlp" "$E2E_TMP/drafts/guide.txt"
E2E_TERM=xterm-256color shell_run -- -f "$E2E_TMP/drafts/guide.txt"
e2e_wait_text "Top menu"
e2e_keys Down Enter
e2e_wait_text "The alpha page."
e2e_check 'e2e_screen | grep -qF "mini footer"' "the draft's footer should show under its page"
e2e_keys Escape
e2e_wait_gone "The alpha page."
e2e_wait_text "Top menu"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_check '[ -s "$E2E_TMP/drafts/guide.cks" ]' "the index should be written beside the draft as guide.cks"
e2e_check '[ "$(ls "$E2E_TMP/drafts")" = "$(printf "guide.cks\nguide.txt")" ]' \
    "nothing else should be written beside the draft: $(ls "$E2E_TMP/drafts")"
e2e_check '! ls "$SHELL_DIR" | grep -q "\.cks$"' "no index should be written in the run folder: $(ls "$SHELL_DIR")"
e2e_pass
