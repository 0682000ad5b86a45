// The ordered list of directories every data file is looked up along.
#pragma once

#include <climits>

constexpr int Path_MaxEntries = 20;
// Any path the system can open, its terminator included.
constexpr int Path_FoundSize = PATH_MAX;

struct PathRecord {
    char* progDir = nullptr;
    const char* SearchList[Path_MaxEntries + 1] = {};
    const char* lastHit = nullptr;
    char foundPath[Path_FoundSize] = {};
};

extern PathRecord SearchPath;

int Path_Init(const char* argv0);
const char* Path_Find(const char* name);
