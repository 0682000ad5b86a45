#!/usr/bin/env bash
# Installing: `cmake --install` puts the program, its data files with the
# manual's screen index made at build time, the compressed manual page, the
# copyright file and the changelog in place, and the installed program finds
# its data from any directory with KORAM unset and adopts that index, writing
# nothing. Where the data directory holds no index and cannot be written, the
# index is kept in the user's cache directory instead, and the next start
# adopts it.
#
# The data directory is compiled into the program from the install prefix, so
# the program that is started comes from a small build of its own configured
# with the temporary prefix; the suite's build is installed too, to check the
# layout it gives.
source "$(dirname "$0")/lib.sh"
: "${TAVRINO_BUILD_DIR:?TAVRINO_BUILD_DIR must name the build directory}"
e2e_init

expect_layout() {
    local prefix=$1 file
    for file in bin/tavrino share/tavrino/tavrino.hlp share/tavrino/tavrino.cks \
                share/tavrino/tavrino.el.hlp share/tavrino/tavrino.el.cks \
                share/tavrino/english.ost share/tavrino/greek.ost share/tavrino/japanese.ost \
                share/tavrino/languages share/tavrino/config.dez share/man/man1/tavrino.1.gz \
                share/doc/tavrino/copyright share/doc/tavrino/changelog.gz; do
        [ -f "$prefix/$file" ] || e2e_fail "$file is missing under $prefix"
    done
    [ -x "$prefix/bin/tavrino" ] || e2e_fail "bin/tavrino is not executable"
}

# ---- The suite's own build, installed under a prefix given at install time.
layout="$E2E_TMP/layout"
cmake --install "$TAVRINO_BUILD_DIR" --prefix "$layout" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
expect_layout "$layout"
cmp -s "$layout/share/tavrino/tavrino.hlp" "$TAVRINO_SOURCE_DIR/data/tavrino.hlp" ||
    e2e_fail "the installed help file differs from data/tavrino.hlp"
page="$E2E_TMP/tavrino.1"
gzip -dc "$layout/share/man/man1/tavrino.1.gz" >"$page" || e2e_fail "the manual page is not gzip"
cmp -s "$page" "$TAVRINO_SOURCE_DIR/data/tavrino.1" || e2e_fail "the installed manual page differs from data/tavrino.1"
if command -v groff >/dev/null; then
    warnings=$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || e2e_fail "groff warns about the manual page: $warnings"
    groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | grep -q "EXIT STATUS" ||
        e2e_fail "the manual page does not render its EXIT STATUS section"
fi

# ---- A build whose compiled-in data directory is the temporary prefix.
prefix="$E2E_TMP/prefix"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$TAVRINO_BUILD_DIR/CMakeCache.txt")
cmake -S "$TAVRINO_SOURCE_DIR" -B "$E2E_TMP/build" -G Ninja -DCMAKE_BUILD_TYPE= \
      ${compiler:+-DCMAKE_CXX_COMPILER="$compiler"} -DTAVRINO_TESTS=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix" >"$E2E_TMP/build.log" 2>&1 &&
    cmake --build "$E2E_TMP/build" --parallel 4 >>"$E2E_TMP/build.log" 2>&1 &&
    cmake --install "$E2E_TMP/build" >>"$E2E_TMP/build.log" 2>&1 ||
    e2e_fail "building and installing with the prefix failed: $(tail -20 "$E2E_TMP/build.log")"
expect_layout "$prefix"
data="$prefix/share/tavrino"

# Started from an empty directory, with no KORAM: only the installed data
# directory holds the files. A first start adopts the installed index, so
# nothing is written, though the directory could take an index.
elsewhere="$E2E_TMP/elsewhere"
cache="$E2E_TMP/cache"
mkdir "$elsewhere" "$cache"
start_and_leave() {
    E2E_CWD="$elsewhere" e2e_run -u KORAM LANG=C.UTF-8 XDG_CACHE_HOME="$cache" -- "$@"
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_row 8 "Getting started"
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server
}
index_stamp() { stat -c %i:%Y:%s "$data/tavrino.cks"; }
stamp=$(index_stamp)
listing=$(ls -A "$data")
sleep 1
start_and_leave "$prefix/bin/tavrino"
[ "$(index_stamp)" = "$stamp" ] || e2e_fail "the first start should adopt the installed index, not write it"
[ "$(ls -A "$data")" = "$listing" ] || e2e_fail "a start wrote into the data directory: $(ls -A "$data")"
[ -z "$(ls -A "$elsewhere")" ] || e2e_fail "nothing should be written in the current directory: $(ls -A "$elsewhere")"
[ -z "$(ls -A "$cache")" ] || e2e_fail "an index beside the help file leaves the cache alone: $(ls -AR "$cache")"

