#!/usr/bin/env bash
# Cells reach the terminal as characters: the 256 code page 437 glyphs as the
# table gives them, text in several scripts with double-width characters and
# marks, and controls only as glyphs and substitutes; in the C locale the
# characters the terminal cannot show fall back to look-alikes and `?` per
# column.
source "$(dirname "$0")/lib.sh"
e2e_init
: "${TAVRINO_BUILD_DIR:?TAVRINO_BUILD_DIR must name the build directory}"
PROBE="$TAVRINO_BUILD_DIR/tests/terminal_probe"
[ -x "$PROBE" ] || e2e_fail "terminal_probe is not built"

want="$E2E_TMP/glyphs.txt"
e2e_run LC_ALL=C.UTF-8 -- "$PROBE" glyphs "$want"
e2e_wait_text "probe glyphs ready"
e2e_wait_row 8 "|"
for row in 0 1 2 3; do
    expected=$(sed -n "$((row + 1))p" "$want")
    # Code 0 and the blank show as blanks.
    [ "$(e2e_row $((row + 2)))" = "$expected" ] ||
        e2e_fail "glyph row $row: $(e2e_row $((row + 2))) instead of $expected"
done
scripts=$'Caf\xc3\xa9 \xce\x94\xd0\xbe\xd0\xbc \xe4\xb8\xad\xe6\x96\x87 e\xcc\x81|'
e2e_check '[ "$(e2e_row 7)" = "$scripts" ]' "the scripts row: $(e2e_row 7)"
e2e_check '[ "$(e2e_row 8)" = "←�• �|" ]' "controls row: $(e2e_row 8)"
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored

e2e_run LC_ALL=C -- "$PROBE" glyphs /dev/null
e2e_wait_text "probe glyphs ready"
e2e_wait_row 8 "|"
e2e_check '[ "$(e2e_row 7)" = "Cafe ??? ???? e|" ]' "the scripts row in the C locale: $(e2e_row 7)"
e2e_check '[ "$(e2e_row 8)" = "<?* ?|" ]' "controls row in the C locale: $(e2e_row 8)"
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
