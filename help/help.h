// The help engine: the loaded help file's records and state, its message texts,
// the loader, the screen index and the navigation.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

struct TextFile;
struct FindPattern;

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
    // How the file's parts read: the file began with a byte-order mark (every
    // part UTF-8); the header and menus are UTF-8; the screen last read is.
    // The records keep names as the file holds them, for matching; what is
    // shown is converted with these.
    bool bom = false;
    bool menusUtf8 = false;
    bool screenUtf8 = false;
    // The file was made from an info manual: its lines are no author's, so
    // the loader does not hold them to the screen's width.
    bool madeFromInfo = false;
    // The header holds ::LINKS: braces in screen text are link markup.
    bool links = false;
    // The help file as it was when it was read; a file on disk that no longer
    // matches it has changed, and the records no longer describe it.
    FileIdentity identity;
    // Counts the loads, so that whoever holds records across a page or a
    // search can tell that they were replaced.
    uint32_t generation = 0;
    bool reloading = false; // a load after a change: no intro page
    // Navigation
    int16_t loaded = 0;
    char loadedPath[Help_PathSize] = {};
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
// Help_FindMadeScreen for each of `count` names, the first record of each name
// or null in `found`: a menu's items at once. Menus mostly name screens in file
// order, so the record after the one found before is tried first, and the
// name table is read only when that is not the one.
void Help_FindMadeScreens(const std::string_view* names, int count, HelpScreen** found);
// Releases every record, the header texts and the open help file whatever
// `loaded` says; Help_Free is this for a loaded file.
void Help_Release();
// Changes whenever screen records are made, adopted or released, so a table
// built over them knows when it is out of date.
uint64_t Help_ScreensVersion();
// How many times the records were released: what is built from them holds
// while this stays the same.
uint32_t Help_Releases();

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

// Takes the help engine's thirteen texts from the tables (MESSAGES m1..m9,
// ERRORS e1..e4); 0, or -1 for a number outside the tables.
int InitHelp_Messages(char* const* messages, int m1, int m2, int m3, int m4, int m5, int m6, int m7,
                      int m8, int m9, char* const* errors, int e1, int e2, int e3, int e4);

// ---- Loader -------------------------------------------------------------------
// Loads the help file: Help_Ok, Help_IntroEsc, Help_CannotOpen,
// Help_ScreenFirst or Help_EndInMenus (the records are released on failure).
int Help_Load(const char* path);
// The intro page, then the load message; Dialog_Esc when the intro was left with Esc.
int Help_ShowIntro();
// Line `index` of a menu block (0 the title); always 0.
int Help_AddMenuLine(const char* line, int index);
// A new, empty menu record titled `title`; memory running short ends the program.
HelpMenu* Help_NewMenu(const char* title);
// The screen whose name line comes next, appended; Help_Ok, or Help_EndInMenus
// when the file ends before the name line.
int Help_AddScreen(int64_t fileSize);
// The screen record of the name line that comes next; null at the end of the file.
HelpScreen* Help_ReadScreenHead(int64_t fileSize);
// Where the name line of `name` really begins, at `offset` or up to nine bytes
// before it; when it is found at neither, offset - 6 (not below 0) after a warning.
int64_t Help_CheckOffset(const char* name, int64_t offset);
// The widest line, in columns, that a page of the screen can show.
int Help_WidthAllowed();
// True for a line (its line end removed) that ends a screen's text: ::SCREEN,
// ::MENU or ::END. Whoever reads a screen's text stops where the full pass does.
bool Help_EndsScreen(const char* line);
bool Help_EndsScreenText(const char* text, size_t length);

// ---- Screen index ----------------------------------------------------------------
// The screen list of a usable index (orphans reported), or null when there is
// none or it does not fit the help file: the caller then makes the full pass.
HelpScreen* Index_Load(HelpMenu* menus, TextFile* helpFile, const char* helpPath);
// Writes the index, replacing the old one in one step; Index_Written or
// Index_NotWritten (the old index then stays).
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

