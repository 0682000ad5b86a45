// What the dialogs take from the help engine: their texts from the language
// file.
#pragma once

// The dialogs' texts from MESSAGES 30 to 49 and 60 to 69 of the loaded language file, the
// built-in English where a text is missing.
void InitHelp_DialogTexts();
