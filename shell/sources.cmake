set(SHELL_SOURCES
    shell/start.cpp
)
