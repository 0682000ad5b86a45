set(BASE_SOURCES
    base/str.cpp
    base/fatal.cpp
    base/path.cpp
    base/diag.cpp
    base/cache.cpp
    base/text.cpp
)
