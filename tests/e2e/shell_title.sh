#!/usr/bin/env bash
# The title window behind the top menu: a full-screen frame with " Tavrino "
# centred on row 0 and the notice centred on row 23, yellow on red; Esc at
# the top menu ends the run with code 0 and the terminal as it was.
source "$(dirname "$0")/shell_lib.sh"
shell_init help

horizontal() { local s=""; for ((i = 0; i < $1; i++)); do s+="═"; done; printf '%s' "$s"; }
top="╒$(horizontal 34) Tavrino $(horizontal 35)╕"
notice="│$(printf '%23s')Enter opens an item, Esc leaves$(printf '%24s')│"
inside="│$(printf '%78s')│"
bottom="╘$(horizontal 78)╛"

E2E_TERM=xterm-256color shell_run
e2e_wait_text "Top menu"
e2e_check '[ "$(e2e_row 0)" = "$top" ]' "row 0 should be the top frame with the title: $(e2e_row 0)"
e2e_check '[ "$(e2e_row 23)" = "$notice" ]' "row 23 should hold the centred notice: $(e2e_row 23)"
e2e_check '[ "$(e2e_row 24)" = "$bottom" ]' "row 24 should be the bottom frame"
e2e_check '[ "$(e2e_row 1)" = "$inside" ] && [ "$(e2e_row 22)" = "$inside" ]' "rows 1 and 22 should be empty inside the frame"
e2e_check '[ "$(shell_cell 6 10 12)" = "╒═ Top menu " ]' "the top menu should open at row 6, column 10: $(shell_cell 6 10 12)"

for text in " Tavrino " "Enter opens an item"; do
    colour=$(shell_colour_at 0 "$text")
    [ "$text" = " Tavrino " ] || colour=$(shell_colour_at 23 "$text")
    case $colour in
        "93 41 "* | "33 41 1") ;;
        *) e2e_fail "\"$text\" should be bright yellow on red, not fg/bg/bold $colour" ;;
    esac
done

e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
