# tests of screen/ (registered with tavrino_add_test and tavrino_add_e2e)
tavrino_add_test(test_screen
    screen/video_test.cpp
    screen/win_test.cpp
    screen/winout_test.cpp
    screen/text_test.cpp
    screen/winlist_test.cpp
    screen/speaker_test.cpp
    screen/size_test.cpp
)
tavrino_add_e2e(screen_layers.sh)
tavrino_add_e2e(screen_modes.sh)
tavrino_add_e2e(screen_utf8.sh)
