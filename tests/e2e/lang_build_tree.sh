#!/bin/bash
# The program in its build tree, started from the top of the source tree as
# after `make run`, finds the bundled data the build placed beside it and
# reaches the intro page. A program with no language file anywhere names the
# directories it searched and KORAM on its last console line.
source "$(dirname "$0")/lang_lib.sh"
: "${TAVRINO_TREE_BIN:?TAVRINO_TREE_BIN must name the program in its build tree}"
lang_init
tree=$(dirname "$TAVRINO_TREE_BIN")

for file in tavrino.hlp english.ost config.dez; do
    cmp -s "$TAVRINO_SOURCE_DIR/data/$file" "$tree/$file" ||
        e2e_fail "the build should place a copy of data/$file beside the program in $tree"
done

# The index is written beside the help file that was found, which tells the
# build tree's copy from any other.
rm -f "$tree/tavrino.cks"
E2E_CWD="$TAVRINO_SOURCE_DIR" e2e_run -u KORAM LANG=C.UTF-8 -- "$TAVRINO_TREE_BIN"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_check '[ -f "$tree/tavrino.cks" ]' "the help file beside the program should have been used"
e2e_check '[ ! -e "$TAVRINO_SOURCE_DIR/tavrino.cks" ]' "nothing should be written in the current directory"

# No language file anywhere: the copy of the program in a directory of its
# own, started from an empty directory.
bindir=$(dirname "$TAVRINO_BIN")/
lang_run
e2e_expect_exit 1
joined() { e2e_tmux capture-pane -p -J -t e2e | sed '/^$/d'; }
want_start="Looked for \"english.ost\" in the current directory, $bindir, "
want_end='; name the directory that holds it in KORAM (several separated by ":").'
last=""
for _ in $(seq 1 100); do
    last=$(joined | tail -1)
    case $last in "$want_start"*"$want_end") break ;; esac
    sleep 0.05
done
case $last in
    "$want_start"*"$want_end") ;;
    *) e2e_fail "the last console line should name the directories searched and KORAM: $last" ;;
esac
e2e_check '[ "$(joined | tail -2 | head -1)" = "No valid \"english.ost\" language avaliable." ]' \
    "the line before it should say that no language is available"
e2e_expect_restored
e2e_pass
