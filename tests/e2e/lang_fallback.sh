#!/bin/bash
# config.dez selects a language file without the viewer's section: the loader
# says why, the selection falls back to english.ost, and the English text of
# the rejected option follows.
source "$(dirname "$0")/lang_lib.sh"
lang_init
cp "$TAVRINO_SOURCE_DIR/data/english.ost" "$LANG_DIR/"
{ head -n 5 "$TAVRINO_SOURCE_DIR/data/config.dez"; echo 'french.txt'; } >"$LANG_DIR/config.dez"
printf 'SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\r\n!\r\nGENERAL\r\nEND\r\n' >"$LANG_DIR/french.ost"

lang_run -Vx
e2e_expect_exit 1
lang_expect_pane \
    'Unexpected End-Of-File french.ost while searching for section TAVRINO' \
    'Error at line 4' \
    'Could not find a valid "french.ost" file.' \
    'Searching for "english.ost" default file . . .' \
    'Usage: tavrino [-V<mode>] [screen name]   (mode 0 to 32)'
e2e_expect_restored
e2e_pass
