/*
 * Collects the problems a check finds and prints them, with the wording drawn from one table
 * indexed by CheckText. Diag_Add and Diag_Format both hand their variable arguments to FormatList,
 * which fetches the format through Check_TextOf. Diag_Add also keeps the list's counters in step
 * with its entries. Diag_Print belongs after the last addition, since it sorts the list before
 * writing it, and it leaves the counters to the caller.
 */
#include "base/diag.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The id repeats what the row's position already says, so that Check_TextOf can notice a row out
// of place.
struct TextRow {
    CheckText id;
    // The conversions fix the number, order and types of the arguments, so changing one means
    // changing each call that uses the id. A %lld needs a long long, and a %s a C string, not a
    // std::string.
    const char* text;
};

// Every text of the checker, in English.
const TextRow Texts[] = {
    {CheckText::CannotRead, "cannot be read (missing, not a regular file, or no permission)"},
    {CheckText::Summary, "tavrino --check: %d file(s), %lld error(s), %lld warning(s)\n"},
    {CheckText::NoReference,
     "no english.ost along the search list to compare with (see --reference)"},
    {CheckText::Usage,
     "Usage: tavrino [OPTION]... [NAME]\n"
     "Shows the help file tavrino.hlp (found along the search list) from its top\n"
     "menu, or with NAME the screen of that name alone.\n"
     "\n"},
    {CheckText::UsageEnd,
     "\n"
     "A long option may be shortened while it stays unambiguous (--vers).\n"
     "Exit codes: 0 normal end; 1 an error (a bad option, a missing file, problems\n"
     "found by --check); 2 a file --check cannot read.\n"},
    {CheckText::StdinUnreadable, "tavrino: standard input cannot be kept for reading again (%s)\n"},
    {CheckText::Version, "tavrino %s\n"},
    {CheckText::NoHelpFile, "tavrino: the help file \"%s\" was not found\n"},
    {CheckText::HelpUnreadable, "tavrino: the help file \"%s\" cannot be read\n"},
    {CheckText::NoSuchScreen, "tavrino: the help file \"%s\" has no screen named \"%s\"\n"},
    {CheckText::ScreenBeforeMenu, "::SCREEN before any ::MENU: the menus must come first"},
    {CheckText::MenuAmongScreens,
     "::MENU after the first ::SCREEN: the block is skipped up to the next ::SCREEN"},
    {CheckText::NoScreenPart, "the file ends before its first ::SCREEN line"},
    {CheckText::ScreenWithoutName, "::SCREEN on the last line, without a name line"},
    {CheckText::NoEnd, "no ::END line: the last screen runs to the end of the file"},
    {CheckText::TextAfterEnd, "text after ::END is never read"},
    {CheckText::KeywordCase,
     "\"%s\" is not the keyword %s (upper case, nothing after it); it is read as %s"},
    {CheckText::LineTooWide, "line is %d columns wide, wider than the %d a %d-column screen shows"},
    {CheckText::LinePieces, "line is longer than 253 characters and is read as several lines"},
    {CheckText::ItemNamesNothing, "item \"%s\" names neither a menu nor a screen"},
    {CheckText::MenuEmpty, "menu \"%s\" has no items and cannot be shown"},
    {CheckText::TooManyItems,
     "menu \"%s\" has more than 39 items: this one and the rest are dropped"},
    {CheckText::TooManyIntroLines,
     "the intro has more than 14 lines: this one and the rest are dropped"},
    {CheckText::IntroTitleTooWide,
     "the intro title is %d columns wide, wider than the %d a %d-column screen shows in the "
     "intro page's frame: the page is shown without its title"},
    {CheckText::ScreenTooLong, "screen \"%s\" has %lld lines; only the first 736 are shown"},
    {CheckText::OrphanScreen, "screen \"%s\" is named by no menu item"},
    {CheckText::DuplicateMenu,
     "menu title \"%s\" appears again (first at line %lld): this menu is never opened"},
    {CheckText::DuplicateScreen,
     "screen name \"%s\" appears again (first at line %lld): this screen is never shown"},
    {CheckText::HotKeyTaken,
     "item \"%s\": every key it holds belongs to an earlier item, so no key opens it"},
    {CheckText::CascadeRight, "menu \"%s\" opened at depth %d (row %d, column %d) is %d columns "
                              "wide and runs past the right edge of an 80x25 screen"},
    {CheckText::CascadeBottom, "menu \"%s\" opened at depth %d (row %d, column %d) leaves no room "
                               "for an item above the bottom of an 80x25 screen"},
    {CheckText::MenuCycle, "menu \"%s\" can reach itself through its items"},
    {CheckText::ItemControl, "\"%s\" holds a tab or a control character"},
    {CheckText::InvalidUtf8, "invalid UTF-8 in a file that begins with a byte-order mark"},
    {CheckText::LooksUtf8,
     "text looks like UTF-8, but its part is not UTF-8 throughout and is shown as code page 437; "
     "mend the bad bytes, or add a byte-order mark (EF BB BF) if the file is UTF-8"},
    {CheckText::InfoEntryNamesNothing, "menu entry \"%s\" names no node of this manual"},
    {CheckText::InfoRefNamesNothing, "cross-reference \"%s\" names no node of this manual"},
    {CheckText::InfoNodeUnreached,
     "node \"%s\" is reached by nothing: no menu entry, reference, Next, Prev or Up names it"},
    {CheckText::InfoTagMisplaced,
     "the tag table puts node \"%s\" at %lld, but the node begins at %lld"},
    {CheckText::InfoTagNoNode, "the tag table lists \"%s\", which is no node of this manual"},
    {CheckText::InfoTagMissing, "node \"%s\" is missing from the tag table"},
    {CheckText::InfoPartMissing, "the part \"%s\" that the indirect table names cannot be read"},
    {CheckText::NoInfoManual, "tavrino: no info manual \"%s\" along INFOPATH (else "
                              "/usr/share/info, /usr/local/share/info)\n"},
    {CheckText::LangNoHeader, "no header line"},
    {CheckText::LangBadHeader, "the header line must read \"%s\""},
    {CheckText::LangNoSection, "no section %s"},
    {CheckText::LangRepeatedSection,
     "section %s appears again (first at line %lld) and is never read"},
    {CheckText::LangNumberRange, "%s number %lld is outside %s 0 to %d; its text is ignored"},
    {CheckText::LangRepeatedNumber,
     "%s number %lld appears again in this section (first at line %lld); the later text wins"},
    {CheckText::LangListFull, "list %s already holds 19 items; this text is ignored"},
    {CheckText::LangLineTooLong, "line is longer than 253 characters"},
    {CheckText::LangJoinTooLong,
     "the joined line would be longer than 254 characters; this addition is dropped"},
    {CheckText::LangNoClosingQuote, "text without its closing quote: the file does not load"},
    {CheckText::LangPlusAtEnd,
     "the last line ends in '+' but no addition line follows: the file does not load"},
    {CheckText::LangSearchStopped,
     "the line begins with the byte 05h, where the search for a section stops: section %s "
     "after it is never found"},
    {CheckText::LangUnknownKey,
     "\"%s\" is no key: the texts after it are ignored up to the next key"},
    {CheckText::LangTextWithoutKey, "text before any key line is ignored"},
    {CheckText::LangMissing, "%s number %d of section %s (%s line %lld) is missing"},
    {CheckText::LangExtra, "%s number %lld is not in section %s of %s"},
    {CheckText::LangConversions,
     "%s number %lld has the conversions \"%s\", but %s line %lld has \"%s\""},
    {CheckText::LangTooLongForBox,
     "%s number %lld does not fit the two 76-column rows of the message box"},
    {CheckText::RefUnreadable, "the original \"%s\" cannot be read to compare with"},
    {CheckText::RefMenuCount, "%lld menus where the original has %lld (%s:%lld)"},
    {CheckText::RefItemCount,
     "menu \"%s\" has %lld items where the original's \"%s\" has %lld (%s:%lld)"},
    {CheckText::RefItemKind, "item \"%s\" opens %s where the original's \"%s\" opens %s (%s:%lld)"},
    {CheckText::RefScreenCount, "%lld screens where the original has %lld (%s:%lld)"},
    {CheckText::RefScreenOrder, "item \"%s\" opens screen %lld of the file where the original's "
                                "\"%s\" opens screen %lld (%s:%lld)"},
    {CheckText::RefScreenShort, "screen \"%s\" has %lld lines, under half the %lld of the "
                                "original's \"%s\" (%s:%lld)"},
    {CheckText::RefScreenLong, "screen \"%s\" has %lld lines, over twice the %lld of the "
                               "original's \"%s\" (%s:%lld)"},
    {CheckText::RefLinkMissing, "screen \"%s\" has no link to screen %lld (\"%s\"), which the "
                                "original's \"%s\" links to (%s:%lld)"},
    {CheckText::LinkNamesNothing, "link to \"%s\" names no screen: it shows as plain text"},
    {CheckText::LinkNamesNothingNear,
     "link to \"%s\" names no screen: it shows as plain text; did you mean \"%s\"?"},
    {CheckText::LinkUnclosed,
     "\"{\" without a \"}\" after it on its line shows as it stands (\"{{\" is a brace)"},
    {CheckText::LinksMisplaced,
     "::LINKS after the header is no keyword: it is read as %s; put it before the first ::MENU"},
    {CheckText::UnreachedScreen, "screen \"%s\" is reached by no menu item and no link"},
};
// Catches a row added or dropped without its enumerator, but not two rows swapped. The rows must
// stand in the enum's order: a swapped pair would compile and then yield empty texts.
static_assert(sizeof Texts / sizeof Texts[0] == static_cast<size_t>(CheckText::Count));

