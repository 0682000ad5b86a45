set(SCREEN_SOURCES
    screen/video.cpp
    screen/win.cpp
    screen/winout.cpp
    screen/winlist.cpp
    screen/speaker.cpp
)
