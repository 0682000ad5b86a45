#!/usr/bin/env bash
# Memory running out while the screen is up (a large help file under a limit
# on the address space): the terminal is restored, the whole out-of-memory
# report follows on the console, and the exit code is 1.
source "$(dirname "$0")/lib.sh"
# A sanitizer's allocator reserves far more address space than any such limit.
if grep -q '^TAVRINO_SANITIZE:BOOL=ON' "${TAVRINO_BUILD_DIR:-.}/CMakeCache.txt" 2>/dev/null; then
    echo "SKIP: an address-space limit cannot be set under a sanitizer"
    exit 77
fi
e2e_init
e2e_data
help="$E2E_TMP/tavrino.hlp"

# 1.5 million screens with names of some 40 characters need far more than
# 100 MB of records and names, packed as they are.
awk 'BEGIN {
    print "::INTRO"; print "A large file"; print "Enter reads the rest of it."
    print "::MENU"; print "Contents"; print "Leave"; print "Page 1 of a help file far too large"
    for (s = 0; s < 1500000; s++) { print "::SCREEN"; print "Page " s " of a help file far too large"; print "Text." }
}' >"$help"

e2e_run -- bash -c 'ulimit -v 100000 && exec "$0"' "$TAVRINO_BIN"
e2e_wait_text "A large file" 20
e2e_keys Enter
e2e_expect_exit 1 60
e2e_expect_restored
for line in "Out of Memory." "Memory available = " "Number of 4000 byte blocks left = "; do
    e2e_check 'e2e_has_text "$line"' "the report lacks: $line"
done
e2e_check 'e2e_lacks_text "terminate"' "the program ended through std::terminate"
e2e_check '[ ! -e "$E2E_TMP/tavrino.cks" ]' "no index is written for a load that failed"
e2e_pass
