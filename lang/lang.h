// The loaded texts and the language file loader.
#pragma once

constexpr int Lang_ErrorSlots = 81;
constexpr int Lang_MessageSlots = 101;
constexpr int Lang_TitleSlots = 6;
constexpr int Lang_ListSlots = 11;
constexpr int Lang_ListItems = 20; // 19 items and an empty slot

struct MessageRecord {
    char* errors[Lang_ErrorSlots] = {};
    char* messages[Lang_MessageSlots] = {};
    char* titles[Lang_TitleSlots] = {};
    char* lists[Lang_ListSlots][Lang_ListItems] = {};
};

extern MessageRecord MessageText;

enum class LangTable { Errors, Messages };

// The ERRORS texts the program asks for by number.
enum LangError : int {
    Errors_HelpCannotOpen = 1,
    Errors_TitleWindow = 3, // the title window cannot be opened
    Errors_HelpNotFound = 11,
    Errors_ScreenFirst = 12,
    Errors_EndInMenus = 13,
    Errors_BadCommandLine = 14,
};

// The MESSAGES texts the program asks for by number.
enum LangMessage : int {
    Messages_BadMode = 4, // the -V value is out of range
    Messages_SharedOrphan = 11,
    Messages_Orphan = 12,
    Messages_NameLineLost = 13,
    Messages_IndexMenuMissing = 14,
    Messages_IndexItemUnknown = 15,
    Messages_IndexMenuExtra = 16,
    Messages_MenuAmongScreens = 17,
    Messages_NotFound = 18,
    Messages_LineTooWide = 19,
    // The boxes that count the warnings of a load not shown one by one.
    Messages_MoreTooWide = 20,
    Messages_MoreMenus = 21,
    Messages_MoreNameLines = 22,
    Messages_MoreOrphans = 23,
};

// The text of ERRORS or MESSAGES number n, or, when the language file lacks
// it, a fallback naming the table and number (it holds no conversions).
const char* Lang_Text(LangTable table, int n);

// Loads the GENERAL section and then sectionName (put in capitals) of the file
// found along the search list into MessageText: a LangResult.
int Lang_Load(const char* fileName, char* sectionName);
// Frees every text of MessageText and empties every slot (each load starts so).
void Lang_Release();
// Loads the language the command line names (`language`, may be null), else
// config.dez's, else the locale's (lang/choose.h), else english.ost: Lang_Ok,
// or the program ends with exit code 1 when none loads.
int Lang_Select(const char* productName, const char* language = nullptr);
// The text between the first and the last double quote of a text line, its
// escapes resolved in place; null when the line has no closing quote.
char* Lang_ExtractText(char* line);

// Cuts the name at the first dot of its file part and at a line end; 0.
int Name_CutExtension(char* name);
