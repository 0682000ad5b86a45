#!/usr/bin/env bash
# The -V option on the console: a value outside 0..32 names itself, then the
# usage text follows; a -V argument that is not letter-number pairs gives the
# usage text alone; any other unknown option names itself and --help; all end
# with code 1 before the screen is touched. Accepted values start the viewer,
# and an ordinary argument names the screen shown, wherever the option stands.
source "$(dirname "$0")/shell_lib.sh"
shell_init help
echo 'set -g alternate-screen off' >>"$E2E_TMP/tmux.conf"

refused() {
    local expected=$1; shift
    E2E_TERM=xterm-256color shell_run -- "$@"
    e2e_expect_exit 1
    local pane
    pane=$(e2e_screen | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
    [ "$pane" = "$expected" ] || e2e_fail "tavrino $* should print exactly: $expected"
    e2e_tmux kill-server
}

refused $'M4 mode 33\nE14 bad command line' -V33
refused $'M4 mode -1\nE14 bad command line' -v-1
refused $'M4 mode 40\nE14 bad command line' Alpha -V3 -V40
refused 'E14 bad command line' -V3X
refused $'tavrino: invalid option -- \'X\'\nTry \'tavrino --help\' for more information.' -X
refused $'tavrino: unrecognized option \'--V3\'\nTry \'tavrino --help\' for more information.' --V3

for args in "-V12" "-v7" "-V3V3"; do
    E2E_TERM=xterm-256color shell_run -- $args
    e2e_wait_text "Top menu"
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server
done

for args in "Alpha -V3" "-V3 Alpha" "Alpha"; do
    E2E_TERM=xterm-256color shell_run -- $args
    e2e_wait_text "The alpha page."
    e2e_check 'e2e_lacks_text "Top menu"' "tavrino $args should show the screen without the menu"
    e2e_keys Escape
    e2e_expect_exit 0
    e2e_expect_restored
    e2e_tmux kill-server
done
e2e_pass
