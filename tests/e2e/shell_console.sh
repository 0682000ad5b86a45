#!/usr/bin/env bash
# Console outputs under hostile text: a help file, a language text and a
# config.dez line that hold terminal controls (OSC title, OSC 52, CSI, SGR, C1
# in UTF-8, a raw 0x9B, a right-to-left override). Each output's bytes are
# compared exactly, and in a real terminal the title stays as it was and the
# pane is not cleared.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init

RUN="$E2E_TMP/run"
mkdir -p "$RUN"
# Every hostile text at once, and as the console writes it.
EVIL=$'\e]0;PWNED\a\e]52;c;SElKQUNLRUQ=\a\e[2J\e[31mR\xC2\x9B\xC2\x9D\x9B\xE2\x80\xAE'
SHOWN='^[]0;PWNED^G^[]52;c;SElKQUNLRUQ=^G^[[2J^[[31mR\u009B\u009D\x9b\u202E'

# The same without the raw byte: valid UTF-8, so a page that holds it is UTF-8.
EVIL8=$'\e]0;PWNED\a\e]52;c;SElKQUNLRUQ=\a\e[2J\e[31mR\xC2\x9B\xC2\x9D\xE2\x80\xAE'
SHOWN8='^[]0;PWNED^G^[]52;c;SElKQUNLRUQ=^G^[[2J^[[31mR\u009B\u009D\u202E'

# Screen A is UTF-8; screen B holds a raw 0x9B and is code page 437, where
# that byte is the character ¢ and C2 is ┬.
printf '::MENU\nTop\nLeave\nX%s\n::SCREEN\nA%s\nx%s\n::SCREEN\nB\e[2J\x9B\xC2\nb\x9B\e]0;PWNED\a\n::END\n' \
    "$EVIL" "$EVIL8" "$EVIL8" >"$RUN/evil.hlp"
cp "$TAVRINO_SOURCE_DIR/data/english.ost" "$RUN/evil.ost"
sed -i "s/^\"Display mode %d cannot/\"$EVIL8 mode %d cannot/" "$RUN/evil.ost"
{ head -n 5 "$TAVRINO_SOURCE_DIR/data/config.dez"; printf 'evil\n'; } >"$RUN/config.dez"

# out FILE ARGS...: the program's standard output and standard error in
# FILE.out and FILE.err, its exit code in RC.
out() {
    local name=$1; shift
    (cd "$RUN" && KORAM= "$TAVRINO_BIN" "$@" >"$E2E_TMP/$name.out" 2>"$E2E_TMP/$name.err" </dev/null)
    RC=$?
}
same() { # same FILE EXPECTED WHAT
    local expected
    expected=$(printf '%s' "$2"; echo x)
    local got
    got=$(cat "$1"; echo x)
    [ "$got" = "$expected" ] || e2e_fail "$3: wrote [${got%x}], not [${expected%x}]"
}

out check --check evil.hlp
[ "$RC" = 1 ] || e2e_fail "--check: exit $RC"
same "$E2E_TMP/check.out" "evil.hlp:4: warning: \"X$SHOWN\" holds a tab or a control character
evil.hlp:4: error: item \"X$SHOWN\" names neither a menu nor a screen
evil.hlp:6: warning: screen \"A$SHOWN8\" is named by no menu item
evil.hlp:9: warning: screen \"B^[[2J\\x9b\\xc2\" is named by no menu item
" "--check"

out list -f evil.hlp --list
same "$E2E_TMP/list.out" "A$SHOWN8
B^[[2J¢┬
" "--list"

out dump -f evil.hlp --dump "A$EVIL8"
[ "$RC" = 0 ] || e2e_fail "--dump: exit $RC"
same "$E2E_TMP/dump.out" "x$SHOWN8
" "--dump"
out dump437 -f evil.hlp --dump $'B\e[2J\x9B\xC2'
same "$E2E_TMP/dump437.out" "b¢^[]0;PWNED^G
" "--dump of a code page 437 page"

out nodump -f evil.hlp --dump "B$EVIL"
[ "$RC" = 1 ] || e2e_fail "--dump of no screen: exit $RC"
same "$E2E_TMP/nodump.err" "tavrino: the help file \"./evil.hlp\" has no screen named \"B$SHOWN\"
" "--dump of no screen"

# The language file named by config.dez, and its text for a mode out of range.
out mode -V99
[ "$RC" = 1 ] || e2e_fail "-V99: exit $RC"
grep -qF -- "$SHOWN8 mode 99 cannot be used" "$E2E_TMP/mode.out" ||
    e2e_fail "-V99: the language text is not escaped: $(cat -v "$E2E_TMP/mode.out")"

# A config.dez line that names no file, with an escape in it.
{ head -n 5 "$TAVRINO_SOURCE_DIR/data/config.dez"; printf 'x%s\n' "$EVIL"; } >"$RUN/config.dez"
cp "$TAVRINO_SOURCE_DIR/data/english.ost" "$RUN/"
out config -V99
grep -qF -- "Could not find \"x^[]0;PWNED^G" "$E2E_TMP/config.out" ||
    e2e_fail "config.dez: the name is not escaped: $(cat -v "$E2E_TMP/config.out")"

# Not one output holds an escape byte, a C1 control or an override.
for f in "$E2E_TMP"/*.out "$E2E_TMP"/*.err; do
    if LC_ALL=C grep -q $'[\x01-\x08\x0B-\x1F\x7F]\|\xC2[\x80-\x9F]\|\xE2\x80\xAE' "$f"; then
        e2e_fail "$(basename "$f") holds a control: $(cat -v "$f")"
    fi
done

# In a real terminal: the title is the one set before the run, and the
# check's lines are on the pane, so no clear came through.
printf '::MENU\nTop\nLeave\nX%s\n::SCREEN\nA\nx\n::END\n' "$EVIL" >"$RUN/pane.hlp"
E2E_CWD="$RUN" e2e_run KORAM= -- "$TAVRINO_BIN" --check pane.hlp
e2e_expect_exit 1
e2e_wait_text "pane.hlp:4: warning:"
e2e_wait_text "tavrino --check: 1 file(s)"
title=$(e2e_tmux display -p -t e2e '#{pane_title}')
case "$title" in *PWNED*) e2e_fail "the pane's title was set: $title" ;; esac
e2e_expect_restored
e2e_pass
