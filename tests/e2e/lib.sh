# End-to-end test helpers: run the real program in a tmux pane of 80x25, type
# at it, read what a person would see, and check how it ended.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init                      # temp dir $E2E_TMP (also the default cwd), tmux server, cleanup
#   e2e_data                      # copies the bundled data files into $E2E_TMP
#   E2E_TERM=vt100 e2e_run [VAR=value ...] -- "$TAVRINO_BIN" [args...]
#                                 # starts it in the pane; VAR=value are set for the program only
#                                 # E2E_TERM (default xterm-256color), E2E_CWD (default $E2E_TMP),
#                                 # E2E_COLS / E2E_ROWS (default 80 / 25)
#   e2e_to_top_menu [VAR=value ...] [-- args...]
#                                 # starts the bundled manual and goes past its intro to the top menu
#   e2e_wait_text "text" [secs]   # polls the pane until it shows text (fails the test on timeout)
#   e2e_wait_row N "text" [secs]  # polls until row N (0-based) contains text
#   e2e_wait_gone "text" [secs]   # polls until text has gone
#   e2e_keys Enter Down Escape    # tmux send-keys key names; e2e_type "abc" types literally
#   e2e_screen                    # prints the pane (25 lines); e2e_row N prints one row
#   e2e_colors                    # the pane with colour escapes (capture-pane -e)
#   e2e_looks                     # the look of every cell, one pane row per line, as a
#                                 # person sees it (a blank's unseen foreground left out)
#   e2e_signal TERM               # sends a signal to the program
#   e2e_resize COLS ROWS          # resizes the pane's window
#   e2e_wait_exit [secs]          # waits for the program to end; sets E2E_RC
#   e2e_expect_exit CODE [secs]   # e2e_wait_exit, then fails unless E2E_RC is CODE
#   e2e_expect_restored           # primary screen, cursor visible, no mouse reporting,
#                                 # stty -a as before the run
#   e2e_fail "why"                # prints why and the pane, ends the test with failure
#   e2e_pass                      # ends the test with success
#   e2e_check COND "why"          # e2e_fail "why" unless the shell condition holds
#
# TAVRINO_BIN and TAVRINO_SOURCE_DIR come from CTest.

set -u

: "${TAVRINO_BIN:?TAVRINO_BIN must name the tavrino binary}"
: "${TAVRINO_SOURCE_DIR:?TAVRINO_SOURCE_DIR must name the source tree}"

E2E_TMP=""
E2E_SOCK=""
E2E_SOCKS=()
E2E_RUNS=0
E2E_RC=""

e2e_tmux() { tmux -L "$E2E_SOCK" -f "$E2E_TMP/tmux.conf" "$@"; }

