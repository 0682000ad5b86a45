// What the dialogs take from the help engine: the matching behind the page
// search and their texts from the language file.
#pragma once

#include "ui/pagesearch.h"

#include <vector>

// Every match of the pattern in the lines, as Find_InLines finds them.
void Help_FindInPage(const char* const* lines, const char* pattern, std::vector<PageMatch>* out);
// The dialogs' texts from MESSAGES 30 to 49 and 60 to 69 of the loaded language file, the
// built-in English where a text is missing.
void InitHelp_DialogTexts();
