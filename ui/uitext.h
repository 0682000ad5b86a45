// The texts the dialogs show of their own (the page search, the position on
// a long page, the key help), with built-in English. The layer that reads the
// language file replaces them at start-up; MESSAGES number
// UiText_FirstMessage + id holds each one.
#pragma once

enum UiTextId : int {
    UiText_FindPrompt,    // before the pattern typed
    UiText_NotFound,      // the pattern matches nothing
    UiText_Wrapped,       // n or N went round an end of the text
    UiText_Lines,         // %d first line shown, %d last line shown, %d lines in all
    UiText_MatchCount,    // %d the current match, %d the matches in all
    UiText_PageKeysTitle, // the key help of a page
    UiText_MenuKeysTitle, // the key help of a menu
    UiText_PageKeys1,     // the key help of a page, a few lines each ("\n" between)
    UiText_PageKeys2,
    UiText_PageKeys3,
    UiText_PageKeys4,
    UiText_PageKeys5,
    UiText_PageKeys6,
    UiText_MenuKeys1, // the key help of a menu, likewise
    UiText_MenuKeys2,
    UiText_MenuKeys3,
    UiText_MenuKeys4,
    UiText_ListKeysTitle, // the key help of a list (the find results)
    UiText_ListKeys1,     // the key help of a list, likewise
    UiText_ListKeys2,
    UiText_FirstBlockEnd,
    // MESSAGES 81 to 89, after the language notice.
    UiText_Column = 51, // %d the line column on the pane's left edge, counted from 1
    UiText_Copied,      // %d the lines copied
    UiText_MarkSet,     // %s the mark's letter
    UiText_NoMark,      // %s the letter of a mark not set
    UiText_PageKeys7,   // more of the key help of a page
    UiText_PageKeys8,
    UiText_PageKeys9,
    UiText_PageKeys10,
    UiText_MenuKeys5, // more of the key help of a menu
    UiText_Count,
};

// MESSAGES numbers 30 to 49 and 81 to 89 belong to these texts: the language
// file's number of a text is UiText_FirstMessage + id.
constexpr int UiText_FirstMessage = 30;
constexpr int UiText_LastMessage = 49;
static_assert(UiText_FirstMessage + UiText_FirstBlockEnd - 1 == UiText_LastMessage);
static_assert(UiText_FirstMessage + UiText_Column == 81);
static_assert(UiText_FirstMessage + UiText_Count - 1 == 89);
// False for the ids between the two blocks, which name no text.
bool UiText_Exists(int id);

// The text in use: the one set, else the built-in English.
const char* UiText_Get(UiTextId id);
// Keeps a copy of the text; null or blank goes back to the built-in English.
void UiText_Set(UiTextId id, const char* text);
// Every text back to the built-in English.
void UiText_Reset();
