# tests of lang/ (registered with tavrino_add_test and tavrino_add_e2e)
tavrino_add_test(test_lang
    lang/load_test.cpp
    lang/select_test.cpp
    lang/choose_test.cpp
    lang/text_test.cpp
    lang/data_test.cpp
    lang/scan_test.cpp
)

tavrino_add_e2e(lang_no_config.sh)
tavrino_add_e2e(lang_fallback.sh)
tavrino_add_e2e(lang_broken_english.sh)
tavrino_add_e2e(lang_build_tree.sh)
tavrino_add_e2e(lang_greek.sh)
tavrino_add_e2e(lang_locale.sh)
