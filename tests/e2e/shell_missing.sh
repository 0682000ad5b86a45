#!/usr/bin/env bash
# Without a help file the start-up shows ERRORS number 11 in the message box on
# rows 18 to 21 over the title window; a key closes it and the exit code is 1.
source "$(dirname "$0")/shell_lib.sh"
shell_init

E2E_TERM=xterm-256color shell_run
e2e_wait_row 19 "E11 tavrino.hlp not found"
e2e_check '[ "$(shell_cell 18 38 3)" = " ! " ]' "the box title should stand at column 38 of row 18: $(e2e_row 18)"
e2e_check 'e2e_row 18 | grep -q "^╒═*"' "row 18 should be the box's top frame"
e2e_check 'e2e_row 21 | grep -q "^╘═*╛$"' "row 21 should be the box's bottom frame"
e2e_check 'e2e_row 17 | grep -q "^│ *│$"' "the title window should show above the box"
e2e_check 'e2e_row 0 | grep -qF " Tavrino "' "the title window should be behind the box"

e2e_keys Enter
e2e_expect_exit 1
e2e_expect_restored
e2e_pass
