# Helpers of the start-up and shutdown tests: a run directory with the test
# language file and, optionally, a help file of one menu without an intro, so
# that the title window stays in view behind the top menu.
#
#   shell_init [help]             # e2e_init; $SHELL_DIR holds english.ost, config.dez
#                                 # and with "help" also tavrino.hlp
#   shell_run [VAR=value ...] -- [args...]   # the program in $SHELL_DIR, KORAM empty
#   shell_colour_at ROW TEXT      # "fg bg bold" in force where TEXT starts on ROW
#   shell_colour_codes            # every colour SGR parameter the pane uses, one a line
#   shell_cell ROW COL LEN        # LEN characters of the pane from (ROW, COL)

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SHELL_DIR=""
SHELL_FIXTURES="$TAVRINO_SOURCE_DIR/tests/fixtures/shell"

shell_init() {
    e2e_init
    SHELL_DIR="$E2E_TMP/run"
    mkdir -p "$SHELL_DIR"
    cp "$SHELL_FIXTURES/english.ost" "$SHELL_FIXTURES/config.dez" "$SHELL_DIR/"
    if [ "${1:-}" = help ]; then cp "$SHELL_FIXTURES/mini.hlp" "$SHELL_DIR/tavrino.hlp"; fi
}

shell_run() {
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift
    E2E_CWD="$SHELL_DIR" e2e_run KORAM= "${envs[@]}" -- "$TAVRINO_BIN" "$@"
}

# The SGR state of capture-pane -e carries over from row to row, so the codes
# of every row above count too.
shell_colour_at() {
    e2e_colors | awk -v row="$1" -v text="$2" -v esc=$'\033' '
        BEGIN { fg = "default"; bg = "default"; bold = 0 }
        NR > row + 1 { exit }
        {
            line = $0
            if (NR == row + 1) {
                at = index(line, text)
                if (at == 0) { fg = "missing"; exit }
                line = substr(line, 1, at - 1)
            }
            while (match(line, esc "\\[[0-9;]*m")) {
                n = split(substr(line, RSTART + 2, RLENGTH - 3), c, ";")
                line = substr(line, RSTART + RLENGTH)
                if (n == 0) { fg = "default"; bg = "default"; bold = 0 }
                for (k = 1; k <= n; k++) {
                    v = c[k] + 0
                    if (v == 0) { fg = "default"; bg = "default"; bold = 0 }
                    else if (v == 1) bold = 1
                    else if (v == 22) bold = 0
                    else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) fg = v
                    else if (v == 39) fg = "default"
                    else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) bg = v
                    else if (v == 49) bg = "default"
                    else if ((v == 38 || v == 48) && c[k + 1] == 5) {
                        if (v == 38) fg = "5:" c[k + 2]; else bg = "5:" c[k + 2]
                        k += 2
                    }
                }
            }
        }
        END { print fg, bg, bold }'
}

shell_colour_codes() {
    e2e_colors | awk -v esc=$'\033' '{
        line = $0
        while (match(line, esc "\\[[0-9;]*m")) {
            n = split(substr(line, RSTART + 2, RLENGTH - 3), c, ";")
            line = substr(line, RSTART + RLENGTH)
            for (k = 1; k <= n; k++) {
                v = c[k] + 0
                if ((v >= 30 && v <= 38) || (v >= 40 && v <= 48) || (v >= 90 && v <= 97) || (v >= 100 && v <= 107)) print v
                if (v == 38 || v == 48) k += 2
            }
        }
    }' | sort -u
}

# Counted in characters, not bytes: the frame glyphs take three bytes each.
shell_cell() { LC_ALL=C.UTF-8 bash -c 'printf "%s\n" "${1:$2:$3}"' cell "$(e2e_row "$1")" "$2" "$3"; }
