#!/usr/bin/env bash
# The layers point one way: base <- screen <- ui <- lang <- help <- shell, each
# folder including only its own headers and those of the layers below it, and
# every layer reaching the platform through platform/platform.h alone; the
# platform's folders include only the platform's own headers, and curses only
# inside platform/terminal/. The check runs on the tree, then on copies of it
# with one planted violation each, which it must catch.
# Usage: layers.sh SOURCE-DIR
set -u
src=${1:?the source directory}

# The headers each folder may include, as path prefixes.
allowed() {
    local core="platform/platform.h"
    case $1 in
        base) echo "$core base/" ;;
        screen) echo "$core base/ screen/" ;;
        ui) echo "$core base/ screen/ ui/" ;;
        lang) echo "$core base/ screen/ ui/ lang/" ;;
        help) echo "$core base/ screen/ ui/ lang/ help/" ;;
        shell) echo "$core base/ screen/ ui/ lang/ help/ shell/" ;;
        platform/common) echo "$core platform/common/" ;;
        platform/terminal) echo "$core platform/common/ platform/terminal/" ;;
        platform/headless) echo "$core platform/common/ platform/headless/" ;;
    esac
}

folders="base screen ui lang help shell platform/common platform/terminal platform/headless"

# Prints one line per include that breaks the rules; fails when there is one.
check_tree() {
    local root=$1 bad=0 folder file header prefix ok
    for folder in $folders; do
        for file in "$root/$folder"/*.cpp "$root/$folder"/*.h; do
            [ -f "$file" ] || continue
            while IFS= read -r header; do
                ok=0
                for prefix in $(allowed "$folder"); do
                    case $header in "$prefix"*) ok=1 ;; esac
                done
                if [ $ok = 0 ]; then
                    echo "${file#"$root"/}: includes \"$header\", outside what $folder may use"
                    bad=1
                fi
            done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
            if [ "$folder" != platform/terminal ] &&
                grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(n?curses|term)\.h>' "$file"; then
                echo "${file#"$root"/}: includes curses outside platform/terminal/"
                bad=1
            fi
        done
    done
    return $bad
}

# A copy of the layered folders with one line added to one file.
planted_copy() {
    local copy
    copy=$(mktemp -d)
    for folder in $folders; do
        mkdir -p "$copy/$folder"
        cp "$src/$folder"/*.cpp "$src/$folder"/*.h "$copy/$folder/" 2>/dev/null
    done
    printf '%s\n' "$2" >>"$copy/$1"
    echo "$copy"
}

if ! check_tree "$src"; then
    echo "FAIL: an include points up a layer or past platform/platform.h"
    exit 1
fi

plants=(
    'screen/win.cpp|#include "ui/msg.h"'
    'ui/menu.cpp|#include "help/help.h"'
    'base/str.cpp|#include "shell/shell.h"'
    'help/load.cpp|#include "platform/common/cp437.h"'
    'lang/load.cpp|#include <curses.h>'
    'platform/common/termkeys.cpp|#include "screen/win.h"'
)
for plant in "${plants[@]}"; do
    copy=$(planted_copy "${plant%%|*}" "${plant#*|}")
    if check_tree "$copy" >/dev/null; then
        echo "FAIL: the check let through ${plant#*|} in ${plant%%|*}"
        rm -rf "$copy"
        exit 1
    fi
    rm -rf "$copy"
done
echo "PASS: every include follows the layers; ${#plants[@]} planted violations caught"
