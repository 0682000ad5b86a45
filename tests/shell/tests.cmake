# tests of shell/ (registered with tavrino_add_test and tavrino_add_e2e)
tavrino_add_test(test_shell
    shell/options_test.cpp
    shell/path_test.cpp
    shell/exit_test.cpp
    shell/main_test.cpp
    shell/exit_report.cpp
)

tavrino_add_e2e(shell_title.sh)
tavrino_add_e2e(shell_mono.sh)
tavrino_add_e2e(shell_missing.sh)
tavrino_add_e2e(shell_file.sh)
tavrino_add_e2e(shell_esc.sh)
tavrino_add_e2e(shell_options.sh)
tavrino_add_e2e(shell_pipe.sh)
tavrino_add_e2e(shell_console.sh)
tavrino_add_e2e(shell_signals.sh)
tavrino_add_e2e(shell_install.sh)
