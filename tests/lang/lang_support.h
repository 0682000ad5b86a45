// Helpers shared by the language tests: a fresh text store per test and the
// pieces language files are made of.
#pragma once

#include "base/path.h"
#include "lang/lang.h"
#include "platform/platform.h"
#include "support/fixture.h"

#include <cstdlib>
#include <string>

const std::string HeaderLine = "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\n";

// A language file with a GENERAL and a TAVRINO section of the given bodies.
inline std::string LangFile(const std::string& general, const std::string& tavrino) {
    return HeaderLine + "!\nGENERAL\n" + general + "!\nTAVRINO\n" + tavrino;
}

// Every "@" of an expected console text stands for the path of the file.
inline std::string WithPath(const std::string& text, const std::string& path) {
    std::string out;
    for (char c : text) {
        if (c == '@') {
            out += path;
        } else {
            out += c;
        }
    }
    return out;
}

// A search list of the current directory alone, as a start without KORAM from
// a program path without a directory gives.
inline void FreshSearchPath() {
    unsetenv("KORAM");
    Plat_Free(SearchPath.progDir);
    SearchPath = PathRecord{};
    Path_Init(nullptr);
}

class LangTest : public HeadlessTest {};
