set(HELP_SOURCES
    help/texts.cpp
    help/state.cpp
    help/load.cpp
    help/index.cpp
    help/nav.cpp
)
