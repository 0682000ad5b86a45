#!/usr/bin/env bash
# The window layers on a real terminal: the full-screen title window's frame
# and centred title, a cascaded menu taken down again leaving exactly the
# picture (characters and colours) that was beneath it, and the end of the run
# leaving the terminal as it was.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # ${#var} counts box-drawing characters as one each
e2e_init
e2e_data

# The look of every cell, one pane row per line: background and reverse for a
# blank (whose foreground cannot be seen and which the terminal may have
# erased rather than written), foreground, background and bold, blink, reverse
# for any other character. capture-pane -e carries attributes over from row to
# row, so the state does too.
cell_looks() {
    e2e_colors | LC_ALL=C awk '
        function reset() { fg = "39"; bg = "49"; bd = 0; bl = 0; rv = 0 }
        function apply(codes,   p, m, k, v) {
            m = split(codes, p, ";")
            if (m == 0) reset()
            for (k = 1; k <= m; k++) {
                v = p[k] + 0
                if (p[k] == "" || v == 0) reset()
                else if (v == 1) bd = 1
                else if (v == 22) bd = 0
                else if (v == 5) bl = 1
                else if (v == 25) bl = 0
                else if (v == 7) rv = 1
                else if (v == 27) rv = 0
                else if (v == 38 || v == 48) { c = v "." p[k + 1] "." p[k + 2]; k += 2
                                               if (v == 38) fg = c; else bg = c }
                else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || v == 39) fg = v
                else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107) || v == 49) bg = v
            }
        }
        BEGIN { reset() }
        {
            out = ""; n = length($0); i = 1
            while (i <= n) {
                ch = substr($0, i, 1)
                if (ch == "\033" && substr($0, i + 1, 1) == "[") {
                    j = i + 2
                    while (j <= n && substr($0, j, 1) != "m") j++
                    apply(substr($0, i + 2, j - i - 2)); i = j + 1; continue
                }
                i++
                if (ch >= "\200" && ch <= "\277") continue # inside a UTF-8 character
                if (ch == " ") out = out bg "/" rv " "
                else out = out fg "/" bg "/" bd bl rv " "
            }
            print out
        }'
}

E2E_TERM=xterm-256color e2e_run -- "$TAVRINO_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "

top=$(e2e_row 0)
e2e_check '[[ "$top" =~ ^╒═+\ Tavrino\ ═+╕$ ]]' "row 0 should be the title window's top frame: $top"
before_title=${top%% Tavrino *}
e2e_check '[ ${#before_title} -eq 35 ]' "the title should start at column 35, not ${#before_title}"
e2e_check '[ ${#top} -eq 80 ]' "the top frame should span 80 columns, not ${#top}"
bottom=$(e2e_row 24)
e2e_check '[[ "$bottom" =~ ^╘═{78}╛$ ]]' "row 24 should be the bottom frame: $bottom"
e2e_check '[[ "$(e2e_row 12)" =~ ^│.*│$ ]]' "the frame's sides should be on columns 0 and 79"

# Move the bar to the fifth item first, so the picture beneath the submenu
# already has the bar where it will be when the submenu goes.
initial=$(e2e_colors)
colour_row() { sed -n "$(($2 + 1))p" <<<"$1"; }
bar_on_fifth_item() {
    local now
    now=$(e2e_colors)
    [ "$(colour_row "$now" 11)" != "$(colour_row "$initial" 11)" ] || return 1
    local r
    [ "$(colour_row "$now" 7)" != "$(colour_row "$initial" 7)" ] || return 1
    for r in 8 9 10; do [ "$(colour_row "$now" $r)" = "$(colour_row "$initial" $r)" ] || return 1; done
}
e2e_keys Down Down Down Down
e2e_poll 10 bar_on_fifth_item || e2e_fail "the bar did not reach the fifth item"
picture=$(e2e_screen)
looks=$(cell_looks)

e2e_keys Enter
e2e_wait_row 7 " Writing help files "
e2e_check '[ "$(e2e_screen)" != "$picture" ]' "the submenu should change the picture"
e2e_type "B"
shows_picture() { [ "$(e2e_screen)" = "$picture" ]; }
e2e_poll 10 shows_picture
e2e_check '[ "$(e2e_screen)" = "$picture" ]' "the picture under the submenu should come back as it was"
e2e_check '[ "$(cell_looks)" = "$looks" ]' "the colours under the submenu should come back as they were"

e2e_type "L"
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
