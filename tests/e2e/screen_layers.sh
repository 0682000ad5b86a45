#!/usr/bin/env bash
# The window layers on a real terminal: the full-screen title window's frame
# and centred title, a cascaded menu taken down again leaving exactly the
# picture (characters and colours) that was beneath it, and the end of the run
# leaving the terminal as it was.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # ${#var} counts box-drawing characters as one each
e2e_init
e2e_data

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
initial=$(e2e_looks)
colour_row() { sed -n "$(($2 + 1))p" <<<"$1"; }
bar_on_fifth_item() {
    local now
    now=$(e2e_looks)
    [ "$(colour_row "$now" 11)" != "$(colour_row "$initial" 11)" ] || return 1
    local r
    [ "$(colour_row "$now" 7)" != "$(colour_row "$initial" 7)" ] || return 1
    for r in 8 9 10; do [ "$(colour_row "$now" $r)" = "$(colour_row "$initial" $r)" ] || return 1; done
}
e2e_keys Down Down Down Down
e2e_poll 10 bar_on_fifth_item || e2e_fail "the bar did not reach the fifth item"
picture=$(e2e_screen)
looks=$(e2e_looks)

e2e_keys Enter
e2e_wait_row 7 " Writing help files "
e2e_check '[ "$(e2e_screen)" != "$picture" ]' "the submenu should change the picture"
e2e_type "B"
shows_picture() { [ "$(e2e_screen)" = "$picture" ]; }
# Going back pops the menu up again, opening frames and all: what counts is the
# picture it settles on.
settled() { shows_picture && sleep 0.3 && shows_picture; }
e2e_poll 10 settled
e2e_check '[ "$(e2e_screen)" = "$picture" ]' "the picture under the submenu should come back as it was"
e2e_check '[ "$(e2e_looks)" = "$looks" ]' "the colours under the submenu should come back as they were"

e2e_type "L"
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
