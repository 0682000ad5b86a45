#!/usr/bin/env bash
# A help file changed on disk while the viewer shows it: the next page opened
# says so in a box and comes from the file as it is now, never the old places
# read over the new text; a file emptied ends the walk after saying why.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
help="$E2E_TMP/tavrino.hlp"

open_page_two_and_back() {
    e2e_run -- "$TAVRINO_BIN"
    e2e_wait_row 6 " Top "
    e2e_keys Down Down Enter
    e2e_wait_text "Text of page 2."
    e2e_keys Enter
    e2e_wait_gone "Text of page 2."
}

# Rewritten in place (the same file), a line added to each screen.
{
    printf '::MENU\nTop\nLeave\nPage 1\nPage 2\nPage 3\n'
    for n in 1 2 3; do printf '::SCREEN\nPage %s\nText of page %s.\n' "$n" "$n"; done
    printf '::END\n'
} >"$help"
open_page_two_and_back
{
    printf '::MENU\nTop\nLeave\nPage 1\nPage 2\nPage 3\n'
    for n in 1 2 3; do printf '::SCREEN\nPage %s\nAdded line %s.\nText of page %s.\n' "$n" "$n" "$n"; done
    printf '::END\n'
} >"$help.new"
cat "$help.new" >"$help"
e2e_keys Enter
e2e_wait_text "has changed since it was read"
e2e_keys Enter
e2e_wait_text "Added line 2."
e2e_check 'e2e_has_text "Text of page 2."' "the page should show its own text after the added line"
e2e_check 'e2e_lacks_text "page 1" && e2e_lacks_text "page 3"' "no other page's text may show"
e2e_keys Enter
e2e_wait_row 6 " Top "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_check '[ "$(head -n 1 "$E2E_TMP/tavrino.cks" | tr -d "\r")" = "$(stat -c %s "$help")" ]' \
    "the index should be written again for the new file"

# Emptied: the box, then why the file cannot be read, then the walk ends.
open_page_two_and_back
: >"$help"
e2e_keys Enter
e2e_wait_text "has changed since it was read"
e2e_keys Enter
e2e_wait_text "ends too early"
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