// Most texts fit a small buffer, formatted once; a longer one is formatted
// again at its size.
std::string FormatList(CheckText id, va_list args) {
    // An id without a matching row gives an empty format, hence n == 0 below and an empty result.
    const char* format = Check_TextOf(id);
    char small[256];
    va_list copy;
    // vsnprintf uses up the va_list it is given, so the first try works on a copy and leaves args
    // intact for a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // A negative n is a formatting error; leaving here keeps it from the casts to size_t, where it
    // would turn into a huge length.
    if (n <= 0) return std::string();
    // n leaves out the terminating null: 255 characters still fit the 256 bytes, while a text of
    // 256 was cut short and is formatted again.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // For n = 300 this makes 301 bytes, as vsnprintf also writes a null; the resize below takes it
    // off so that size() is the text's length.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

// The enumerator's value is the index: CannotRead is 0, Summary 1. CheckText::Count equals the
// number of rows, so the bounds test turns it away before Texts is read. The result is never null
// and points to a string literal, so it stays valid for the whole run.
const char* Check_TextOf(CheckText id) {
    size_t i = static_cast<size_t>(id);
    return i < sizeof Texts / sizeof Texts[0] && Texts[i].id == id ? Texts[i].text : "";
}

// The text is formatted at once and stored, so strings passed as arguments may change or go away
// after the call. The id is kept beside it, which lets entries be told apart without comparing
// texts. Lines may be added in any order.
void Diag_Add(DiagList* list, int64_t line, DiagLevel level, CheckText id, ...) {
    va_list args;
    va_start(args, id);
    list->entries.push_back({line, level, FormatList(id, args), id});
    va_end(args);
    // Whatever is not Error counts as a warning, so in a list filled only here errors + warnings
    // equals entries.size().
    if (level == DiagLevel::Error) {
        ++list->errors;
    } else {
        ++list->warnings;
    }
}

// Nothing is stored or counted here. Version with "1.0" gives "tavrino 1.0" and a newline that
// comes from the format itself; the texts meant for Diag_Add have none, because Diag_Print ends
// each entry's line.
std::string Diag_Format(CheckText id, ...) {
    va_list args;
    va_start(args, id);
    std::string out = FormatList(id, args);
    va_end(args);
    return out;
}

// Sorts in place and clears nothing: the list stays in line order afterwards, and a second call
// would print its entries again.
void Diag_Print(DiagList* list, const char* file) {
    std::stable_sort(list->entries.begin(), list->entries.end(),
                     [](const DiagEntry& a, const DiagEntry& b) { return a.line < b.line; });
    // Written in large pieces: a file with many problems must not cost a write each.
    std::string out;
    for (const DiagEntry& e : list->entries) {
        out += file;
        out += ':';
        out += std::to_string(e.line);
        out += e.level == DiagLevel::Error ? ": error: " : ": warning: ";
        out += e.text;
        out += '\n';
        // Tested after a whole entry, so a piece ends at a line's end and may pass 65536 bytes by
        // at most one entry.
        if (out.size() > 1 << 16) {
            Plat_ConsoleOut(out.c_str());
            out.clear();
        }
    }
    // Writes the rest that stayed under the limit; an empty list makes no console call at all.
    if (!out.empty()) Plat_ConsoleOut(out.c_str());
}
