#!/usr/bin/env bash
# Signals while the screen is up: the interrupt signal reaches the break
# routine (exit code 1); terminating signals and crashes restore the terminal
# first and then end the program by the signal itself, so the parent sees it.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data
# A session of its own keeps the tmux server up between runs: killing the last
# session would end the server while the next run tries to start in it.
e2e_tmux new-session -d -s keep "sleep 3600"

screen_given_back() { [ "$(e2e_tmux display -p -t e2e '#{alternate_on}')" = 0 ]; }

# A sanitizer build would report the crash signals itself and exit with 1.
NO_SANITIZER_HANDLERS="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"

run_and_signal() {
    e2e_tmux kill-session -t e2e 2>/dev/null
    e2e_run "$NO_SANITIZER_HANDLERS" -- "$TAVRINO_BIN"
    e2e_wait_text "Welcome to Tavrino"
    e2e_keys Enter
    e2e_wait_row 8 "Getting started"
    e2e_signal "$1"
}

for row in "INT 1" "TERM 143" "HUP 129" "QUIT 131" "SEGV 139" "ABRT 134" "BUS 135" "FPE 136" "ILL 132"; do
    set -- $row
    run_and_signal "$1"
    e2e_wait_exit
    [ "$E2E_RC" = "$2" ] || e2e_fail "SIG$1: exit status $E2E_RC, expected $2"
    e2e_expect_restored
done

# Stopped and continued under a job-control shell: the terminal is given back
# meanwhile, then the picture comes back with fg and keys still work.
e2e_tmux kill-session -t e2e 2>/dev/null
e2e_tmux new-session -d -s e2e -x 80 -y 25 "cd '$E2E_TMP' && PS1='ready> ' bash --norc --noprofile -i"
e2e_wait_text "ready>"
rm -f "$E2E_TMP/pid"
e2e_type "TERM=xterm-256color sh -c 'echo \$\$ >pid; exec \"\$0\"' '$TAVRINO_BIN'"
e2e_keys Enter
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 8 "Getting started"
e2e_signal TSTP
e2e_wait_text "Stopped"
[ "$(e2e_tmux display -p -t e2e '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
    e2e_fail "a stopped program should give the terminal back"
e2e_type "fg"
e2e_keys Enter
e2e_wait_row 8 "Getting started"
e2e_keys Down Enter
e2e_wait_text "Tavrino shows a help file"
e2e_keys Escape
e2e_wait_row 8 "Getting started"
e2e_keys Escape
e2e_poll 10 screen_given_back || e2e_fail "the program did not end"
e2e_type 'echo "status $?"'
e2e_keys Enter
e2e_wait_text "status 0"
[ "$(e2e_tmux display -p -t e2e '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
    e2e_fail "the terminal should be restored at the end"
e2e_pass
