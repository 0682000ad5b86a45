#!/bin/bash
# The shipped config.dez selects english.ost, which is broken: there is no
# second attempt, the program ends with code 1 before it takes the screen,
# and the help file beside it is never opened.
source "$(dirname "$0")/lang_lib.sh"
lang_init
cp "$TAVRINO_SOURCE_DIR/data/config.dez" "$TAVRINO_SOURCE_DIR/data/tavrino.hlp" "$LANG_DIR/"
sed '1s/033-188/033-189/' "$TAVRINO_SOURCE_DIR/data/english.ost" >"$LANG_DIR/english.ost"

lang_run
e2e_expect_exit 1
lang_expect_pane \
    'Invalid Header line for "english.ost" file.' \
    'First line of file should read "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188".' \
    '' \
    'Could not find a valid "english.ost" file.' \
    'No valid "english.ost" language avaliable.'
e2e_check '[ ! -e "$LANG_DIR/tavrino.cks" ]' "the help file was loaded (an index was written)"
e2e_expect_restored
e2e_pass
