# tests of ui/ (registered with tavrino_add_test and tavrino_add_e2e)
tavrino_add_test(test_ui
    ui/key_test.cpp
    ui/format_test.cpp
    ui/msg_test.cpp
    ui/menu_test.cpp
    ui/pager_test.cpp
    ui/pagelinks_test.cpp
    ui/mouse_test.cpp
    ui/pagekeys_test.cpp
    ui/listwin_test.cpp
    ui/pagewide_test.cpp
    ui/ui_support.cpp
)

tavrino_add_e2e(ui_keys.sh)
tavrino_add_e2e(ui_msgbox.sh)
tavrino_add_e2e(ui_break.sh)
tavrino_add_e2e(ui_pagesearch.sh)
