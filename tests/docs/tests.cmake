# tests that hold the documentation to the program
tavrino_add_test(test_docs
    docs/keys_test.cpp
    ui/ui_support.cpp
)

# Every option `tavrino --help` names is in the manual page and the bundled manual.
add_test(NAME docs.options COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/docs/options.sh)
set_tests_properties(docs.options PROPERTIES TIMEOUT 60 ENVIRONMENT "${TAVRINO_E2E_ENV}")
