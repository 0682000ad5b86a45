tavrino_add_test(test_platform
    platform/textfile_test.cpp
    platform/keys_test.cpp
    platform/look_test.cpp
    platform/cp437_test.cpp
)
