#!/usr/bin/env bash
# Every signal whose default action ends the process, sent while the viewer
# waits in its menus, gives the terminal back as it was and then ends the
# program by that very signal, so the parent's status names it. A limit on the
# file size met while the index is written (SIGXFSZ) ends it the same way and
# leaves neither a torn index nor a temporary file.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

# The core-dumping ones write no core into the test's folder.
run_viewer() { e2e_run -- bash -c 'ulimit -c 0; exec "$0"' "$TAVRINO_BIN"; }

signals="USR1 USR2 ALRM PIPE VTALRM PROF SYS TRAP XCPU XFSZ IO TERM HUP QUIT"
for name in PWR STKFLT; do kill -l "$name" >/dev/null 2>&1 && signals="$signals $name"; done
signals="$signals RTMIN RTMIN+1 RTMAX-1 RTMAX"
for name in $signals; do
    number=$(kill -l "$name")
    run_viewer
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_row 6 " Tavrino Help "
    e2e_signal "$name"
    e2e_wait_exit 10
    [ "$E2E_RC" = $((128 + number)) ] ||
        e2e_fail "SIG$name in the menus: exit status $E2E_RC, expected $((128 + number))"
    e2e_expect_restored
    echo "ok: SIG$name ends with $E2E_RC, terminal restored"
done

# The index of this file is some 200 KB, far past a limit of 50 blocks of 1 KB.
big="$E2E_TMP/big"
mkdir "$big"
e2e_data "$big"
help="$big/tavrino.hlp"
awk 'BEGIN {
    print "::MENU"; print "Contents"; print "Leave"; print "Screen 0"
    for (s = 0; s < 8000; s++) { print "::SCREEN"; print "Screen " s " of many"; print "Text." }
}' >"$help"
E2E_CWD="$big" e2e_run -- bash -c 'ulimit -c 0; ulimit -f 50; exec "$0"' "$TAVRINO_BIN"
e2e_wait_exit 30
[ "$E2E_RC" = $((128 + $(kill -l XFSZ))) ] || e2e_fail "file size limit: exit status $E2E_RC"
e2e_expect_restored
left=$(cd "$big" && ls -a | grep -F 'tavrino.cks')
[ -z "$left" ] || e2e_fail "left behind after SIGXFSZ: $left"
echo "ok: SIGXFSZ while the index is written ends with $E2E_RC, nothing left"

# A console output whose reader has gone: SIGPIPE ends the program quietly,
# with its status. The pause lets the reader end before anything is written.
into_closed_pipe() {
    (
        cd "$E2E_TMP" || exit 1
        { sleep 0.3; "$TAVRINO_BIN" "$@" 2>"$E2E_TMP/pipe.err"; echo $? >"$E2E_TMP/pipe.rc"; } | head -c 0
    )
    local rc
    rc=$(cat "$E2E_TMP/pipe.rc")
    [ "$rc" = $((128 + $(kill -l PIPE))) ] || e2e_fail "tavrino $* into a closed pipe: exit status $rc"
    [ ! -s "$E2E_TMP/pipe.err" ] || e2e_fail "tavrino $* into a closed pipe said: $(cat "$E2E_TMP/pipe.err")"
}
into_closed_pipe --list
into_closed_pipe --help
into_closed_pipe --dump "Search path"
echo "ok: console output into a closed pipe ends quietly by SIGPIPE"
e2e_pass
