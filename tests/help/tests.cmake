# tests of help/ (registered with tavrino_add_test and tavrino_add_e2e)
tavrino_add_test(test_help
    help/support.cpp
    help/texts_test.cpp
    help/load_test.cpp
    help/index_test.cpp
    help/nav_test.cpp
    help/warn_test.cpp
    help/diff_test.cpp
    help/find_test.cpp
    help/part_test.cpp
    help/scan_test.cpp
    help/pageaids_test.cpp
    help/findui_test.cpp
    help/info_test.cpp
    help/goto_test.cpp
)

tavrino_add_e2e(help_walk.sh)
tavrino_add_e2e(help_topic.sh)
tavrino_add_e2e(help_break.sh)
tavrino_add_e2e(help_index.sh)
tavrino_add_e2e(help_load.sh)
tavrino_add_e2e(help_load_message.sh)
tavrino_add_e2e(help_find.sh)
tavrino_add_e2e(help_goto.sh)
tavrino_add_e2e(help_changed.sh)
tavrino_add_e2e(help_info.sh)
