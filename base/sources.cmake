set(BASE_SOURCES
    base/str.cpp
    base/fatal.cpp
    base/path.cpp
    base/text.cpp
)
