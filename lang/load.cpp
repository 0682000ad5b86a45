// The language file loader and the process-wide store of texts.
#include "lang/lang.h"

#include "base/path.h"
#include "base/result.h"
#include "base/str.h"
#include "base/text.h"
#include "lang/scan.h"
#include "platform/platform.h"
#include "ui/msg.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

// Loads one section of a language file into MessageText, on top of the GENERAL section of the same
// file. Lang_Load locates and opens the file, LoadOpened checks the header, empties the store and
// loads GENERAL through a nested Lang_Load, and then the named section is read over it. In a
// section, key lines choose a table, title or list, number lines choose a slot, and quoted lines
// are stored there; a Loader carries that state from line to line. Lang_Text reads the store, and
// its pointers to loaded texts last only until the slot is replaced or the store released.
MessageRecord MessageText;

namespace {

const char* const Header = "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188";

// The last of the 20 slots is never filled, so a null pointer follows even a full list.
constexpr int ListItemMax = Lang_ListItems - 1;
// Numbers are only compared with the table sizes, so any larger value will do.
constexpr long NumberCap = 1000000;

const char* const TooLongText = "Line %d of \"%s\" file is too long.  Max is 255 characters.";

// The position of a key is its index in MessageText.titles, and the same holds for ListKeys and
// MessageText.lists; reordering either moves the texts to other slots.
const char* const TitleKeys[Lang_TitleSlots] = {"MENU1_TITLE", "MENU2_TITLE", "MENU3_TITLE",
                                                "MENU4_TITLE", "MENU5_TITLE", "QUIT_TITLE"};
const char* const ListKeys[Lang_ListSlots] = {
    "MENU1_LIST",  "MENU2_LIST",  "MENU3_LIST",  "MENU4_LIST",  "MENU5_LIST", "POPUP1_MENU",
    "POPUP2_MENU", "POPUP3_MENU", "POPUP4_MENU", "POPUP5_MENU", "QUIT_MENU"};

// Where the next quoted line goes. Under None texts are dropped without a message; End stops
// ReadBody.
enum class Kind { None, List, Title, Errors, Messages, End };

// The state of one load. The nested GENERAL load has its own, with its own open file, so the outer
// load keeps its place. `line` is good only until the next read, and Lang_ExtractText changes it
// in place.
struct Loader {
    TextFile* file = nullptr;
    LangScan scan;
    LangLine read;
    const char* name = nullptr; // as passed
    std::string path;           // as located
    const char* section = nullptr;
    int lineNo = 0;
    Kind kind = Kind::None;
    long number = 0;      // the ERRORS or MESSAGES slot
    int key = 0;          // which title or list
    int items = 0;        // items of the current list so far
    char* line = nullptr; // the line read, in the scanner's buffer
};

// The next line; false at the end of the file.
bool ReadLine(Loader& l) {
    // At the end of the file lineNo keeps its value, so SearchEnded can name the last line read.
    if (!LangScan_Next(&l.scan, &l.read)) return false;
    l.line = l.read.text;
    l.lineNo = static_cast<int>(l.read.piece);
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void ReleaseList(int key) {
    for (char*& item : MessageText.lists[key]) Str_Free(item);
}

int ReadHeader(Loader& l) {
    do {
        if (!ReadLine(l)) {
            Msg_Show("\"%s\" file contains no valid lines.\n", l.path.c_str());
            return Lang_BadFile;
        }
    } while (l.read.kind != LangLineKind::Header);
    if (std::strcmp(l.line, Header) == 0) return Lang_Ok;
    Msg_Show("Invalid Header line for \"%s\" file.", l.path.c_str());
    Msg_Show("First line of file should read \"%s\".\n", Header);
    return Lang_BadFile;
}

// A line while searching for a section; a first byte 05h counts as the end.
bool ReadSearchLine(Loader& l) { return ReadLine(l) && !l.read.stop; }

int SearchEnded(const Loader& l) {
    Msg_Show("Unexpected End-Of-File %s while searching for section %s", l.name, l.section);
    Msg_Show("Error at line %d", l.lineNo);
    return Lang_BadFile;
}

int FindSection(Loader& l) {
    for (;;) {
        if (!ReadSearchLine(l)) return SearchEnded(l);
        if (l.read.kind != LangLineKind::Mark) continue;
        // The line after a mark is taken as the section's name whatever it holds, and a name
        // counts only there. The same words elsewhere in the file do not start a section.
        if (!ReadSearchLine(l)) return SearchEnded(l);
        if (std::strcmp(l.line, l.section) == 0) return Lang_Ok;
    }
}

int JoinAdditions(Loader& l) {
    LangLine addition;
    for (;;) {
        // Kept before the join reads on, so that a missing addition is reported at the line that
        // asked for it.
        int plusLine = l.lineNo;
        LangJoin join = LangScan_Join(&l.scan, &l.read, &addition);
        if (join == LangJoin::Done) return Lang_Ok;
        if (join == LangJoin::PlusAtEnd) {
            Msg_Show("Line %d of \"%s\" file expected an addition line.", plusLine, l.path.c_str());
            Msg_Show("Unexpected end of file reached.\n");
            return Lang_BadText;
        }
        l.lineNo = static_cast<int>(addition.piece);
        // Only a report: the loop goes on to further additions and the load does not fail, unlike
        // a '+' at the end of the file.
        if (join == LangJoin::TooLong) {
            Msg_Show(TooLongText, l.lineNo, l.path.c_str());
            Msg_Show("Line reads as --\n%s%s\n", l.line, l.scan.addition);
        }
    }
}

void SetNumber(Loader& l) {
    long n = 0;
    for (const char* p = l.line; IsDigit(*p); ++p) {
        n = n * 10 + (*p - '0');
        // Capping at each digit keeps the product small however long the number is: 9999999
        // becomes 1000000, and one more digit gives at most 10000009 before the next cap. The
        // result still lies outside both tables.
        if (n > NumberCap) n = NumberCap;
    }
    l.number = n;
}

int Replace(const Loader& l, char*& slot, const char* text) {
    std::string shown = Text_FromPart(text, l.scan.utf8);
    char* copy = Str_Dup(shown.c_str());
    // The copy is made before the old text is freed, so when memory runs out the slot keeps the
    // text it had.
    if (copy == nullptr) return Lang_NoMemory;
    Plat_Free(slot);
    slot = copy;
    return Lang_Ok;
}

// A text for a slot the tables lack is dropped, so nothing is written past them.
int StoreNumbered(const Loader& l, char** table, long slots, const char* tableName,
                  const char* text) {
    // The number stays in force after a text is stored, so a second quoted line under the same
    // number replaces the first.
    if (l.number < slots) return Replace(l, table[l.number], text);
    Msg_Show("Line %d of \"%s\" file: the number of this text is outside %s 0 to %d; the text is "
             "ignored.",
             l.lineNo, l.path.c_str(), tableName, static_cast<int>(slots - 1));
    return Lang_Ok;
}

int StoreListItem(Loader& l, const char* text) {
    if (l.items >= ListItemMax) {
        Msg_Show("Line %d of \"%s\" file: list %s already holds %d items; the text is ignored.",
                 l.lineNo, l.path.c_str(), ListKeys[l.key], ListItemMax);
        return Lang_Ok;
    }
    int status = Replace(l, MessageText.lists[l.key][l.items], text);
    // Counted only once stored, so the items stay without gaps from slot 0.
    if (status == 0) ++l.items;
    return status;
}

int StoreText(Loader& l, const char* text) {
    switch (l.kind) {
    case Kind::Errors: return StoreNumbered(l, MessageText.errors, Lang_ErrorSlots, "ERRORS", text);
    case Kind::Messages:
        return StoreNumbered(l, MessageText.messages, Lang_MessageSlots, "MESSAGES", text);
    case Kind::Title: return Replace(l, MessageText.titles[l.key], text);
    case Kind::List: return StoreListItem(l, text);
    case Kind::None:
    case Kind::End: return Lang_Ok;
    }
    return Lang_Ok;
}

int TextLine(Loader& l) {
    const char* text = Lang_ExtractText(l.line);
    if (text == nullptr) {
        Msg_Show("Line %d of \"%s\" file must be enclosed by quotes (\"text\").", l.lineNo,
                 l.path.c_str());
        // The line can still be shown whole, as Lang_ExtractText changes nothing when it returns
        // null.
        Msg_Show("Line %d appears as --\n%s\n", l.lineNo, l.line);
        return Lang_BadText;
    }
    return StoreText(l, text);
}

int FindKey(const char* const* keys, int count, const char* line) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(keys[i], line) == 0) return i;
    }
    return -1;
}

