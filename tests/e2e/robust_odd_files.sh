#!/usr/bin/env bash
# A help file, index, language file or config.dez that is not a regular file
# (a FIFO with no writer, a link to /dev/zero) never stalls the viewer: the
# help file is reported as one that cannot be opened, an index is unusable
# (a full pass, and the entry is left as it was), the others are as missing.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
help="$E2E_TMP/tavrino.hlp"
index="$E2E_TMP/tavrino.cks"
cp "$help" "$E2E_TMP/manual.hlp"

finish() {
    e2e_expect_exit "$1" 10
    e2e_expect_restored
    e2e_tmux kill-server
}

type_of() { stat -c %F "$1"; }

# The help file.
for how in fifo zero; do
    rm -f "$help"
    if [ $how = fifo ]; then mkfifo "$help"; else ln -s /dev/zero "$help"; fi
    e2e_run -- "$TAVRINO_BIN"
    e2e_wait_text "cannot be opened for reading" 10
    e2e_keys Enter
    finish 1
    echo "ok: help file as $how reported as one that cannot be opened"
done
rm -f "$help"
cp "$E2E_TMP/manual.hlp" "$help"

# The index, itself a FIFO or a link to one: each start makes a full pass.
mkfifo "$E2E_TMP/elsewhere"
for how in fifo link; do
    rm -f "$index"
    if [ $how = fifo ]; then mkfifo "$index"; else ln -s "$E2E_TMP/elsewhere" "$index"; fi
    before=$(type_of "$index")
    for start in 1 2; do
        e2e_to_top_menu
        e2e_keys Escape
        finish 0
        [ "$(type_of "$index")" = "$before" ] ||
            e2e_fail "index as $how: now a $(type_of "$index"), was a $before"
    done
    [ "$(type_of "$E2E_TMP/elsewhere")" = fifo ] || e2e_fail "the linked FIFO was replaced"
    ls "$E2E_TMP" | grep -q '\.tmp' && e2e_fail "a temporary index stayed: $(ls "$E2E_TMP")"
    echo "ok: index as $how left alone"
done
rm -f "$index"

# config.dez and the language file.
for name in config.dez english.ost; do
    mv "$E2E_TMP/$name" "$E2E_TMP/$name.real"
    mkfifo "$E2E_TMP/$name"
    e2e_run -- "$TAVRINO_BIN"
    if [ $name = config.dez ]; then
        e2e_wait_text "Welcome to Tavrino" 10
        e2e_keys Escape
        finish 0
    else
        # No language at all ends the program before the screen is taken.
        finish 1
    fi
    rm -f "$E2E_TMP/$name"
    mv "$E2E_TMP/$name.real" "$E2E_TMP/$name"
    echo "ok: $name as a FIFO"
done
e2e_pass
