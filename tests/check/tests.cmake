# tests of the checkers (help/check, lang/check, base/diag, base/cache) and of
# the command line's long options, end to end without a terminal
tavrino_add_test(test_check
    check/help_check_test.cpp
    check/lang_check_test.cpp
    check/cache_test.cpp
    check/guard_test.cpp
    guard/agree.cpp
    check/help_ref_test.cpp
)

add_test(NAME e2e.shell_cli COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/shell_cli.sh)
set_tests_properties(e2e.shell_cli PROPERTIES TIMEOUT 300 ENVIRONMENT "${TAVRINO_E2E_ENV}")
tavrino_add_e2e(shell_deb.sh)
