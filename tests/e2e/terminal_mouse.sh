#!/usr/bin/env bash
# The mouse as a terminal reports it: reporting is on while the screen is up
# (also again after a stop), off after every way out and never on with
# --no-mouse; reports typed into the pane, whole or split across reads, in the
# picture or in the margin around it, never arrive as keys.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
# A session of its own keeps the tmux server up between runs.
e2e_tmux new-session -d -s keep "sleep 3600"

# What the pane's program asked for: any mouse mode, and the SGR encoding.
mouse_is() { [ "$(e2e_tmux display -p -t e2e '#{mouse_any_flag} #{mouse_sgr_flag}')" = "$1" ]; }
expect_mouse() {
    e2e_poll 10 mouse_is "$1" ||
        e2e_fail "$2: mouse mode $(e2e_tmux display -p -t e2e '#{mouse_any_flag} #{mouse_sgr_flag}'), expected $1"
}
cursor_row() { [ "$(e2e_tmux display -p -t e2e '#{cursor_y}')" = "$1" ]; }
expect_cursor_row() { e2e_poll 10 cursor_row "$1" || e2e_fail "$2: the cursor should be on row $1"; }

# Bytes as the terminal sends them, unchanged by tmux's key names.
send_bytes() { e2e_keys -H $(printf '%s' "$1" | od -An -tx1); }

start_at_top_menu() {
    e2e_tmux kill-session -t e2e 2>/dev/null
    e2e_run -- "$TAVRINO_BIN" "$@"
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_text " Tavrino Help "
}

# Every way out switches reporting off.
for row in "Escape 0" "C-c 1" "TERM 143" "HUP 129" "INT 1"; do
    set -- $row
    start_at_top_menu
    expect_mouse "1 1" "at the top menu"
    case $1 in
        Escape | C-c) e2e_keys "$1" ;;
        *) e2e_signal "$1" ;;
    esac
    e2e_wait_exit
    [ "$E2E_RC" = "$2" ] || e2e_fail "$1: exit status $E2E_RC, expected $2"
    expect_mouse "0 0" "after $1"
    e2e_expect_restored
done

# Reports are consumed whole. The top menu's items are rows 7 to 12 and the bar
# starts on "Leave"; "Moving around" has the hot key M, the last byte of a
# press. Every report below leaves the bar where it was once the next key is
# read: the wheel turns both ways from the middle of the menu, and the clicks
# fall on the frame or outside the picture.
check_reports_are_not_keys() {
    local label=$1 top=$2 left=$3
    e2e_keys Down Down
    expect_cursor_row $((top + 9)) "$label: before the reports"
    local before
    before="$(e2e_screen)
$(e2e_looks)"
    local x=$((left + 5)) y=$((top + 2)) # terminal cells counted from 1
    send_bytes $'\e[<64;'"$x;$y"'M'
    send_bytes $'\e[<65;'"$x;$y"'M'
    send_bytes $'\e[<0;1;1M'
    send_bytes $'\e[<0;1;1m'
    send_bytes $'\e[<2;40;3M\e[<2;40;3m'
    send_bytes $'\e[<35;41;4M'
    # Split across reads, the rest arriving within the escape timeout or
    # after it: clicks on the top frame row either way.
    send_bytes $'\e[<0;1'
    send_bytes '0;1M'
    send_bytes $'\e[<0;1'
    sleep 0.3
    send_bytes '2;1M'
    send_bytes $'\e[<0;'
    sleep 0.3
    send_bytes '3;1M'
    # The older encoding: button, column and row as bytes offset by 32.
    send_bytes $'\e[M'"\`%%"
    send_bytes $'\e[Ma%%'
    e2e_keys Down
    expect_cursor_row $((top + 10)) "$label: Down after the reports"
    e2e_keys Up
    expect_cursor_row $((top + 9)) "$label: Up after the reports"
    local after
    after="$(e2e_screen)
$(e2e_looks)"
    [ "$before" = "$after" ] || e2e_fail "$label: the reports changed the screen
$(diff <(echo "$before") <(echo "$after"))"
    e2e_check 'e2e_lacks_text "Tavrino shows a help file"' "$label: a report opened a page"
}

start_at_top_menu
bar_col=$(e2e_tmux display -p -t e2e '#{cursor_x}')
check_reports_are_not_keys "80x25" 0 0
e2e_keys Escape
e2e_expect_exit 0
expect_mouse "0 0" "after the reports"
e2e_expect_restored

# A larger terminal shows the picture centred; clicks in the margin around it
# lie outside the logical screen.
E2E_COLS=100 E2E_ROWS=31 start_at_top_menu
top=$(($(e2e_tmux display -p -t e2e '#{cursor_y}') - 7))
left=$(($(e2e_tmux display -p -t e2e '#{cursor_x}') - bar_col))
e2e_check '[ "$top" -ge 0 ] && [ "$left" -ge 0 ]' "100x31: the picture at row $top, column $left"
send_bytes $'\e[<0;1;1M\e[<0;1;1m\e[<0;100;31M\e[<0;100;31m\e[<0;2;30M'
check_reports_are_not_keys "100x31" "$top" "$left"
e2e_keys Escape
e2e_expect_exit 0
expect_mouse "0 0" "after the centred picture"
e2e_expect_restored

# --no-mouse never asks for reports; keys work as ever.
start_at_top_menu --no-mouse
e2e_keys Down
expect_cursor_row 8 "--no-mouse"
mouse_is "0 0" || e2e_fail "--no-mouse: the mouse was asked for"
e2e_keys Escape
e2e_expect_exit 0
mouse_is "0 0" || e2e_fail "--no-mouse: mouse mode after the end"
e2e_expect_restored

# Stopped under a job-control shell the terminal gets the mouse back; after fg
# the reports are asked for again.
e2e_tmux kill-session -t e2e 2>/dev/null
e2e_tmux new-session -d -s e2e -x 80 -y 25 "cd '$E2E_TMP' && PS1='ready> ' bash --norc --noprofile -i"
e2e_wait_text "ready>"
rm -f "$E2E_TMP/pid"
e2e_type "TERM=xterm-256color sh -c 'echo \$\$ >pid; exec \"\$0\"' '$TAVRINO_BIN'"
e2e_keys Enter
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 8 "Getting started"
expect_mouse "1 1" "before the stop"
e2e_signal TSTP
e2e_wait_text "Stopped"
expect_mouse "0 0" "while stopped"
e2e_type "fg"
e2e_keys Enter
e2e_wait_row 8 "Getting started"
expect_mouse "1 1" "after fg"
e2e_keys Escape
e2e_wait_text "ready>"
expect_mouse "0 0" "after the end under the shell"
e2e_pass
