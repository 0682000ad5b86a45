#!/usr/bin/env bash
# Memory that runs out at every limit on the address space that lets the
# program start: while it starts, and while a large help file loads. Each time
# the run ends with exit code 1 and the three lines of the out-of-memory
# report, with the terminal as it was before; never by a signal.
source "$(dirname "$0")/lib.sh"
# A sanitizer's allocator reserves far more address space than any such limit.
if grep -q '^TAVRINO_SANITIZE:BOOL=ON' "${TAVRINO_BUILD_DIR:-.}/CMakeCache.txt" 2>/dev/null; then
    echo "SKIP: an address-space limit cannot be set under a sanitizer"
    exit 77
fi
e2e_init
e2e_data

run_limited() {
    e2e_run -- bash -c 'ulimit -c 0 && ulimit -v "$1" && exec "$0"' "$TAVRINO_BIN" "$1"
}
started() { e2e_has_text "$1" || [ -s "$E2E_TMP/rc" ]; }

expect_report() {
    e2e_expect_exit 1 60
    e2e_expect_restored
    local line
    for line in "Out of Memory." "Memory available = " "Number of 4000 byte blocks left = "; do
        e2e_check 'e2e_has_text "$line"' "limit $1 KB: the report lacks: $line"
    done
    e2e_check '[ "$(e2e_screen | grep -c "Out of Memory")" = 1 ]' "limit $1 KB: the report twice"
}

# Where the limits lie depends on the build and the libraries, so they are
# found here: from one too small for the system to load the program at all,
# upward until the intro comes up.
reported=0
shown=""
for limit in $(seq 4000 100 12000) $(seq 12500 500 40000); do
    run_limited "$limit"
    e2e_poll 20 started "Welcome to Tavrino" || e2e_fail "limit $limit KB: neither an end nor the intro"
    if e2e_has_text "Welcome to Tavrino"; then
        shown=$limit
        e2e_keys Escape
        e2e_expect_exit 0 20
        break
    fi
    e2e_wait_exit 1
    # 127: the system's loader could not map the program or its libraries.
    [ "$E2E_RC" = 127 ] && continue
    expect_report "$limit"
    reported=$((reported + 1))
    echo "ok: limit $limit KB at start-up: the report, exit code 1, terminal restored"
done
[ -n "$shown" ] || e2e_fail "the intro never came up below 40000 KB"
[ "$reported" -ge 3 ] || e2e_fail "only $reported limits ran out of memory at start-up"
echo "the intro comes up at $shown KB, after $reported limits that ran out while starting"

# A help file whose records need far more than these limits give: the start
# gets as far as its intro, the load then runs out.
big="$E2E_TMP/big"
mkdir "$big"
e2e_data "$big"
awk 'BEGIN {
    print "::INTRO"; print "A large file"; print "Enter reads the rest of it."
    print "::MENU"; print "Contents"; print "Leave"; print "Page 1 of a help file too large"
    for (s = 0; s < 1000000; s++) { print "::SCREEN"; print "Page " s " of a help file too large"; print "Text." }
}' >"$big/tavrino.hlp"
for limit in $((shown + 2000)) $((shown + 6000)) $((shown + 12000)); do
    E2E_CWD="$big" run_limited "$limit"
    e2e_poll 20 started "A large file" || e2e_fail "limit $limit KB: the large file's intro never came"
    e2e_check 'e2e_has_text "A large file"' "limit $limit KB: ended before the intro"
    e2e_keys Enter
    expect_report "$limit"
    e2e_check '[ -z "$(ls -a "$big" | grep -F tavrino.cks)" ]' "limit $limit KB: an index was left"
    echo "ok: limit $limit KB while loading: the report, exit code 1, terminal restored"
done
e2e_pass
