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
e2e_check 'e2e_row 19 | grep -q "^│ Internal Menu Error"' "the text should start at column 2"
# capture-pane -e carries colours over from row to row: follow the SGR codes
# up to the box's first text row to find the background it stands on.
background_at_row() {
    e2e_colors | sed -n "1,$(($1 + 1))p" | grep -oE $'\e\\[[0-9;]*m' | tr -d $'\e[m' |
        awk -F';' '{ for (i = 1; i <= NF; i++) if ($i == "" || $i == 0 || $i == 49) bg = "default";
                     else if ($i >= 40 && $i <= 47) bg = $i } END { print bg }'
}
e2e_check '[ "$(background_at_row 19)" = 41 ]' "the box should be on red, not $(background_at_row 19)"
e2e_check 'e2e_colors | sed -n 19p | grep -qF $'"'"'\e[5m ! '"'"'' "the title should blink"

e2e_keys Enter
e2e_wait_gone "Internal Menu Error"
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
