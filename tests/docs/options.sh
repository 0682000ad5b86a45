#!/usr/bin/env bash
# Every option `tavrino --help` names, read from its output when the test runs,
# is named in the manual page, in the bundled manual and in the README, so an
# option cannot be added without its documentation. An option counts where it
# stands as a word of its own, not as the start of a longer option.
set -u
: "${TAVRINO_BIN:?TAVRINO_BIN must name the tavrino binary}"
: "${TAVRINO_SOURCE_DIR:?TAVRINO_SOURCE_DIR must name the source tree}"
data="$TAVRINO_SOURCE_DIR/data"

help=$("$TAVRINO_BIN" --help </dev/null) || { echo "FAIL: tavrino --help failed"; exit 1; }
# The option column: the lines that begin with a minus once the indent is gone,
# up to the gap of two blanks before the description.
options=$(printf '%s\n' "$help" | sed -n 's/^ *\(-.*\)$/\1/p' | sed 's/  .*//' |
    grep -oE -- '--?[A-Za-z][A-Za-z0-9-]*' | sort -u)
count=$(printf '%s\n' "$options" | grep -c .)
if [ "$count" -lt 5 ]; then
    echo "FAIL: only $count options read from --help; has its layout changed?"
    printf '%s\n' "$help"
    exit 1
fi

# The manual page as text: \- is a minus, and font changes and \c join words.
page=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\c$//' "$data/tavrino.1")
manual=$(cat "$data/tavrino.hlp")
readme=$(cat "$TAVRINO_SOURCE_DIR/README.md")

names() { printf '%s\n' "$1" | grep -qE -- "(^|[^A-Za-z0-9-])$2([^A-Za-z0-9-]|\$)"; }

failures=0
for option in $options; do
    for doc in page manual readme; do
        if ! names "${!doc}" "$option"; then
            case $doc in
                page) where="the manual page data/tavrino.1" ;;
                manual) where="the bundled manual data/tavrino.hlp" ;;
                readme) where="README.md" ;;
            esac
            echo "FAIL: $option is in tavrino --help but not in $where"
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" = 0 ] || exit 1
echo "PASS: $count options of --help, each in the manual page, the manual and the README:" $options