e2e_cleanup() {
    local sock
    for sock in "${E2E_SOCKS[@]}"; do tmux -L "$sock" kill-server >/dev/null 2>&1; done
    if [ -n "$E2E_TMP" ] && [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_TMP"; fi
    return 0
}

e2e_init() {
    command -v tmux >/dev/null || { echo "tmux is not installed (Debian package tmux)"; exit 1; }
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavrino-e2e.XXXXXX")
    # The servers' sockets live in the test's own folder and go with it.
    export TMUX_TMPDIR="$E2E_TMP"
    # Whatever the test starts remembers its reading in the test's folder.
    export XDG_STATE_HOME="$E2E_TMP/xdg-state"
    E2E_SOCK="tavrino-e2e-$$-$RANDOM-0"
    E2E_SOCKS+=("$E2E_SOCK")
    printf 'set -g status off\nset -s escape-time 0\nset -g remain-on-exit on\n' >"$E2E_TMP/tmux.conf"
    trap e2e_cleanup EXIT
}

e2e_data() {
    cp "$TAVRINO_SOURCE_DIR"/data/tavrino.hlp "$TAVRINO_SOURCE_DIR"/data/english.ost \
       "$TAVRINO_SOURCE_DIR"/data/config.dez "${1:-$E2E_TMP}/"
}

e2e_run() {
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift
    local wrap="$E2E_TMP/wrap.sh"
    rm -f "$E2E_TMP/rc" "$E2E_TMP/pid" "$E2E_TMP/stty.before" "$E2E_TMP/stty.after"
    {
        echo 'cd "$1"; shift'
        echo "export TERM='${E2E_TERM:-xterm-256color}'"
        # An index the program cannot keep beside its help file goes to the
        # user's cache: the test's own, never the real one.
        echo "export XDG_CACHE_HOME='$E2E_TMP/xdg-cache'"
        # What the viewer remembers of a help file: a directory of each run's
        # own, unless the test keeps one over its runs in E2E_STATE.
        echo "export XDG_STATE_HOME='${E2E_STATE:-$E2E_TMP/xdg-state-$((E2E_RUNS + 1))}'"
        # The language follows the locale: a run sees English unless the test
        # names a language itself (the encoding of the locale is kept).
        echo 'case "${LC_ALL:-}" in ""|C|C.*|POSIX|POSIX.*|en|en_*|en.*) ;; *) export LC_ALL=C.UTF-8 ;; esac'
        echo 'case "${LANG:-}" in ""|C|C.*|POSIX|POSIX.*|en|en_*|en.*) ;; *) export LANG=C.UTF-8 ;; esac'
        echo 'unset LANGUAGE LC_MESSAGES'
        echo 'stty -a >"'"$E2E_TMP"'/stty.before" 2>&1'
        echo 'bash -c '"'"'echo $$ >"'"$E2E_TMP"'/pid"; exec env "$@"'"'"' run "$@"'
        echo 'rc=$?'
        echo 'stty -a >"'"$E2E_TMP"'/stty.after" 2>&1'
        echo 'echo $rc >"'"$E2E_TMP"'/rc.tmp"; mv "'"$E2E_TMP"'/rc.tmp" "'"$E2E_TMP"'/rc"'
        echo 'exec sleep 3600'
    } >"$wrap"
    # A server of its own for every run: a new session on a server that is
    # still shutting down after kill-server fails now and then.
    if [ -n "$E2E_SOCK" ]; then tmux -L "$E2E_SOCK" kill-server >/dev/null 2>&1; fi
    E2E_RUNS=$((E2E_RUNS + 1))
    E2E_SOCK="tavrino-e2e-$$-$RANDOM-$E2E_RUNS"
    E2E_SOCKS+=("$E2E_SOCK")
    local args=(bash "$wrap" "${E2E_CWD:-$E2E_TMP}" "${envs[@]}" "$@")
    local quoted
    quoted=$(printf '%q ' "${args[@]}")
    e2e_tmux new-session -d -s e2e -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" "$quoted"
    local i
    for i in $(seq 1 200); do [ -s "$E2E_TMP/pid" ] && return 0; sleep 0.02; done
    e2e_fail "the program did not start"
}

e2e_screen() { e2e_tmux capture-pane -p -t e2e; }
e2e_colors() { e2e_tmux capture-pane -p -e -t e2e; }

# The look of every cell, one pane row per line: background and reverse for a
# blank (whose foreground cannot be seen and which the terminal may have
# erased rather than written), foreground, background and bold, blink, reverse
# for any other character. capture-pane -e carries attributes over from row to
# row, so the state does too.
e2e_looks() {
    e2e_colors | LC_ALL=C awk '
        function reset() { fg = "39"; bg = "49"; bd = 0; bl = 0; rv = 0 }
        function apply(codes,   p, m, k, v) {
            m = split(codes, p, ";")
            if (m == 0) reset()
            for (k = 1; k <= m; k++) {
                v = p[k] + 0
                if (p[k] == "" || v == 0) reset()
                else if (v == 1) bd = 1
                else if (v == 22) bd = 0
                else if (v == 5) bl = 1
                else if (v == 25) bl = 0
                else if (v == 7) rv = 1
                else if (v == 27) rv = 0
                else if (v == 38 || v == 48) { c = v "." p[k + 1] "." p[k + 2]; k += 2
                                               if (v == 38) fg = c; else bg = c }
                else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || v == 39) fg = v
                else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107) || v == 49) bg = v
            }
        }
        BEGIN { reset() }
        {
            out = ""; n = length($0); i = 1
            while (i <= n) {
                ch = substr($0, i, 1)
                if (ch == "\033" && substr($0, i + 1, 1) == "[") {
                    j = i + 2
                    while (j <= n && substr($0, j, 1) != "m") j++
                    apply(substr($0, i + 2, j - i - 2)); i = j + 1; continue
                }
                i++
                if (ch >= "\200" && ch <= "\277") continue # inside a UTF-8 character
                if (ch == " ") out = out bg "/" rv " "
                else out = out fg "/" bg "/" bd bl rv " "
            }
            print out
        }'
}
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }
e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }
e2e_type() { e2e_tmux send-keys -t e2e -l "$1"; }
e2e_signal() { kill -s "$1" "$(cat "$E2E_TMP/pid")"; }
e2e_resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }

e2e_fail() {
    echo "FAIL: $1"
    if [ -n "$E2E_SOCK" ]; then
        echo "---- pane ----"
        e2e_screen 2>/dev/null
        echo "--------------"
    fi
    exit 1
}

e2e_pass() { echo "PASS"; exit 0; }

e2e_check() { eval "$1" || e2e_fail "$2"; }

# Polls with a deadline: a capture taken right after send-keys is often stale.
e2e_poll() {
    local secs=$1; shift
    local deadline=$((SECONDS + secs))
    while :; do
        "$@" && return 0
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

e2e_has_text() { e2e_screen | grep -qF -- "$1"; }
e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
e2e_lacks_text() { ! e2e_has_text "$1"; }

e2e_wait_text() { e2e_poll "${2:-10}" e2e_has_text "$1" || e2e_fail "timed out waiting for: $1"; }
e2e_wait_row() { e2e_poll "${3:-10}" e2e_row_has "$1" "$2" || e2e_fail "timed out waiting for row $1: $2"; }
e2e_wait_gone() { e2e_poll "${2:-10}" e2e_lacks_text "$1" || e2e_fail "still showing: $1"; }

e2e_wait_exit() {
    e2e_poll "${1:-10}" test -s "$E2E_TMP/rc" || e2e_fail "the program did not end"
    E2E_RC=$(cat "$E2E_TMP/rc")
}

e2e_expect_exit() {
    e2e_wait_exit "${2:-10}"
    [ "$E2E_RC" = "$1" ] || e2e_fail "exit code $E2E_RC, expected $1"
}

e2e_expect_restored() {
    local state
    state=$(e2e_tmux display -p -t e2e '#{alternate_on} #{cursor_flag} #{mouse_any_flag}')
    [ "$state" = "0 1 0" ] ||
        e2e_fail "terminal not restored (alternate_on cursor_flag mouse_any_flag = $state)"
    cmp -s "$E2E_TMP/stty.before" "$E2E_TMP/stty.after" ||
        e2e_fail "stty settings differ after the run: $(diff "$E2E_TMP/stty.before" "$E2E_TMP/stty.after")"
}

e2e_to_top_menu() {
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift
    e2e_run "${envs[@]}" -- "$TAVRINO_BIN" "$@"
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_row 6 " Tavrino Help "
}
