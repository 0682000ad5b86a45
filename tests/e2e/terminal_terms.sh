#!/usr/bin/env bash
# The real program under each terminal type and both kinds of locale: the
# picture comes up, keys decode, the terminal cursor stands on the selected
# item, colour shows only where the terminal has it, and the terminal is
# restored at the end.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
# A session of its own keeps the tmux server up between runs: killing the last
# session would end the server while the next run tries to start in it.
e2e_tmux new-session -d -s keep "sleep 3600"

# Row 7 is the top menu's first item, row 8 its second; column 11 its text.
cursor_at() { [ "$(e2e_tmux display -p -t e2e '#{cursor_x},#{cursor_y}')" = "$1" ]; }

for term in xterm-256color xterm screen tmux-256color vt100 linux; do
    for lang in C.UTF-8 C; do
        what="TERM=$term LANG=$lang"
        e2e_tmux kill-session -t e2e 2>/dev/null
        E2E_TERM=$term e2e_run LANG=$lang LC_ALL=$lang -- "$TAVRINO_BIN"
        e2e_wait_text "Welcome to Tavrino"
        e2e_keys Enter
        e2e_wait_row 8 "Getting started"
        e2e_poll 5 cursor_at "11,7" || e2e_fail "$what: the cursor should stand on the first item"
        e2e_keys Down
        e2e_poll 5 cursor_at "11,8" || e2e_fail "$what: Down should move the cursor to the second item"
        colours=$(e2e_colors | sed -n 9p)
        case $term in
        vt100)
            echo "$colours" | grep -q $'\e\\[[34][0-7]m' && e2e_fail "$what: colour on a colourless terminal"
            echo "$colours" | grep -q $'\e\\[7m' || e2e_fail "$what: the selected item should be in reverse video"
            ;;
        *)
            echo "$colours" | grep -q $'\e\\[30m\e\\[47m' ||
                e2e_fail "$what: the selected item should be black on grey: $colours"
            ;;
        esac
        if [ "$lang" = C.UTF-8 ]; then
            e2e_check 'e2e_row_has 6 "╒═══ Tavrino Help ═══╕"' "$what: frame glyphs"
        else
            # The alternate character set's letters, as tmux keeps them.
            e2e_check 'e2e_row_has 6 "lqqq Tavrino Help qqqk"' "$what: line drawing through the alternate set"
        fi
        e2e_keys Escape
        e2e_expect_exit 0
        e2e_expect_restored
    done
done
e2e_pass
