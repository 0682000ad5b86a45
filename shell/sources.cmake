set(SHELL_SOURCES
    shell/start.cpp
    shell/cli.cpp
    shell/options.cpp
)
