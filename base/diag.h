// The problems a check of a data file finds: each at its line, an error or a
// warning, printed in line order in the form editors jump to
// (FILE:LINE: error: TEXT), and counted for the summary and the exit code.
//
// The texts are the developer tool's console output and are built-in English,
// all of them in the one table of diag.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class DiagLevel : uint8_t { Warning, Error };

// One entry of the table of check texts; each is a printf format of the
// program's own (never of a data file).
enum class CheckText : uint8_t {
    // The run, and the command line's own console texts
    CannotRead,
    Summary,
    NoReference,
    Usage,    // --help before the options, which the command line's table gives
    UsageEnd, // --help after them
    StdinUnreadable,
    Version,
    NoHelpFile,
    HelpUnreadable,
    NoSuchScreen,
    // Help files: structure
    ScreenBeforeMenu,
    MenuAmongScreens,
    NoScreenPart,
    ScreenWithoutName,
    NoEnd,
    TextAfterEnd,
    KeywordCase,
    LineTooWide,
    LinePieces,
    // Help files: menus and screens
    ItemNamesNothing,
    MenuEmpty,
    TooManyItems,
    TooManyIntroLines,
    IntroTitleTooWide,
    ScreenTooLong,
    OrphanScreen,
    DuplicateMenu,
    DuplicateScreen,
    HotKeyTaken,
    CascadeRight,
    CascadeBottom,
    MenuCycle,
    ItemControl,
    InvalidUtf8,
    LooksUtf8,
    // Info manuals
    InfoEntryNamesNothing,
    InfoRefNamesNothing,
    InfoNodeUnreached,
    InfoTagMisplaced,
    InfoTagNoNode,
    InfoTagMissing,
    InfoPartMissing,
    NoInfoManual,
    // Language files
    LangNoHeader,
    LangBadHeader,
    LangNoSection,
    LangRepeatedSection,
    LangNumberRange,
    LangRepeatedNumber,
    LangListFull,
    LangLineTooLong,
    LangJoinTooLong,
    LangNoClosingQuote,
    LangPlusAtEnd,
    LangSearchStopped,
    LangUnknownKey,
    LangTextWithoutKey,
    LangMissing,
    LangExtra,
    LangConversions,
    LangTooLongForBox,
    // A translated help file against its original
    RefUnreadable,
    RefMenuCount,
    RefItemCount,
    RefItemKind,
    RefScreenCount,
    RefScreenOrder,
    RefScreenShort,
    RefScreenLong,
    RefLinkMissing,
    // Help files: links
    LinkNamesNothing,
    LinkNamesNothingNear,
    LinkUnclosed,
    LinksMisplaced,
    UnreachedScreen,
    Count
};

const char* Check_TextOf(CheckText id);

struct DiagEntry {
    int64_t line;
    DiagLevel level;
    std::string text;
    CheckText id;
};

struct DiagList {
    std::vector<DiagEntry> entries;
    int64_t errors = 0;
    int64_t warnings = 0;
};

// Adds a problem; the text is the table entry formatted with the arguments.
void Diag_Add(DiagList* list, int64_t line, DiagLevel level, CheckText id, ...);
// The problems in line order (those of one line in the order found), each as
// "FILE:LINE: error: TEXT" on standard output.
void Diag_Print(DiagList* list, const char* file);
// The text of a table entry formatted with the arguments, for the console.
std::string Diag_Format(CheckText id, ...);
