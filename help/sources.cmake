set(HELP_SOURCES
    help/texts.cpp
    help/state.cpp
    help/loadwarn.cpp
    help/load.cpp
    help/index.cpp
    help/nav.cpp
)
