#!/usr/bin/env bash
# A help screen in UTF-8 shows cell for cell in a real terminal: accents,
# Greek, Cyrillic, CJK and box drawing; and a screen holding a title, a
# clipboard, a C1 CSI and a colour sequence leaves the pane's title, its
# clipboard and its colours as they were.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
# The terminal would take a clipboard sequence into a paste buffer.
printf 'set -s set-clipboard on\nset -g allow-rename on\n' >>"$E2E_TMP/tmux.conf"
help="$E2E_TMP/tavrino.hlp"
{
    printf '::MENU\r\nTop\r\nLeave\r\nWords\r\nControls\r\n'
    printf '::SCREEN\r\nWords\r\n'
    printf 'Caf\xc3\xa9 na\xc3\xafve \xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1 \xd0\xa0\xd1\x83\xd1\x81\xd1\x8c\r\n'
    printf '\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97 \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88|\r\n'
    printf '\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x80\xe2\x94\x90 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\r\n'
    printf '::SCREEN\r\nControls\r\n'
    printf 'A\x1b]0;pwned\x07B\r\n'
    printf 'C\x1b]52;c;cHduZWQ=\x07D\r\n'
    printf 'E\xc2\x9b31mF\r\n'
    printf 'G\x1b[31;42mH\r\n'
} >"$help"

E2E_TERM=xterm-256color e2e_run LC_ALL=C.UTF-8 -- "$TAVRINO_BIN"
title_before=$(e2e_tmux display -p -t e2e '#{pane_title}')
e2e_wait_row 6 " Top "
e2e_keys Down Enter
e2e_wait_text "Café naïve Ελλάδα Русь"
e2e_check 'e2e_has_text "中文字 テスト|"' "CJK text should take two columns a character"
e2e_check 'e2e_has_text "┌──┐ ╔═╗"' "box drawing should show as itself"
# Cell for cell: the CJK line is as wide as the Latin one of as many columns.
row=$(e2e_screen | grep -n "中文字" | head -1 | cut -d: -f1)
line=$(e2e_row $((row - 1)))
bar=${line#*テスト}
[ "${bar:0:1}" = "|" ] || e2e_fail "the line after the CJK text: $line"
e2e_keys Escape
e2e_wait_gone "Café"
e2e_keys Down Enter
e2e_wait_text "G←[31;42mH"
e2e_check 'e2e_has_text "A←]0;pwned•B"' "the title sequence should show as glyphs"
e2e_check 'e2e_has_text "C←]52;c;cHduZWQ=•D"' "the clipboard sequence should show as glyphs"
e2e_check 'e2e_has_text "E�31mF"' "the C1 CSI should show as a substitute"
# No colour change between G and H: nothing but glyphs stands between them.
colours=$(e2e_colors | grep -F "[31;42mH" | head -1)
[ -n "$colours" ] || e2e_fail "the colour sequence's row is not in the coloured capture"
between=${colours#*G}
between=${between%%H*}
case $between in *$'\e'*) e2e_fail "a colour change inside the text: $(printf %q "$between")" ;; esac
e2e_check '[ "$(e2e_tmux display -p -t e2e "#{pane_title}")" = "$title_before" ]' \
    "the pane title changed to $(e2e_tmux display -p -t e2e '#{pane_title}')"
e2e_check '[ -z "$(e2e_tmux list-buffers)" ]' "a clipboard buffer appeared: $(e2e_tmux list-buffers)"
e2e_keys Escape
e2e_wait_row 6 " Top "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
