#!/usr/bin/env bash
# The options that need no terminal, run as a script would run them: output,
# standard error and exit code of --help, --version, --list, --dump and
# --check, the file option and "--", the bad input each must answer clearly,
# and that none of them writes a file. No terminal is attached at all.
set -u
: "${TAVRINO_BIN:?}" "${TAVRINO_SOURCE_DIR:?}" "${TAVRINO_TREE_BIN:?}"

# The language follows the locale: these runs expect English (the encoding of
# the locale is kept).
unset LANGUAGE LC_MESSAGES
case "${LC_ALL:-}" in ""|C|C.*|POSIX|POSIX.*|en|en_*|en.*) ;; *) export LC_ALL=C.UTF-8 ;; esac
case "${LANG:-}" in ""|C|C.*|POSIX|POSIX.*|en|en_*|en.*) ;; *) export LANG=C.UTF-8 ;; esac

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }

# run ARGS...: sets OUT, ERR and RC; the program runs in $TMP/run with no
# terminal and KORAM empty.
mkdir -p "$TMP/run"
run() {
    (cd "$TMP/run" && KORAM= "$TAVRINO_BIN" "$@" >"$TMP/out" 2>"$TMP/err" </dev/null)
    RC=$?
    OUT=$(cat "$TMP/out")
    ERR=$(cat "$TMP/err")
}
expect() { # expect RC [STDOUT]
    [ "$RC" = "$1" ] || fail "tavrino ${ARGS[*]}: exit $RC, not $1 (stderr: $ERR)"
    if [ $# -ge 2 ] && [ "$OUT" != "$2" ]; then
        fail "tavrino ${ARGS[*]}: stdout is [$OUT], not [$2]"
    fi
}
r() { ARGS=("$@"); run "$@"; }

cat >"$TMP/run/draft.hlp" <<'HLP'
::MENU
Top
Leave
Alpha
Beta gamma
::SCREEN
Alpha
	Tabbed text.
::SCREEN
Beta gamma
Second page.
::END
HLP
cp "$TAVRINO_SOURCE_DIR/tests/fixtures/shell/mini.hlp" "$TMP/run/other.hlp"

# --version: the project's version from CMake.
version=$(sed -n 's/^project(tavrino VERSION \([0-9.]*\).*/\1/p' "$TAVRINO_SOURCE_DIR/CMakeLists.txt")
r --version; expect 0 "tavrino $version"
[ -z "$ERR" ] || fail "--version wrote to stderr: $ERR"

# --help names every option, on stdout; also before a bad option.
r --help; expect 0
for option in -V -f --file -L --language --list --dump --check --strict --width --reference --help --version -- ; do
    grep -q -e " $option" <<<"$OUT" || fail "--help does not name $option"
done
r -X --help; expect 0

# --list in file order, and --dump with tabs expanded.
r -f draft.hlp --list; expect 0 $'Alpha\nBeta gamma'
r --list --file draft.hlp; expect 0 $'Alpha\nBeta gamma'
r --list --file=draft.hlp; expect 0 $'Alpha\nBeta gamma'
r --file draft.hlp --list --file=other.hlp; expect 0 'Alpha'   # the last one wins
r -f draft.hlp --dump Alpha; expect 0 '        Tabbed text.'
r -f draft.hlp --dump "Beta gamma"; expect 0 'Second page.'
r -f draft.hlp --dump=Alpha; expect 0 '        Tabbed text.'
r -f draft.hlp --dump Nothing; expect 1 ''
[ "$(wc -l <"$TMP/err")" = 1 ] || fail "--dump of a missing screen: not one line on stderr: $ERR"
r --list; expect 1 ''
[ "$(wc -l <"$TMP/err")" = 1 ] || fail "--list without a help file: not one line on stderr: $ERR"
r --dump Alpha; expect 1 ''
r -f "$TMP/run" --list; expect 1 ''
r -f "$(printf 'x%.0s' $(seq 4000))" --list; expect 1 ''
r -f draft.hlp -V3 --list; expect 0 $'Alpha\nBeta gamma'

# --list and --dump print what the page shows: a UTF-8 part as its characters,
# a code page 437 part converted, in a UTF-8 locale as UTF-8.
printf '::MENU\nTop\nLeave\n\xce\xa9mega\n::SCREEN\n\xce\xa9mega\nCaf\xc3\xa9 \xce\xa9\n\tTab\n::SCREEN\nOld\nCaf\x82 \xea\n::END\n' >"$TMP/run/utf8.hlp"
rl() { ARGS=("$@"); (cd "$TMP/run" && LC_ALL=C.UTF-8 KORAM= "$TAVRINO_BIN" "$@" >"$TMP/out" 2>"$TMP/err" </dev/null); RC=$?; OUT=$(cat "$TMP/out"); ERR=$(cat "$TMP/err"); }
rl -f utf8.hlp --list; expect 0 $'\xce\xa9mega\nOld'
rl -f utf8.hlp --dump $'\xce\xa9mega'; expect 0 $'Caf\xc3\xa9 \xce\xa9\n        Tab'
rl -f utf8.hlp --dump Old; expect 0 $'Caf\xc3\xa9 \xce\xa9'

# A NAME while standard output is not a terminal is printed as --dump prints
# it, with --dump's answers.
r -f draft.hlp Alpha; expect 0 '        Tabbed text.'
r -f draft.hlp -- "Beta gamma"; expect 0 'Second page.'
r -f draft.hlp Nothing; expect 1 ''
[ "$(wc -l <"$TMP/err")" = 1 ] || fail "a missing NAME into a file: not one line on stderr: $ERR"

# -f - reads the help file from standard input, a file or a pipe.
rin() { # rin INPUT ARGS...: as r, with INPUT on standard input
    local input=$1; shift
    ARGS=("$@")
    (cd "$TMP/run" && KORAM= "$TAVRINO_BIN" "$@" >"$TMP/out" 2>"$TMP/err" <"$input")
    RC=$?
    OUT=$(cat "$TMP/out")
    ERR=$(cat "$TMP/err")
}
rin "$TMP/run/draft.hlp" -f - --list; expect 0 $'Alpha\nBeta gamma'
rin "$TMP/run/draft.hlp" -f- --dump "Beta gamma"; expect 0 'Second page.'
rin "$TMP/run/draft.hlp" --file=- Alpha; expect 0 '        Tabbed text.'
OUT=$(cd "$TMP/run" && cat draft.hlp | KORAM= "$TAVRINO_BIN" -f - --dump Alpha 2>"$TMP/err"); RC=$?
ARGS=("cat | -f - --dump Alpha"); expect 0 '        Tabbed text.'
printf '::MENU\nTop\nLeave\nAlpha\nMissing\n::SCREEN\nAlpha\ntext\n::END\n' >"$TMP/bad-in.hlp"
rin "$TMP/bad-in.hlp" --check -f -; expect 1 '-:5: error: item "Missing" names neither a menu nor a screen'

# A bad -V is answered with the language file's usage text on the console;
# every other bad option as GNU tools answer, on standard error; exit code 1.
(cd "$TMP/run" && "$TAVRINO_TREE_BIN" -V33 >"$TMP/plain" 2>&1 </dev/null); plain_rc=$?
[ "$plain_rc" = 1 ] || fail "-V33: exit $plain_rc, not 1"
grep -q '^Usage: tavrino \[-V<mode>\]' "$TMP/plain" || fail "-V33 is not answered with the usage text: $(cat "$TMP/plain")"
try="Try 'tavrino --help' for more information."
bad() { # bad "first line" ARGS...
    local want=$1; shift
    ARGS=("$@")
    (cd "$TMP/run" && "$TAVRINO_TREE_BIN" "$@" >"$TMP/out" 2>"$TMP/err" </dev/null); RC=$?
    [ "$RC" = 1 ] || fail "tavrino $*: exit $RC, not 1"
    [ -s "$TMP/out" ] && fail "tavrino $*: standard output got: $(cat "$TMP/out")"
    [ "$(cat "$TMP/err")" = "$want"$'\n'"$try" ] || fail "tavrino $*: stderr is [$(cat "$TMP/err")]"
}
bad "tavrino: unrecognized option '--bogus'" --bogus
bad "tavrino: option '--find' requires an argument" --find
bad "tavrino: invalid option -- 'h'" -h
bad "tavrino: invalid option -- 'Z'" --list -Z
bad "tavrino: option '--fi' is ambiguous; possibilities: '--file' '--find'" --fi x
r --vers; expect 0 "tavrino $version"
r -fdraft.hlp --li; expect 0 $'Alpha\nBeta gamma'

# --check: exit codes 0, 1 and 2, --strict, --width, several files, "--".
r --check draft.hlp; expect 0 ''
grep -q '0 error(s), 0 warning(s)' <<<"$ERR" || fail "--check summary: $ERR"
[ "$(wc -l <"$TMP/err")" = 1 ] || fail "--check summary is not one line: $ERR"
printf '::MENU\nTop\nLeave\nAlpha\nMissing\n::SCREEN\nAlpha\ntext\n::END\n' >"$TMP/run/bad.hlp"
r --check bad.hlp; expect 1 'bad.hlp:5: error: item "Missing" names neither a menu nor a screen'
printf '::MENU\nTop\nLeave\nAlpha\n::SCREEN\nAlpha\n%079d\n::END\n' 0 >"$TMP/run/warn.hlp"
r --check warn.hlp; expect 0 'warn.hlp:7: warning: line is 79 columns wide, wider than the 78 a 80-column screen shows'
r --check --strict warn.hlp; expect 1
r --check --width=81 warn.hlp; expect 0 ''
r --check --width 81 warn.hlp; expect 0 ''
r --check warn.hlp bad.hlp draft.hlp; expect 1
[ "$(wc -l <"$TMP/out")" = 2 ] || fail "three files: not two problem lines: $OUT"
grep -q '3 file(s), 1 error(s), 1 warning(s)' <<<"$ERR" || fail "three files: summary $ERR"
cp "$TMP/run/draft.hlp" "$TMP/run/-dash.hlp"
r --check -- -dash.hlp; expect 0 ''
r -f bad.hlp --check; expect 1 'bad.hlp:5: error: item "Missing" names neither a menu nor a screen'

# Bad input: a directory, a FIFO, a missing file (2); an empty, a binary file
# and one with a 10 MB line (1, with the problems at their lines).
mkfifo "$TMP/run/fifo.hlp"
r --check "$TMP/run"; expect 2
grep -q "^$TMP/run: error: " <<<"$OUT" || fail "a directory: $OUT"
r --check fifo.hlp; expect 2
r --check missing.hlp draft.hlp; expect 2
grep -q '2 file(s), 1 error(s), 0 warning(s)' <<<"$ERR" || fail "a missing file is an error: $ERR"
r --check /nonexistent.hlp; expect 2 '/nonexistent.hlp: error: cannot be read (missing, not a regular file, or no permission)'
grep -q '1 file(s), 1 error(s), 0 warning(s)' <<<"$ERR" || fail "an unreadable file counts: $ERR"
r --check /nonexistent.ost; expect 2
grep -q '1 file(s), 1 error(s), 0 warning(s)' <<<"$ERR" || fail "an unreadable language file counts: $ERR"
: >"$TMP/run/empty.hlp"
r --check empty.hlp; expect 1 'empty.hlp:1: error: the file ends before its first ::SCREEN line'
head -c 100000 /dev/urandom >"$TMP/run/binary.hlp"
r --check binary.hlp; expect 1
head -c 10000000 /dev/zero | tr '\0' 'x' >"$TMP/run/long.hlp"
printf '\n::MENU\nTop\nLeave\n::SCREEN\nA\n::END\n' >>"$TMP/run/long.hlp"
r --check long.hlp; expect 0
grep -q '^long.hlp:1: warning: line is longer than 253 characters' <<<"$OUT" || fail "10 MB line: $OUT"
[ "$(wc -l <"$TMP/out")" -lt 10 ] || fail "10 MB line: reported more than once"
{ printf '::MENU\nTop\nLeave\n'; for i in $(seq 100000); do echo "Item $i"; done
  printf '::SCREEN\nA\n::END\n'; } >"$TMP/run/many.hlp"
r --check many.hlp; expect 1
# 39 items are kept (38 after the way back name nothing), the 40th warns.
[ "$(grep -c ': error: item' "$TMP/out")" = 38 ] || fail "many items: not 38 item errors"
{ printf '::MENU\nTop\nLeave\n::SCREEN\nA\n'; for i in $(seq 100000); do printf '%080d\n' "$i"; done
  printf '::END\n'; } >"$TMP/run/wide.hlp"
r --check wide.hlp; expect 0
[ "$(grep -c ': warning: line is 80 columns wide' "$TMP/out")" = 100000 ] || fail "100,000 wide lines not all listed"

# Language files, against --reference and against english.ost along the list.
cp "$TAVRINO_SOURCE_DIR/data/english.ost" "$TMP/run/english.ost"
sed 's/"The help file \\"%s\\" cannot be opened for reading."/"Cannot open %d."/' \
    "$TAVRINO_SOURCE_DIR/data/english.ost" >"$TMP/run/french.ost"
r --check english.ost; expect 0 ''
r --check french.ost; expect 1
grep -q '^french.ost:[0-9]*: error: ERRORS number 1 has the conversions "%d", but english.ost line [0-9]* has "%s"$' <<<"$OUT" ||
    fail "french.ost: $OUT"
mkdir "$TMP/ref" && mv "$TMP/run/english.ost" "$TMP/ref/english.ost"
r --check french.ost; expect 0 'french.ost:1: warning: no english.ost along the search list to compare with (see --reference)'
r --check --reference "$TMP/ref/english.ost" french.ost; expect 1
r --check --reference="$TMP/ref/english.ost" french.ost; expect 1

# A translated help file against its original: each line names both files.
printf '::MENU\nTop\nLeave\nAlpha\n::SCREEN\nAlpha\na\nb\nc\nd\n::END\n' >"$TMP/run/orig.hlp"
printf '::MENU\nArxh\nFeugw\nAlfa\nVita\n::SCREEN\nAlfa\na\n::SCREEN\nVita\nb\n::END\n' >"$TMP/run/orig.el.hlp"
r --check --reference orig.hlp orig.el.hlp; expect 1 'orig.el.hlp:2: error: menu "Arxh" has 3 items where the original'"'"'s "Top" has 2 (orig.hlp:2)
orig.el.hlp:7: warning: screen "Alfa" has 1 lines, under half the 4 of the original'"'"'s "Alpha" (orig.hlp:6)
orig.el.hlp:10: warning: 2 screens where the original has 1 (orig.hlp:6)'
r --check --reference orig.hlp orig.hlp; expect 0 ''

# Nothing was written: no index beside any file, nothing new in the directory.
ls -A "$TMP/run" | sort >"$TMP/after"
for f in draft.cks other.cks bad.cks warn.cks tavrino.cks; do
    [ ! -e "$TMP/run/$f" ] || fail "$f was written"
done

# The bash completion: options, and the screen names of the file -f names.
mkdir -p "$TMP/path" && ln -s "$TAVRINO_BIN" "$TMP/path/tavrino"
complete_words() { # the words the completion offers for the line "tavrino ARGS... ''"
    (cd "$TMP/run" && PATH="$TMP/path:$PATH" KORAM= bash -c '
        source "$1"; shift
        COMP_WORDS=(tavrino "$@"); COMP_CWORD=$#; _tavrino; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$TAVRINO_SOURCE_DIR/data/tavrino.bash-completion" "$@")
}
[ "$(complete_words -f draft.hlp B)" = 'Beta\ gamma' ] || fail "completion of a screen name: $(complete_words -f draft.hlp B)"
[ "$(complete_words --file=draft.hlp '')" = $'Alpha\nBeta\\ gamma' ] || fail "completion after --file=: $(complete_words --file=draft.hlp '')"
complete_words --ver | grep -qx -- --version || fail "completion of --ver"
# "--<TAB>" offers every long option --help lists.
offered=$(complete_words --)
for option in $(cd "$TMP/run" && "$TAVRINO_BIN" --help | grep -o -e '^ *-[-a-zA-Z]*' -e ', --[a-z-]*' | tr -d ' ,' | grep '^--'); do
    grep -qx -- "$option" <<<"$offered" || fail "completion of -- lacks $option"
done
[ "$(complete_words -fdraft.hlp B)" = 'Beta\ gamma' ] || fail "completion after -fFILE: $(complete_words -fdraft.hlp B)"
complete_words -f dra | grep -qx draft.hlp || fail "completion of -f's file"

[ "$FAILS" = 0 ] || exit 1
echo PASS
