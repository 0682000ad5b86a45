#!/usr/bin/env bash
# Smoke runs under the terminal types and locales people use: start, open a
# menu and a page, leave; the frames read as frames, keys work, the terminal is
# restored.
source "$(dirname "$0")/lib.sh"
e2e_init
e2e_data

# capture-pane gives cells drawn in the alternate character set as their raw
# letters (l q k for the top corners and line), so either form counts.
frame_drawn() { e2e_row 0 | grep -Eq '^(╒═|┌─|\+-|lq)'; }

for term in xterm-256color xterm screen tmux-256color vt100 linux; do
    for locale in C.UTF-8 C; do
        E2E_TERM=$term e2e_to_top_menu LC_ALL=$locale
        e2e_keys R
        e2e_wait_text "Exit codes"
        e2e_keys E
        e2e_wait_row 0 "Exit codes"
        frame_drawn || e2e_fail "no frame on the page's top row under $term / $locale"
        e2e_keys Escape
        e2e_wait_text "Finding files"
        e2e_keys Escape
        e2e_expect_exit 0
        e2e_expect_restored
        e2e_tmux kill-server
        echo "ok: $term / $locale"
    done
done
e2e_pass
