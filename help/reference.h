// A translated help file held against its original, position by position:
// the same menus with the same number of items, each item opening a menu or
// a screen as the original's does, the screens in the same order and of a
// like length. Each problem is reported at its line of the translation and
// names the original's file and line.
#pragma once

#include "base/diag.h"
#include "help/check.h"

#include <cstdint>
#include <string>
#include <vector>

// The links of each screen, by the screen's position in the file: the name a
// link opens and the line it stands on; HelpRef_File fills them from the scan.
using HelpRefLinks = std::vector<std::vector<OutlineItem>>;

struct HelpRefFile {
    const char* path; // as the messages name it
    HelpOutline outline;
    HelpRefLinks links; // empty: none known
};

// The comparison of two outlines; `diag` gets the translation's problems.
void HelpRef_Compare(const HelpRefFile& original, const HelpRefFile& translation, DiagList* diag);
// Reads both files and compares them; false when the translation cannot be
// read (an original that cannot be read is an error in `diag`).
bool HelpRef_File(const char* original, const char* translation, const HelpCheckOptions& options,
                  DiagList* diag);
