tavrino_add_test(test_platform
    platform/textfile_test.cpp
)
