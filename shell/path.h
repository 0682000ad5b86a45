// The ordered list of directories every data file is looked up along.
#pragma once

constexpr int Path_MaxEntries = 20;
constexpr int Path_FoundSize = 256;

struct PathRecord {
    char* progDir = nullptr;
    const char* SearchList[Path_MaxEntries + 1] = {};
    const char* lastHit = nullptr;
    char foundPath[Path_FoundSize] = {};
};

extern PathRecord SearchPath;

int Path_Init(const char* argv0);
const char* Path_Find(const char* name);
