#!/usr/bin/env bash
# Every CTest name is made of words: no blanks (a parameter printed as bytes
# brings them), and short enough that ctest's report line, "NNN/NNN Test #NNN: "
# (19 columns), the name padded with dots to the longest one, and
# "   Passed  999.99 sec" (21), stays within 80 columns. Usage: names.sh BUILD-DIR
set -u
cd "${1:?the build directory}" || exit 1
names=$(ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "FAIL: ctest -N lists no tests"; exit 1; }
bad=$(printf '%s\n' "$names" | awk 'index($0, " ") > 0 || length($0) > 36')
if [ -n "$bad" ]; then
    echo "FAIL: test names that hold blanks or do not fit 80 columns:"
    printf '%s\n' "$bad" | cut -c1-120
    exit 1
fi
echo "PASS: $(printf '%s\n' "$names" | wc -l) names, the longest $(printf '%s\n' "$names" | awk '{ if (length($0) > m) m = length($0) } END { print m }') characters"
