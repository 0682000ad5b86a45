set(LANG_SOURCES
    lang/load.cpp
    lang/select.cpp
    lang/check.cpp
)