// The steps of Index_Load, each Index_Usable or Index_Unusable.
int Index_Parse(const char* helpPath, IndexLists* lists);
int Index_CheckMenus(HelpMenu* menus, IndexMenu* indexMenus, HelpScreen* screens,
                     const char* helpPath);
// `screensStart` is where the first name line must be: right after the
// ::SCREEN line that ends the menus.
int Index_CheckFile(HelpScreen* screens, TextFile* helpFile, int64_t storedSize,
                    int64_t screensStart);
void Index_ReportOrphans(HelpScreen* screens);
void Index_FreeLists(IndexMenu* menus, HelpScreen* screens);

// The index's path for a help file: the extension of the file-name part becomes
// ".cks" (appended when there is none; a leading dot of the name is not one).
// False, with an empty `out`, when it does not fit in `size` bytes.
bool Index_PathFor(const char* helpPath, char* out, int size);

// ---- Navigation ----------------------------------------------------------------
// Finds the help file along the search list and walks its menus: Help_Ok (also
// when the intro was left with Esc), or the loader's failure, Help_NoFile or
// Help_NotInitialised.
int Help_Run(const char* fileName, int startFlag);
// Shows the screen of that name (a box when there is none): the results of Help_Run.
int Help_RunTopic(const char* screenName, const char* fileName);
// Loads the file as Help_RunTopic does and shows the list of the screens that
// hold the text, until it is closed; results as Help_RunTopic's.
int Help_RunFind(const char* text, const char* fileName);
// One level of the walk (nesting 0 loads the file and opens the top menu):
// Help_Ok when the level ends normally, Help_Unwind when every level is to close.
int Help_Walk(const char* name, int nesting);
// Releases a loaded file: Help_Freed, or Help_NotLoaded.
int Help_Free();
// The first menu or screen record of that name, or null.
HelpMenu* Help_FindMenu(const char* name);
HelpScreen* Help_FindScreen(const char* name);
// Pages through the screen; 0 when the page was closed, 1 when it was left with Esc.
int Help_ShowScreen(HelpScreen* screen);
// Help_ShowScreen opened on a search for `pattern` (null: none), its current
// match the first on or after line `line`, n and N stepping from there.
int Help_ShowScreenFound(HelpScreen* screen, const FindPattern* pattern, int line);
// The screen's page opened at top line `top`, as a mark opens it.
int Help_ShowScreenAt(HelpScreen* screen, int top);
// Reads the screen's lines into the help state (up to its keyword line, at most
// 736); a count that proves wrong drops the index. False, with no lines, when
// the line at the recorded position is not the screen's name line.
bool Help_ReadScreenLines(HelpScreen* screen);
// Before a page or a search: when the help file on disk is no longer the one
// read, says so and reads it again (no intro page). True when the records were
// replaced, or lost when the new file would not load (`loaded` is then 0).
bool Help_NoticeChange();
// Frees the lines Help_ReadScreenLines read.
void Help_FreeScreenLines(HelpScreen* screen);
// Reads the lines of a screen about to be shown, the help file read anew first
// when it changed (Help_NoticeChange) or when the name line is not where it was
// recorded: the screen's record (a new one after a new read), or null when
// there is nothing to show, with *result 0 (the screen is gone, after a box
// saying so) or 1 (the file is lost).
HelpScreen* Help_PrepareScreen(HelpScreen* screen, int* result);
// True when a link to the screen `name` opens another info manual instead:
// the walk that showed the page then unwinds and opens it. Only a page the
// walk opened from a menu leaves so; elsewhere the screen shows as a page.
bool Help_LeaveFor(const char* name);
// True while the walk unwinds to open another manual.
bool Help_Leaving();
// The links of the screen Help_ReadScreenLines read last, in line and column
// order (none when the file did not opt in with ::LINKS); its lines hold the
// text as shown, without the markup.
struct HelpLink;
const std::vector<HelpLink>& Help_ScreenLinks();