# The same start with the data directory read-only: the index goes to the
# user's cache, and the next start adopts it (a full pass would replace it).
rm "$data/tavrino.cks"
readonly_start() {
    if [ "$(id -u)" != 0 ]; then
        chmod a-w "$data"
        start_and_leave "$prefix/bin/tavrino"
        chmod u+w "$data"
    else
        start_and_leave unshare -m sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' \
            "$data" "$prefix/bin/tavrino"
    fi
}
if [ "$(id -u)" != 0 ]; then
    how="a directory without write permission"
elif unshare -m sh -c 'mount --bind -o ro "$0" "$0" && ! touch "$0/probe"' "$data" 2>/dev/null; then
    # Root may write anywhere: a read-only bind mount in a mount namespace of
    # its own makes the directory truly unwritable for the program.
    how="a read-only bind mount"
else
    echo "skipped: the read-only data directory (running as root without mount namespaces)"
    how=""
fi
if [ -n "$how" ]; then
    readonly_start
    [ ! -e "$data/tavrino.cks" ] || e2e_fail "no index should be written into $how"
    ls "$data" | grep -q '^tavrino\.cks\.' && e2e_fail "a temporary index was left behind in $how"
    [ "$(stat -c %a "$cache/tavrino")" = 700 ] || e2e_fail "the cache directory should be private"
    cached=$(find "$cache/tavrino" -name '*.cks')
    [ "$(printf '%s\n' "$cached" | grep -c .)" = 1 ] || e2e_fail "one cached index expected: $cached"
    cmp -s <(head -1 "$cached") <(printf '%s\r\n' "$(stat -c %s "$data/tavrino.hlp")") ||
        e2e_fail "the cached index does not record the help file's size"
    before=$(stat -c %i:%Y "$cached")
    sleep 1
    readonly_start
    [ "$(stat -c %i:%Y "$cached")" = "$before" ] ||
        e2e_fail "the second start should adopt the cached index, not write it again"
    [ ! -e "$data/tavrino.cks" ] || e2e_fail "no index should be written into $how"
    echo "ok: with the data directory in $how the index lives in the cache and is adopted"
fi

# A fresh install follows the reader's locale, installed or not, with no file
# edited: a Greek reader gets the Greek manual and Greek boxes, and its index
# of its own; a German one the English manual and a notice saying so.
E2E_CWD="$elsewhere" e2e_run -u KORAM -u LC_ALL LANGUAGE= LANG=el_GR.UTF-8 LC_CTYPE=C.UTF-8 \
    XDG_CACHE_HOME="$cache" -- "$prefix/bin/tavrino"
e2e_wait_text "Καλώς ήρθατε στο Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Βοήθεια Tavrino "
e2e_keys F1
e2e_wait_text "Πλήκτρα σε ένα μενού"
e2e_keys Escape
e2e_wait_gone "Πλήκτρα σε ένα μενού"
e2e_keys /
e2e_wait_text " Εύρεση σε όλες τις οθόνες "
e2e_type "KORAM"
e2e_keys Enter
e2e_wait_text 'Οθόνες με "KORAM"'
e2e_keys Escape
e2e_wait_gone 'Οθόνες με "KORAM"'
e2e_keys Escape
e2e_wait_row 6 " Βοήθεια Tavrino "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server
[ -f "$data/tavrino.el.cks" ] || e2e_fail "the Greek manual should keep tavrino.el.cks beside it"
E2E_CWD="$elsewhere" e2e_run -u KORAM -u LC_ALL LANGUAGE= LANG=de_DE.UTF-8 LC_CTYPE=C.UTF-8 \
    XDG_CACHE_HOME="$cache" -- "$prefix/bin/tavrino"
e2e_wait_text 'This help is not available in "de_DE"; it is shown in English.'
e2e_check 'e2e_has_text "Welcome to Tavrino"' "the English manual should open"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
