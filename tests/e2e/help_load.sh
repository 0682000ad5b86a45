#!/usr/bin/env bash
# Loading a help file in a real terminal: a file that begins with a screen is
# refused with its box and exit code 1; a file with a line too wide and a menu
# among its screens loads after its warnings, and the next start, which adopts
# the index, shows neither warning.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
help="$E2E_TMP/tavrino.hlp"

printf '::SCREEN\r\nAlone\r\nA screen before any menu.\r\n' >"$help"
E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "begins with a screen"
e2e_keys Enter
e2e_expect_exit 1
e2e_expect_restored
e2e_check '[ ! -e "$E2E_TMP/tavrino.cks" ]' "a refused file gets no index"
e2e_tmux kill-server >/dev/null 2>&1

wide=$(printf '%079d' 0)
{
    printf '::MENU\r\nTop\r\nLeave\r\nFirst\r\n'
    printf '::SCREEN\r\nFirst\r\n%s\r\nshort\r\n' "$wide"
    printf '::MENU\r\nLost\r\nitem\r\n'
    printf '::SCREEN\r\nSecond\r\nmore\r\n'
} >"$help"

start() {
    E2E_TERM=screen e2e_run -- "$TAVRINO_BIN"
}

start
e2e_wait_text "Line 7 of"
e2e_check 'e2e_has_text "wider than the 78 columns"' "the warning should name the allowed width"
e2e_keys Enter
e2e_wait_text 'Menu "Lost" stands among the screens'
e2e_keys Enter
e2e_wait_row 6 " Top "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_check '[ -s "$E2E_TMP/tavrino.cks" ]' "the first start should write the index"
e2e_tmux kill-server >/dev/null 2>&1

start
e2e_wait_text 'Screen "Second" is named by no menu item.'
e2e_keys Enter
e2e_wait_row 6 " Top "
e2e_check 'e2e_lacks_text "wider than"' "a start with the index reads no screen text"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
