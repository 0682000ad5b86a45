tavrino_add_test(test_platform
    platform/textfile_test.cpp
    platform/termkeys_test.cpp
    platform/look_test.cpp
    platform/cp437_test.cpp
    platform/ports_test.cpp
    platform/utf8_test.cpp
    platform/console_test.cpp
)

tavrino_add_e2e(terminal_terms.sh)
tavrino_add_e2e(terminal_resize.sh)
tavrino_add_e2e(terminal_size.sh)
tavrino_add_e2e(terminal_signals.sh)
tavrino_add_e2e(terminal_tty.sh)
tavrino_add_e2e(terminal_output.sh)
tavrino_add_e2e(terminal_picture.sh)
tavrino_add_e2e(terminal_keys.sh)
tavrino_add_e2e(terminal_mouse.sh)

# The real backend alone under a small driver, for the end-to-end tests of its
# exit paths, break routine, ticks and decoded keys.
add_executable(terminal_probe platform/terminal_probe.cpp)
tavrino_options(terminal_probe)
target_link_libraries(terminal_probe PRIVATE tavrino_platform_terminal tavrino_platform_common PkgConfig::NCURSESW)
tavrino_add_e2e(terminal_probe.sh)
tavrino_add_e2e(terminal_glyphs.sh)
tavrino_add_e2e(robust_odd_files.sh)
tavrino_add_e2e(robust_long_load.sh)
tavrino_add_e2e(robust_memory.sh)
set_tests_properties(e2e.robust_memory PROPERTIES SKIP_RETURN_CODE 77)
