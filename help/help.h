// The help engine: the loaded help file's records and state, its message texts,
// the loader, the screen index and the navigation.
#pragma once

#include <cstdint>

struct TextFile;

constexpr int Help_MenuItems = 40;  // 39 items and a null entry
constexpr int Help_IntroLines = 15; // 14 lines and a null entry
constexpr int Help_PathSize = 128;
constexpr int Help_ScreenLineCap = 736;
constexpr int Help_LineSize = 256; // a line read from the help file, line end included

struct HelpMenu {
    char* title;
    char* items[Help_MenuItems];
    HelpMenu* next;
};

struct HelpScreen {
    char* name;
    int64_t offset; // position of the name line
    int16_t lines;
    int16_t referenced;
    HelpScreen* next;
};

struct HelpRecord {
    HelpMenu* menuHead = nullptr;
    HelpMenu* menuTail = nullptr;
    HelpScreen* screenHead = nullptr;
    HelpScreen* screenTail = nullptr;
    TextFile* helpFile = nullptr;
    char helpPath[Help_PathSize] = {};
    char* loadMessage = nullptr;
    char* lastLine = nullptr;
    char* introTitle = nullptr;
    char* introLines[Help_IntroLines] = {};
    // Navigation
    int16_t loaded = 0;
    char loadedPath[Help_PathSize] = {};
    int16_t cascadeRow = 0;
    int16_t cascadeCol = 0;
    char* screenLines[Help_ScreenLineCap + 1] = {};
};

extern HelpRecord HelpState;

// ---- Message texts ----------------------------------------------------------
extern int16_t initialized;
extern const char* HelpText[14]; // slots 1..13

enum HelpSlot {
    HT_SharedOrphan = 1, // MESSAGES 11
    HT_Orphan,           // MESSAGES 12
    HT_NameLineLost,     // MESSAGES 13
    HT_IndexMenuMissing, // MESSAGES 14
    HT_IndexItemUnknown, // MESSAGES 15
    HT_IndexMenuExtra,   // MESSAGES 16
    HT_MenuAmongScreens, // MESSAGES 17
    HT_NotFound,         // MESSAGES 18
    HT_LineTooWide,      // MESSAGES 19
    HT_CannotOpen,       // ERRORS 1
    HT_FileNotFound,     // ERRORS 11
    HT_ScreenFirst,      // ERRORS 12
    HT_EndInMenus,       // ERRORS 13
};

// The text of a slot, or a fallback naming it when the language file lacks it.
const char* Help_Text(HelpSlot slot);

int InitHelp_Messages(char* const* messages, int m1, int m2, int m3, int m4, int m5, int m6,
                      int m7, int m8, int m9, char* const* errors, int e1, int e2, int e3,
                      int e4);

// ---- Loader -------------------------------------------------------------------
int Help_Load(const char* path);
int Help_ShowIntro();
int Help_AddMenuLine(const char* line, int index);
HelpMenu* Help_NewMenu(const char* title);
int Help_AddScreen(int64_t fileSize);
HelpScreen* Help_ReadScreenHead(int64_t fileSize);
int64_t Help_CheckOffset(const char* name, int64_t offset);
int Str_DisplayWidth(const char* s);

// ---- Screen index ----------------------------------------------------------------
HelpScreen* Index_Load(HelpMenu* menus, TextFile* helpFile, const char* helpPath);
int Index_Write(HelpMenu* menus, HelpScreen* screens, int64_t fileSize, const char* helpPath);
// The index's path for a help file: the extension of the file-name part becomes
// ".cks" (appended when there is none).
bool Index_PathFor(const char* helpPath, char* out, int size);

// ---- Navigation ----------------------------------------------------------------
int Help_Run(const char* fileName, int startFlag);
int Help_RunTopic(const char* screenName, const char* fileName);
int Help_Walk(const char* name, int nesting);
int Help_Free();
HelpMenu* Help_FindMenu(const char* name);
HelpScreen* Help_FindScreen(const char* name);
int Help_ShowScreen(HelpScreen* screen);
void Help_ReadScreenLines(HelpScreen* screen);
void Help_FreeScreenLines(HelpScreen* screen);