void KeyLine(Loader& l) {
    // A quoted line that follows ERRORS or MESSAGES without a number line goes to slot 0.
    l.number = 0;
    if (std::strcmp(l.line, "ERRORS") == 0) {
        l.kind = Kind::Errors;
    } else if (std::strcmp(l.line, "MESSAGES") == 0) {
        l.kind = Kind::Messages;
    } else if (std::strcmp(l.line, "END") == 0) {
        l.kind = Kind::End;
    } else if (int title = FindKey(TitleKeys, Lang_TitleSlots, l.line); title >= 0) {
        l.kind = Kind::Title;
        l.key = title;
    } else if (int list = FindKey(ListKeys, Lang_ListSlots, l.line); list >= 0) {
        l.kind = Kind::List;
        l.key = list;
        l.items = 0;
        // A list is replaced as a whole: if GENERAL gave five items and this section gives two,
        // the other three would otherwise remain. Numbered texts and titles are replaced one by
        // one, so those the section leaves out keep GENERAL's text.
        ReleaseList(list);
    } else {
        // An unknown key also ends the table or list before it, so the texts that follow are not
        // stored under the wrong key.
        l.kind = Kind::None;
    }
}

int BodyLine(Loader& l) {
    char c = l.line[0];
    // Digits mean a slot only within the two numbered tables. Elsewhere such a line falls through
    // to KeyLine, matches no key and ends the current title or list.
    if ((l.kind == Kind::Errors || l.kind == Kind::Messages) && IsDigit(c)) {
        SetNumber(l);
        return Lang_Ok;
    }
    if (c == '\0' || c == ' ' || c == ':') return Lang_Ok;
    if (c == '"') return TextLine(l);
    KeyLine(l);
    return Lang_Ok;
}

