set(UI_SOURCES
    ui/key.cpp
    ui/format.cpp
    ui/msg.cpp
    ui/menu.cpp
    ui/pager.cpp
    ui/show.cpp
)
