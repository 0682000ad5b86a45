#!/usr/bin/env bash
# The load message of a long load reaches the terminal, though no key is
# waited for until the load is over: recorded from the pane as the program
# writes it, the box comes before the top menu; it stands on the screen while
# the full pass reads on; and the load's end takes it away again.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
help="$E2E_TMP/tavrino.hlp"
index="$E2E_TMP/tavrino.cks"
record="$E2E_TMP/record"
message="Reading the large file"

# About 40 MB in 60000 screens, with no index beside it.
awk -v message="$message . . ." 'BEGIN {
    print "::LOAD_MESSAGE"; print message
    print "::INTRO"; print "A large file"; print "Enter reads the rest of it."
    print "::MENU"; print "Contents"; print "Leave"; print "Page 1"
    line = "A line of text, long enough to make a large file, short enough to show."
    for (s = 0; s < 60000; s++) {
        print "::SCREEN"; print "Page " s
        for (i = 0; i < 8; i++) print line
    }
}' >"$help"
size=$(stat -c %s "$help")

help_fd() {
    local fd
    for fd in /proc/"$1"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$help" ] && { echo "${fd##*/}"; return 0; }
    done
    return 1
}

read_position() {
    local line
    while read -r line; do
        case $line in pos:*) echo $((${line#pos:})); return 0 ;; esac
    done <"$1"
    echo 0
}

# The byte offset of the first `text` in the record, or nothing.
offset_of() { LC_ALL=C grep -a -b -o -F -- "$1" "$record" | head -1 | cut -d: -f1; }

# One run, stopped in the middle of the pass; 2 when the pass was over first.
attempt() {
    local pid fd info intro deadline pos
    rm -f "$index"
    : >"$record"
    e2e_run -- "$TAVRINO_BIN"
    e2e_wait_text "A large file"
    pid=$(cat "$E2E_TMP/pid")
    fd=$(help_fd "$pid") || e2e_fail "the help file is not open during the intro"
    info=/proc/$pid/fdinfo/$fd
    intro=$(read_position "$info")
    sleep 0.3 # the intro has settled: all that follows is the load's
    e2e_tmux pipe-pane -o -t e2e "cat >>'$record'"
    e2e_keys Enter
    deadline=$((SECONDS + 30))
    while [ "$(read_position "$info")" -le "$intro" ]; do
        [ $SECONDS -ge $deadline ] && e2e_fail "the full pass did not start"
    done
    kill -STOP "$pid"
    pos=$(read_position "$info")
    if [ "$pos" -ge "$size" ]; then
        kill -CONT "$pid"
        e2e_signal KILL
        e2e_wait_exit 10
        e2e_tmux kill-server
        return 2
    fi
    # Stopped while reading: what it wrote before is all the terminal has.
    e2e_wait_text "$message" 5
    e2e_check 'e2e_lacks_text "Page 1"' "the menu showed before the load was over"
    e2e_check 'e2e_lacks_text "Enter reads the rest"' "the intro page stayed under the load message"
    kill -CONT "$pid"
    e2e_wait_row 8 "Page 1" 30
    e2e_wait_gone "$message"
    e2e_tmux pipe-pane -t e2e
    local box menu
    box=$(offset_of "$message")
    # The item's hot key P has an attribute of its own: the rest follows it.
    menu=$(offset_of "age 1")
    [ -n "$box" ] || e2e_fail "the load message is not in what the program wrote"
    [ -n "$menu" ] || e2e_fail "the menu is not in what the program wrote"
    [ "$box" -lt "$menu" ] || e2e_fail "the load message came after the menu ($box, $menu)"
    # The menu opens with its growing frames, each sent as it is drawn: a top
    # left corner for each, where the final picture alone has one.
    local corners
    corners=$(tail -c +"$((box + 1))" "$record" | LC_ALL=C grep -a -o '╒' | wc -l)
    [ "$corners" -ge 3 ] || e2e_fail "the menu's opening frames were not sent ($corners corners)"
    e2e_check '[ -s "$index" ]' "the full pass wrote no index"
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server
    echo "ok: stopped at byte $pos of $size; load message at $box, menu at $menu, $corners corners"
}

for try in $(seq 1 10); do
    attempt && break
    [ "$try" = 10 ] && e2e_fail "the pass was over before the stop in every try"
    echo "try $try: the pass was over before the stop"
done
e2e_pass