int ReadBody(Loader& l) {
    for (;;) {
        // The line after an END key line is not looked at.
        if (l.kind == Kind::End || !ReadLine(l) || l.read.kind == LangLineKind::Mark)
            return Lang_Ok;
        // Reported, but the part that was read is still used.
        if (!l.read.ended) Msg_Show(TooLongText, l.lineNo, l.path.c_str());
        // Joined before the line is interpreted, because the closing quote of a text may stand on
        // an addition line.
        int status = JoinAdditions(l);
        if (status == 0) status = BodyLine(l);
        if (status != Lang_Ok) return status;
    }
}

int LoadOpened(Loader& l, char* sectionName) {
    LangScan_Begin(&l.scan, l.file);
    // Checked before anything is released, so a file with a wrong header leaves the texts already
    // loaded untouched.
    int status = ReadHeader(l);
    if (status != Lang_Ok) return status;
    // Changes the caller's array, which must therefore be writable. It has to come before the
    // comparison with GENERAL: that comparison is what stops the nested load from nesting again.
    Str_Upper(sectionName);
    l.section = sectionName;
    Lang_Release();
    if (std::strcmp(sectionName, "GENERAL") != 0) {
        char general[] = "GENERAL";
        // The result is not used: when GENERAL fails, its messages have been shown and the named
        // section is still tried.
        Lang_Load(l.name, general);
    }
    status = FindSection(l);
    return status != Lang_Ok ? status : ReadBody(l);
}

