# tests of base/ (registered with tavrino_add_test)
tavrino_add_test(test_base
    base/text_test.cpp
    base/rank_test.cpp
    base/match_test.cpp
)
