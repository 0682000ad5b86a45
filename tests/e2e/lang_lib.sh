# Helpers of the language start-up tests. The pane runs with the alternate
# screen off, so a program that took the screen over would leave its traces
# in the pane; comparing the whole pane with the console lines shows that
# the screen was never touched.
#
#   lang_init                     # e2e_init, and $LANG_DIR: the current directory of the run
#   lang_run [args...]            # the program in $LANG_DIR with KORAM empty
#   lang_expect_pane LINE...      # the pane holds exactly these lines (trailing blank lines aside)

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

LANG_DIR=""

lang_init() {
    e2e_init
    echo 'set -g alternate-screen off' >>"$E2E_TMP/tmux.conf"
    LANG_DIR="$E2E_TMP/run"
    mkdir -p "$LANG_DIR"
}

lang_run() { E2E_CWD="$LANG_DIR" E2E_TERM=xterm-256color e2e_run KORAM= -- "$TAVRINO_BIN" "$@"; }

lang_pane_is() { [ "$(e2e_screen)" = "$1" ]; }

lang_expect_pane() {
    local expected
    expected=$(printf '%s\n' "$@")
    e2e_poll 5 lang_pane_is "$expected" ||
        e2e_fail "the pane differs from the expected console lines:
$expected"
}
