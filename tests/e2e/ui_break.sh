#!/usr/bin/env bash
# Ctrl-C while the pager waits ends the program with exit code 1 and leaves the
# terminal as it was.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
cp "$TAVRINO_SOURCE_DIR"/tests/fixtures/ui/keys/tavrino.hlp "$E2E_TMP/"

E2E_TERM=screen e2e_run -- "$TAVRINO_BIN"
e2e_wait_row 6 " Key checks "
e2e_type "L"
e2e_wait_row 1 "Long line 00"
e2e_keys PageDown
e2e_wait_row 1 "Long line 23"
e2e_keys C-c
e2e_expect_exit 1
e2e_expect_restored
e2e_pass
