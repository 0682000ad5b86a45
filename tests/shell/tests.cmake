# tests of shell/ (registered with tavrino_add_test and tavrino_add_e2e)
tavrino_add_test(test_shell
    shell/options_test.cpp
    shell/path_test.cpp
    shell/exit_test.cpp
    shell/main_test.cpp
    shell/exit_report.cpp
)
