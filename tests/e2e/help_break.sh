#!/usr/bin/env bash
# Ctrl-C at a menu of the bundled manual breaks the run off: exit code 1, the
# terminal restored and no menu left on it.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

E2E_TERM=xterm-256color e2e_to_top_menu
e2e_keys Down Down Enter
e2e_wait_row 7 " Moving around "

e2e_keys C-c
e2e_expect_exit 1
e2e_expect_restored
e2e_check 'e2e_lacks_text "Moving around"' "the menus should be gone after the break"
e2e_pass