// The name as written first; then, on file systems that tell case apart, the
// same name with its file part in lower case, so that English or ENGLISH on
// the language line still finds english.ost. Empty when neither is found.
std::string Locate(const char* fileName) {
    const char* located = Path_Find(fileName);
    if (located != nullptr) return located;
    std::string lower = fileName;
    size_t slash = lower.rfind('/');
    bool changed = false;
    // Only the file part is changed, so "Lang/English.ost" is tried again as "Lang/english.ost". A
    // name without capitals is not searched for twice.
    for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < lower.size(); ++i) {
        if (lower[i] >= 'A' && lower[i] <= 'Z') {
            lower[i] = static_cast<char>(lower[i] - 'A' + 'a');
            changed = true;
        }
    }
    located = changed ? Path_Find(lower.c_str()) : nullptr;
    return located != nullptr ? located : "";
}

} // namespace

int Lang_Load(const char* fileName, char* sectionName) {
    Loader l;
    l.name = fileName;
    l.path = Locate(fileName); // a copy: the nested load's Path_Find overwrites the result buffer
    if (l.path.empty()) {
        Msg_Show("Could not find \"%s\" file.\n", fileName);
        return Lang_NoFile;
    }
    l.file = File_OpenRead(l.path.c_str());
    if (l.file == nullptr) {
        Msg_Show("Could not open file \"%s\" for reading.\n", l.path.c_str());
        return Lang_NoFile;
    }
    int status = LoadOpened(l, sectionName);
    File_Close(l.file);
    return status;
}

void Lang_Release() {
    for (char*& text : MessageText.errors) Str_Free(text);
    for (char*& text : MessageText.messages) Str_Free(text);
    for (char*& text : MessageText.titles) Str_Free(text);
    for (int key = 0; key < Lang_ListSlots; ++key) ReleaseList(key);
}

const char* Lang_Text(LangTable table, int n) {
    bool errors = table == LangTable::Errors;
    int slots = errors ? Lang_ErrorSlots : Lang_MessageSlots;
    // Numbers outside the table and blank texts get the fallback too, so callers never receive
    // null.
    if (n >= 0 && n < slots) {
        const char* text = errors ? MessageText.errors[n] : MessageText.messages[n];
        if (!Str_IsBlank(text)) return text;
    }
    // One stable text per table and number, built on first use.
    static std::map<std::pair<bool, int>, std::string> fallbacks;
    // Adding entries to a std::map does not move the others, so pointers returned earlier stay
    // valid, and a later Lang_Release does not touch them.
    std::string& fallback = fallbacks[{errors, n}];
    if (fallback.empty()) {
        fallback = std::string("Message text ") + (errors ? "ERRORS " : "MESSAGES ") +
                   std::to_string(n) + " is missing from the language file.";
    }
    return fallback.c_str();
}

char* Lang_ExtractText(char* line) {
    char* first = std::strchr(line, '"');
    char* last = std::strrchr(line, '"');
    // A single quote is found from both ends and counts as unclosed. Quotes between the first and
    // the last belong to the text, with or without a backslash.
    if (first == nullptr || first == last) return nullptr;
    *last = '\0';
    char* text = first + 1;
    for (char* p = text; *p != '\0'; ++p) {
        if (p[0] != '\\') continue;
        // Only \", \n and \t are resolved; any other backslash stays. A doubled backslash is no
        // escape, so two of them before an n give a backslash and a line end.
        char with = p[1] == '"' ? '"' : p[1] == 'n' ? '\n' : p[1] == 't' ? '\t' : '\0';
        if (with == '\0') continue;
        *p = with;
        // Moves the rest, terminator included, one place left over the escape's second character;
        // memmove because the ranges overlap. The loop then steps past the new character, so it is
        // not read again as part of an escape.
        std::memmove(p + 1, p + 2, std::strlen(p + 2) + 1);
    }
    return text;
}
