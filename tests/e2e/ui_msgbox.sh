#!/usr/bin/env bash
# A menu too wide for the screen is refused with the message box: framed on
# rows 18 to 21, the blinking title, white on red; a key closes it and the
# program ends normally with the terminal restored.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
cp "$TAVRINO_SOURCE_DIR"/tests/fixtures/ui/wide/tavrino.hlp "$E2E_TMP/"

E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN"
e2e_wait_row 19 "Internal Menu Error: (Menu_width + start_pos) > screen_width."
e2e_check 'e2e_row_has 18 "═ ! ═"' "the box title should sit on its top frame row"
e2e_check 'e2e_row_has 21 "╘═══"' "the bottom frame should be on row 21"
e2e_check '[ "$(e2e_row 19 | cut -c1-4)" = "│ In" ]' "the text should start at column 2"
colours=$(e2e_colors | sed -n 20p)
e2e_check 'printf "%s" "$colours" | grep -qE "\[([0-9;]*;)?41(;[0-9;]*)?m"' "the box should be on red"
title=$(e2e_colors | sed -n 19p)
e2e_check 'printf "%s" "$title" | grep -qE "\[([0-9;]*;)?5(;[0-9;]*)?m"' "the title should blink"

e2e_keys Enter
e2e_wait_gone "Internal Menu Error"
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
