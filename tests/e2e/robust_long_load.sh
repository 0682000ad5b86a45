#!/usr/bin/env bash
# An ending signal or a break that arrives while a large help file is read in
# its full pass (no key is waited for) ends the run at once: the terminal is
# restored, the exit status is the usual one, and no index is left behind.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
help="$E2E_TMP/tavrino.hlp"
index="$E2E_TMP/tavrino.cks"

# About 40 MB in 60000 screens.
awk 'BEGIN {
    print "::INTRO"; print "A large file"; print "Enter reads the rest of it."
    print "::MENU"; print "Contents"; print "Leave"; print "Page 1"
    line = "A line of text, long enough to make a large file, short enough to show."
    for (s = 0; s < 60000; s++) {
        print "::SCREEN"; print "Page " s
        for (i = 0; i < 8; i++) print line
    }
}' >"$help"
size=$(stat -c %s "$help")

# The descriptor of the help file in the program, open from the intro on.
help_fd() {
    local fd
    for fd in /proc/"$1"/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$help" ] && { echo "${fd##*/}"; return 0; }
    done
    return 1
}

# Where its read stands; the builtin read keeps the poll quick.
read_position() {
    local line
    while read -r line; do
        case $line in pos:*) echo $((${line#pos:})); return 0 ;; esac
    done <"$1"
    echo 0
}

# One run with the signal sent in the middle of the pass. The program is
# stopped as soon as the pass reads on from the intro, so the signal arrives
# there however fast the machine reads; a poller left waiting by a busy
# machine may still find the pass over, and then the run is tried again.
attempt() {
    local how=$1 want=$2 pid fd info intro deadline
    rm -f "$index"
    e2e_run -- "$TAVRINO_BIN"
    e2e_wait_text "A large file"
    pid=$(cat "$E2E_TMP/pid")
    fd=$(help_fd "$pid") || e2e_fail "the help file is not open during the intro"
    info=/proc/$pid/fdinfo/$fd
    intro=$(read_position "$info")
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
    kill -s "$how" "$pid"
    kill -CONT "$pid"
    e2e_wait_exit 2
    [ "$E2E_RC" = "$want" ] || e2e_fail "$how during the load: exit code $E2E_RC, expected $want"
    e2e_expect_restored
    e2e_check '[ ! -e "$index" ]' "$how during the load: an index was written"
    ls "$E2E_TMP" | grep -q '\.tmp' && e2e_fail "$how: a temporary index stayed"
    e2e_tmux kill-server
}

for how in TERM HUP QUIT INT; do
    case $how in TERM) want=143 ;; HUP) want=129 ;; QUIT) want=131 ;; INT) want=1 ;; esac
    for try in $(seq 1 10); do
        attempt "$how" "$want" && break
        [ "$try" = 10 ] && e2e_fail "$how: the pass was over before the signal in every try"
        echo "try $try: the pass was over before the signal"
    done
    echo "ok: $how at byte $pos of $size ends with $want, terminal restored"
done
e2e_pass
