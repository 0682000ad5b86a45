// A check of a language file without loading it: one pass with the loader's
// reads and rules, each problem at its line, and a comparison of its texts
// with those of the English file. Nothing is written.
#pragma once

#include "base/diag.h"

#include <cstdint>
#include <string>
#include <vector>

struct LangCheckText {
    std::string text; // escapes resolved
    int64_t line = 0; // 0: the slot has no text
};

struct LangCheckSection {
    std::string name;
    int64_t line = 0; // the name line
    std::vector<LangCheckText> errors;
    std::vector<LangCheckText> messages;
};

struct LangOutline {
    std::vector<LangCheckSection> sections;
};

// Reads the file once; false when it cannot be read.
bool LangCheck_Scan(const char* path, LangOutline* outline, DiagList* diag);
// The file's texts against those of the reference, section by section.
void LangCheck_Compare(const LangOutline& file, const LangOutline& reference,
                       const char* referenceName, DiagList* diag);
// The conversions of a format as a comparable list, such as "%s %d".
std::string LangCheck_Conversions(const char* format);
// True when the text, its conversions left empty, fits the message box's two rows.
bool LangCheck_FitsBox(const char* text);
// The whole check; `reference` may be null (no comparison). False when the
// file cannot be read.
bool LangCheck_File(const char* path, const char* reference, DiagList* diag);
