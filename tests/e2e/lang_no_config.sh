#!/bin/bash
# Without config.dez the program says so and loads english.ost: the rejected
# option is then reported with the English text, and nothing else is shown.
source "$(dirname "$0")/lang_lib.sh"
lang_init
cp "$TAVRINO_SOURCE_DIR/data/english.ost" "$LANG_DIR/"

lang_run -Vx
e2e_expect_exit 1
lang_expect_pane \
    'Could not find "config.dez".  Default language is English.' \
    'Usage: tavrino [-V<mode>] [screen name]   (mode 0 to 32)'
e2e_expect_restored
e2e_pass
