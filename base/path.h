// The ordered list of directories every data file is looked up along.
#pragma once

#include <climits>

constexpr int Path_MaxEntries = 20;
// Any path the system can open, its terminator included.
constexpr int Path_FoundSize = PATH_MAX;

struct PathRecord {
    char* progDir = nullptr;
    char* koramBlock = nullptr; // the KORAM entries, one after another
    int count = 0;              // entries in SearchList
    const char* SearchList[Path_MaxEntries + 1] = {};
    const char* lastHit = nullptr;
    char foundPath[Path_FoundSize] = {};
};

extern PathRecord SearchPath;

// Builds the search list from the program's path and KORAM: 0 when KORAM named
// directories, -1 when it is unset or empty. A second call starts afresh.
int Path_Init(const char* argv0);
// The path of the first directory on the list (the last hit tried second) that
// holds the file, in a buffer the next call overwrites; a name with a '/' is
// only tested as it is. Null when none does.
const char* Path_Find(const char* name);
// Frees what Path_Init built and empties the list.
void Path_Release();
