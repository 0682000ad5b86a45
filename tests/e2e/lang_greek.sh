#!/bin/bash
# The shipped Greek translation, a UTF-8 language file, selected through
# config.dez: the usage text after a rejected -V option is the Greek one, written
# as UTF-8 in a UTF-8 locale and as '?' per character in the C locale, and a
# box shown in Greek once the screen is up.
source "$(dirname "$0")/lang_lib.sh"
lang_init
cp "$TAVRINO_SOURCE_DIR/data/english.ost" "$TAVRINO_SOURCE_DIR/data/greek.ost" "$LANG_DIR/"
{ head -n 5 "$TAVRINO_SOURCE_DIR/data/config.dez"; echo 'greek'; } >"$LANG_DIR/config.dez"

E2E_CWD="$LANG_DIR" E2E_TERM=xterm-256color e2e_run KORAM= LC_ALL=C.UTF-8 -- "$TAVRINO_BIN" -Vx
e2e_expect_exit 1
lang_expect_pane 'Χρήση: tavrino [-V<λειτουργία>] [όνομα οθόνης]   (λειτουργία 0 έως 32)'
e2e_expect_restored

E2E_CWD="$LANG_DIR" E2E_TERM=xterm-256color e2e_run KORAM= LC_ALL=C -- "$TAVRINO_BIN" -Vx
e2e_expect_exit 1
lang_expect_pane '?????: tavrino [-V<??????????>] [????? ??????]   (?????????? 0 ??? 32)'
e2e_expect_restored
# Any other bad option gets the translation's own answer naming it and --help.
E2E_CWD="$LANG_DIR" E2E_TERM=xterm-256color e2e_run KORAM= LC_ALL=C.UTF-8 -- "$TAVRINO_BIN" --bogus
e2e_expect_exit 1
lang_expect_pane "tavrino: άγνωστη επιλογή '--bogus'" \
    "Δοκιμάστε 'tavrino --help' για περισσότερες πληροφορίες."
e2e_expect_restored
# With the screen up the same texts come in boxes, Greek letters in their cells:
# no help file beside the language files gives ERRORS 11 in Greek.
E2E_CWD="$LANG_DIR" E2E_TERM=xterm-256color e2e_run KORAM= LC_ALL=C.UTF-8 -- "$TAVRINO_BIN"
e2e_wait_text 'Το αρχείο βοήθειας "tavrino.hlp" δεν βρέθηκε στον τρέχοντα κατάλογο'
e2e_keys Enter
e2e_expect_exit 1
e2e_expect_restored
e2e_pass
