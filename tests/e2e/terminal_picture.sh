#!/usr/bin/env bash
# Updates are worked out against what the terminal shows, scrolls included: after
# scrolling both ways and opening and closing menus the picture, colours and all,
# is the one a repaint from a cleared screen gives, under every terminal type.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
cp "$TAVRINO_SOURCE_DIR"/tests/fixtures/ui/keys/tavrino.hlp "$E2E_TMP/"

write_calls() { sed -n 's/^syscw: //p' "/proc/$(cat "$E2E_TMP/pid")/io"; }
# Waits until the program has written and then settled.
settle() {
    local before=$1
    e2e_poll 10 eval '[ "$(write_calls)" -gt "$before" ]' || e2e_fail "$2"
    sleep 0.5
}
# Each key waits for its effect, so none is read together with the next.
step() { e2e_keys "$1"; e2e_wait_row "$2" "$3"; }

for term in xterm-256color xterm screen tmux-256color vt100 linux; do
    rm -f "$E2E_TMP/tavrino.cks"
    E2E_TERM=$term e2e_run -- "$TAVRINO_BIN"
    e2e_wait_row 6 " Key checks "
    e2e_type "L"
    e2e_wait_row 1 "Long line 00"
    step Down 1 "Long line 01"
    step Down 1 "Long line 02"
    step Down 1 "Long line 03"
    step Up 1 "Long line 02"
    step PageDown 1 "Long line 2"
    step Up 1 "Long line 2"
    step PageUp 1 "Long line 0"
    step End 23 "Long line 59"
    step Up 23 "Long line 58"
    step Home 1 "Long line 00"
    e2e_keys Escape
    e2e_wait_row 6 " Key checks "
    e2e_type "L"
    e2e_wait_row 1 "Long line 00"
    step Down 1 "Long line 01"
    sleep 0.5
    e2e_colors >"$E2E_TMP/updated"
    e2e_screen >"$E2E_TMP/text"
    # A continued program repaints from a cleared screen.
    before=$(write_calls)
    e2e_signal CONT
    settle "$before" "$term: no repaint after SIGCONT"
    e2e_colors >"$E2E_TMP/repainted"
    cmp -s "$E2E_TMP/updated" "$E2E_TMP/repainted" ||
        e2e_fail "$term: the updated picture differs from a repaint:
$(diff "$E2E_TMP/updated" "$E2E_TMP/repainted" | head -20)"
    for i in $(seq 1 23); do
        want=$(printf 'Long line %02d' "$i")
        sed -n "$((i + 1))p" "$E2E_TMP/text" | grep -qF "$want" ||
            e2e_fail "$term: row $i should show $want: $(sed -n "$((i + 1))p" "$E2E_TMP/text")"
    done
    # Every text row has the look of the first: the frame, the text colour, the
    # blank tail in the page's background.
    sed -n '2,24p' "$E2E_TMP/updated" | sed 's/Long line [0-9][0-9]/Long line NN/' | sort -u >"$E2E_TMP/looks"
    [ "$(wc -l <"$E2E_TMP/looks")" = 1 ] ||
        e2e_fail "$term: the text rows differ in look: $(cat -v "$E2E_TMP/looks" | head -5)"
    if [ "$term" != vt100 ]; then
        head -1 "$E2E_TMP/updated" | grep -q $'^\e\\[[0-9;m\e[]*[39]3m\e\\[44m' ||
            e2e_fail "$term: the title row should be yellow on blue: $(head -1 "$E2E_TMP/updated" | cat -v | cut -c1-40)"
        sed $'s/\e\\[44m//g' "$E2E_TMP/looks" | grep -q '37mLong line NN' ||
            e2e_fail "$term: the text should be grey: $(cat -v "$E2E_TMP/looks")"
    fi
    e2e_keys Escape
    e2e_wait_row 6 " Key checks "
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
done
e2e_pass

