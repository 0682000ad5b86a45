#!/usr/bin/env bash
# A kill -9 at any moment of the first start, while the screen index is being
# built and written, leaves either no index or a whole one: never half a file,
# and no temporary file either.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
help="$E2E_TMP/tavrino.hlp"
index="$E2E_TMP/tavrino.cks"

# A help file large enough that building its index takes a noticeable time.
awk 'BEGIN {
    print "::MENU"; print "Contents"; print "Leave"
    for (m = 0; m < 38; m++) print "Part " m
    for (m = 0; m < 38; m++) {
        print "::MENU"; print "Part " m; print "Back"
        for (i = 0; i < 38; i++) print "Page " m "-" i
    }
    for (s = 0; s < 150000; s++) {
        print "::SCREEN"; print "Page " int(s / 38) % 38 "-" s % 38
        print "Text of page " s "."; print "A second line."
    }
}' >"$help"

# The reference: the index a start that is left to finish writes.
e2e_run -- "$TAVRINO_BIN"
e2e_wait_text " Contents " 60
e2e_keys Escape
e2e_expect_exit 0 30
e2e_tmux kill-server
e2e_check '[ -s "$index" ]' "a finished start should write the index"
cp "$index" "$E2E_TMP/reference.cks"
full=$(stat -c %s "$index")

for delay in 0.05 0.1 0.15 0.2 0.3 0.4 0.5 0.7 0.9 1.2; do
    rm -f "$index"
    e2e_run -- "$TAVRINO_BIN"
    sleep "$delay"
    e2e_signal KILL
    e2e_wait_exit 10
    e2e_tmux kill-server
    # The index is written with no name until it is whole.
    left=$(ls -a "$E2E_TMP" | grep -F 'tavrino.cks.tmp')
    [ -z "$left" ] || e2e_fail "after kill -9 at ${delay}s a temporary file stays: $left"
    if [ -e "$index" ]; then
        cmp -s "$index" "$E2E_TMP/reference.cks" ||
            e2e_fail "after kill -9 at ${delay}s the index is broken ($(stat -c %s "$index") of $full bytes)"
        echo "kill at ${delay}s: whole index"
    else
        echo "kill at ${delay}s: no index yet"
    fi
done
e2e_pass
