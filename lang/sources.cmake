set(LANG_SOURCES
    lang/load.cpp
    lang/select.cpp
    lang/choose.cpp
    lang/check.cpp
)
