set(LANG_SOURCES
    lang/scan.cpp
    lang/load.cpp
    lang/select.cpp
    lang/choose.cpp
    lang/check.cpp
)
