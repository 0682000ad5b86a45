tavrino_add_test(test_platform
    platform/textfile_test.cpp
    platform/keys_test.cpp
    platform/look_test.cpp
    platform/cp437_test.cpp
)

tavrino_add_e2e(terminal_terms.sh)
tavrino_add_e2e(terminal_resize.sh)
tavrino_add_e2e(terminal_signals.sh)
tavrino_add_e2e(terminal_tty.sh)
tavrino_add_e2e(terminal_output.sh)
tavrino_add_e2e(terminal_keys.sh)
