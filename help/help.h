// The help engine: the loaded help file's records and state, its message texts,
// the loader, the screen index and the navigation.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

struct TextFile;

constexpr int Help_MenuItems = 40;  // 39 items and a null entry
constexpr int Help_IntroLines = 15; // 14 lines and a null entry
// Any path the system can open, its terminator included.
constexpr int Help_PathSize = PATH_MAX;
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

// ---- Records ---------------------------------------------------------------------
// A help file of a million screens must not cost two heap blocks a screen: the
// screen records are cut from large blocks in the order they are made, their
// names and the menus' titles and items from blocks of text, and all of it is
// released at once. The lists are extended only through these calls (or
// replaced whole after a release), which keeps the name tables of
// Help_FindMenu and Help_FindScreen in step with them.
void Help_AppendMenu(HelpMenu* menu);
void Help_AppendScreen(HelpScreen* screen);
// Makes a complete list (from the screen index) the help state's screen list.
void Help_AdoptScreens(HelpScreen* head);
// A new screen record with a copy of the `length` bytes of `name`, cut after
// every record made before it; memory running short ends the program.
HelpScreen* Help_NewScreen(const char* name, size_t length);
// Releases `head` and every record made after it (a list is always the last
// records made); a record from elsewhere is left alone.
void Help_FreeScreens(HelpScreen* head);
// A copy of `length` bytes and a terminator among the menus' texts, released
// with them; memory running short ends the program.
char* Help_CopyMenuText(const char* text, size_t length);
// Brings the name tables up to every record made so far; Help_Load does it
// before it returns, so the first look-up costs no more than the next one.
void Help_IndexNames();
// The first screen record made (since the last release) that bears `name`,
// and whether another one bears it too; for the checks of the screen index,
// which run before its list becomes the help state's.
HelpScreen* Help_FindMadeScreen(const char* name, size_t length, bool* shared);
// Releases every record, the header texts and the open help file whatever
// `loaded` says; Help_Free is this for a loaded file.
void Help_Release();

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
// MESSAGES number n of the language file, or `english` when it lacks it; for
// the texts the help engine shows beyond its thirteen slots.
const char* Help_MessageOr(int number, const char* english);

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
// The widest line, in columns, that a page of the screen can show.
int Help_WidthAllowed();
// True for a line (its line end removed) that ends a screen's text: ::SCREEN,
// ::MENU or ::END. Whoever reads a screen's text stops where the full pass does.
bool Help_EndsScreen(const char* line);
bool Help_EndsScreenText(const char* text, size_t length);

// ---- Screen index ----------------------------------------------------------------
HelpScreen* Index_Load(HelpMenu* menus, TextFile* helpFile, const char* helpPath);
int Index_Write(HelpMenu* menus, HelpScreen* screens, int64_t fileSize, const char* helpPath);
// Removes the help file's index (beside it and in the cache), so the next
// start reads the whole file; what is not a regular file is left alone.
void Index_Discard(const char* helpPath);
// One menu name of an index file, while Index_Load runs.
struct IndexMenu {
    char* name;
    int16_t matched;
    IndexMenu* next;
};

// What Index_Parse read; the lists hold exactly the records built so far, also
// after a failure halfway.
struct IndexLists {
    IndexMenu* menus = nullptr;
    IndexMenu* menuTail = nullptr;
    HelpScreen* screens = nullptr;
    HelpScreen* screenTail = nullptr;
    int64_t storedSize = 0;
};

// The steps of Index_Load, each 0 for success and -1 for failure.
int Index_Parse(const char* helpPath, IndexLists* lists);
int Index_CheckMenus(HelpMenu* menus, IndexMenu* indexMenus, HelpScreen* screens,
                     const char* helpPath);
int Index_CheckFile(HelpScreen* screens, TextFile* helpFile, int64_t storedSize);
void Index_ReportOrphans(HelpScreen* screens);
void Index_FreeLists(IndexMenu* menus, HelpScreen* screens);

// The index's path for a help file: the extension of the file-name part becomes
// ".cks" (appended when there is none; a leading dot of the name is not one).
// False, with an empty `out`, when it does not fit in `size` bytes.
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
