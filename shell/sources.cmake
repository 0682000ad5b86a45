set(SHELL_SOURCES
    shell/start.cpp
    shell/path.cpp
)
