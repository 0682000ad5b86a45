/*
 * Walks a language file line by line, puts what it finds wrong into a DiagList and gathers the
 * numbered texts of its sections in a LangOutline. One Scanner carries the state through the pass:
 * Scan picks a handler by state, and BodyLine joins continued lines before sorting them into
 * numbers, quoted texts and keys. Section look-ups and the box check wait until the pass is over,
 * as they need the whole outline. With a reference file given, a second outline is made the same
 * way and the two are compared by section name and text number.
 */
#include "lang/check.h"

#include "base/text.h"

#include "lang/lang.h"
#include "lang/scan.h"
#include "platform/platform.h"

#include <cstring>

namespace {

// Compared byte for byte with the first line that is not blank, so even a trailing space left in
// that line makes the header a bad one.
const char* const Header = "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188";
constexpr int ListItemMax = Lang_ListItems - 1;
// Keeps a long run of digits from overflowing: a value held at 1000000 grows to at most 10000009
// before it is cut back, which fits a 32-bit long.
constexpr long NumberCap = 1000000;
// The message box on an 80-column screen: two rows of 76 columns.
constexpr size_t BoxRowWidth = 76;

const char* const Keys[] = {
    "MENU1_TITLE", "MENU2_TITLE", "MENU3_TITLE", "MENU4_TITLE", "MENU5_TITLE", "QUIT_TITLE",
    "MENU1_LIST",  "MENU2_LIST",  "MENU3_LIST",  "MENU4_LIST",  "MENU5_LIST",  "POPUP1_MENU",
    "POPUP2_MENU", "POPUP3_MENU", "POPUP4_MENU", "POPUP5_MENU", "QUIT_MENU"};
// The index of MENU1_LIST. The titles must stay together before it and the lists after it, as
// KeyLine tells them apart by position alone.
constexpr int FirstListKey = 6;

// What the quoted texts now being read belong to. None holds from a section's start to its first
// key and makes a text worth a warning; Unknown follows a key already warned about, so its texts
// pass silently.
enum class Kind { None, Unknown, List, Title, Errors, Messages };
// Start lasts until the header line, Search skips lines up to a '!', SectionName takes the one
// line after it, and Body runs until the next '!' or an END.
enum class State { Start, Search, SectionName, Body };

struct Scanner {
    LangScan scan;
    LangLine read;
    LangOutline* out = nullptr;
    DiagList* diag = nullptr;
    char* line = nullptr; // the line read, in the scanner's buffer
    int64_t lineNo = 0;
    int64_t stopLine = 0; // the first line that ends the loader's search
    State state = State::Start;
    Kind kind = Kind::None;
    // The number the next text is stored under. It stays until another number or key line, so two
    // texts under one number meet in the same slot.
    long number = 0;
    const char* listKey = nullptr;
    int items = 0;
    bool broken = false;    // the load would fail; the rest is still looked at
    bool markTaken = false; // a continued line took in a '!' line
};

// A line as the loader reads it; the line number counts the file's lines.
void Seen(Scanner& s, const LangLine& line) {
    s.lineNo = line.line;
    if (line.full) Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangLineTooLong);
    // Only the first stop counts. ReadLine comes here before Scan changes the state, so the header
    // line and the blank lines before it are never taken for one.
    if (line.stop && s.stopLine == 0 && s.state != State::Start) s.stopLine = line.line;
}

bool ReadLine(Scanner& s) {
    if (!LangScan_Next(&s.scan, &s.read)) return false;
    // Points at the text of the current read, so whatever must outlast the next read has to be
    // copied, as the outline's strings are.
    s.line = s.read.text;
    Seen(s, s.read);
    return true;
}

// False when the file ends after a '+'.
bool JoinAdditions(Scanner& s) {
    LangLine addition;
    for (;;) {
        // Noted before the join because Seen moves lineNo on with each addition; a '+' with
        // nothing after it is then reported on the line that bears it.
        int64_t plusLine = s.lineNo;
        LangJoin join = LangScan_Join(&s.scan, &s.read, &addition);
        if (join == LangJoin::Done) return true;
        if (join == LangJoin::PlusAtEnd) {
            Diag_Add(s.diag, plusLine, DiagLevel::Error, CheckText::LangPlusAtEnd);
            return false;
        }
        Seen(s, addition);
        // The search for a section reads every line, also one a '+' took in:
        // a '!' there starts a section all the same.
        if (addition.kind == LangLineKind::Mark) s.markTaken = true;
        if (join == LangJoin::TooLong)
            Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangJoinTooLong);
    }
}

// Files a text under the current number. A number past the table is dropped with a warning, so a
// later comparison treats that text as absent.
void StoreNumbered(Scanner& s, std::vector<LangCheckText>& table, int slots, const char* name,
                   const char* text) {
    if (s.number >= slots) {
        Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangNumberRange, name,
                 static_cast<long long>(s.number), name, slots - 1);
        return;
    }
    LangCheckText& slot = table[static_cast<size_t>(s.number)];
    if (slot.line != 0)
        Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangRepeatedNumber, name,
                 static_cast<long long>(s.number), static_cast<long long>(slot.line));
    slot = {text, s.lineNo};
}

void TextLine(Scanner& s) {
    const char* text = Lang_ExtractText(s.line);
    if (text == nullptr) {
        Diag_Add(s.diag, s.lineNo, DiagLevel::Error, CheckText::LangNoClosingQuote);
        s.broken = true;
        return;
    }
    // There is a last section here, since the Body state is entered only through StartSection,
    // which has just added one.
    LangCheckSection& section = s.out->sections.back();
    switch (s.kind) {
    case Kind::Errors: StoreNumbered(s, section.errors, Lang_ErrorSlots, "ERRORS", text); break;
    case Kind::Messages:
        StoreNumbered(s, section.messages, Lang_MessageSlots, "MESSAGES", text);
        break;
    case Kind::List:
        // The count stops at the limit, so each further item of the same list gets its own
        // warning.
        if (s.items >= ListItemMax) {
            Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangListFull, s.listKey);
        } else {
            ++s.items;
        }
        break;
    case Kind::None:
        Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangTextWithoutKey);
        break;
    case Kind::Title:
    case Kind::Unknown: break;
    }
}

void KeyLine(Scanner& s) {
    // A text that follows ERRORS or MESSAGES without a number line between them is therefore
    // stored under number 0.
    s.number = 0;
    if (std::strcmp(s.line, "ERRORS") == 0) {
        s.kind = Kind::Errors;
    } else if (std::strcmp(s.line, "MESSAGES") == 0) {
        s.kind = Kind::Messages;
    } else if (std::strcmp(s.line, "END") == 0) {
        // The lines after END are passed over until a '!' opens another section; `kind` may stay
        // as it is because StartSection resets it.
        s.state = State::Search;
    } else {
        s.kind = Kind::Unknown;
        for (int i = 0; i < static_cast<int>(sizeof Keys / sizeof Keys[0]); ++i) {
            if (std::strcmp(Keys[i], s.line) != 0) continue;
            s.kind = i < FirstListKey ? Kind::Title : Kind::List;
            s.listKey = Keys[i];
            s.items = 0;
        }
        if (s.kind == Kind::Unknown)
            Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangUnknownKey, s.line);
    }
}

void BodyLine(Scanner& s) {
    // Joining comes first so that the tests below see the whole line. A '+' at the end of the file
    // leaves nothing complete to sort.
    if (!JoinAdditions(s)) {
        s.broken = true;
        return;
    }
    char c = s.line[0];
    // Digits start a number line only under ERRORS or MESSAGES. Elsewhere such a line falls
    // through to KeyLine and is reported as an unknown key.
    if ((s.kind == Kind::Errors || s.kind == Kind::Messages) && c >= '0' && c <= '9') {
        long n = 0;
        // Reads the leading digits and ignores the rest of the line: "12 abc" gives 12.
        for (const char* p = s.line; *p >= '0' && *p <= '9'; ++p) {
            n = n * 10 + (*p - '0');
            if (n > NumberCap) n = NumberCap;
        }
        s.number = n;
        return;
    }
    if (c == '\0' || c == ' ' || c == ':') return;
    if (c == '"') {
        TextLine(s);
        return;
    }
    KeyLine(s);
}

void StartSection(Scanner& s) {
    // A repeated name is reported once, against its earliest use, and the section is still added.
    // FindSection returns the first of them, so comparisons use that one.
    for (const LangCheckSection& earlier : s.out->sections) {
        if (earlier.name == s.line) {
            Diag_Add(s.diag, s.lineNo, DiagLevel::Warning, CheckText::LangRepeatedSection, s.line,
                     static_cast<long long>(earlier.line));
            break;
        }
    }
    LangCheckSection section;
    section.name = s.line;
    section.line = s.lineNo;
    section.errors.resize(Lang_ErrorSlots);
    section.messages.resize(Lang_MessageSlots);
    s.out->sections.push_back(std::move(section));
    s.state = State::Body;
    s.kind = Kind::None;
}

void Scan(Scanner& s) {
    bool header = false;
    while (ReadLine(s)) {
        switch (s.state) {
        case State::Start:
            if (s.read.kind == LangLineKind::Blank) break;
            header = true;
            if (std::strcmp(s.line, Header) != 0) {
                Diag_Add(s.diag, s.lineNo, DiagLevel::Error, CheckText::LangBadHeader, Header);
                // The scan goes on after a bad header, so one run also reports what is wrong
                // further down.
                s.broken = true;
            }
            s.state = State::Search;
            break;
        case State::Search:
            if (s.read.kind == LangLineKind::Mark) s.state = State::SectionName;
            break;
        // The line after a '!' is the name whatever it holds, even when it is blank or another '!'
        // line.
        case State::SectionName: StartSection(s); break;
        case State::Body:
            if (s.read.kind == LangLineKind::Mark) {
                s.state = State::SectionName;
                break;
            }
            BodyLine(s);
            // Tested after BodyLine so that it wins over the Search state an END may just have
            // set; the flag is then cleared, or the next body line would be taken for a '!' too.
            if (s.markTaken) s.state = State::SectionName;
            s.markTaken = false;
            break;
        }
    }
    if (!header) Diag_Add(s.diag, 1, DiagLevel::Error, CheckText::LangNoHeader);
}

// The pointer leads into the outline's vector and holds only while no section is added.
const LangCheckSection* FindSection(const LangOutline& o, const char* name) {
    for (const LangCheckSection& s : o.sections) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void CompareTable(const std::vector<LangCheckText>& mine, const std::vector<LangCheckText>& theirs,
                  const char* table, const LangCheckSection& section, int64_t sectionLine,
                  const char* referenceName, DiagList* diag) {
    for (size_t n = 0; n < mine.size() && n < theirs.size(); ++n) {
        const LangCheckText& a = mine[n];
        const LangCheckText& b = theirs[n];
        if (a.line == 0 && b.line != 0) {
            Diag_Add(diag, sectionLine, DiagLevel::Warning, CheckText::LangMissing, table,
                     static_cast<int>(n), section.name.c_str(), referenceName,
                     static_cast<long long>(b.line));
        } else if (a.line != 0 && b.line == 0) {
            Diag_Add(diag, a.line, DiagLevel::Warning, CheckText::LangExtra, table,
                     static_cast<long long>(n), section.name.c_str(), referenceName);
        } else if (a.line != 0) {
            // The order counts as well as the kinds: "%d of %s" against "%s of %d" gives "%d %s"
            // and "%s %d", an error, because arguments are taken by position.
            std::string ca = LangCheck_Conversions(a.text.c_str());
            std::string cb = LangCheck_Conversions(b.text.c_str());
            if (ca != cb)
                Diag_Add(diag, a.line, DiagLevel::Error, CheckText::LangConversions, table,
                         static_cast<long long>(n), ca.c_str(), referenceName,
                         static_cast<long long>(b.line), cb.c_str());
        }
    }
}

void CheckBox(const std::vector<LangCheckText>& table, const char* name, DiagList* diag) {
    for (size_t n = 0; n < table.size(); ++n) {
        if (table[n].line != 0 && !LangCheck_FitsBox(table[n].text.c_str()))
            Diag_Add(diag, table[n].line, DiagLevel::Warning, CheckText::LangTooLongForBox, name,
                     static_cast<long long>(n));
    }
}

// Reads a conversion after its '%' as the message formatter does: flags,
// width, precision, an 'l', the conversion character.
const char* ReadConversion(const char* p, std::string* kind, size_t* width) {
    while (*p == '-' || *p == '0' || *p == ' ' || *p == '+' || *p == '#') ++p;
    size_t w = 0;
    while (*p >= '0' && *p <= '9') {
        // The test lets the width reach 9999 at most: "%99999d" goes 9, 99, 999, 9999 and then
        // stays. This bounds the blanks LangCheck_FitsBox appends.
        if (w < 1000) w = w * 10 + static_cast<size_t>(*p - '0');
        ++p;
    }
    *width = w;
    if (*p == '.') {
        // The precision is skipped and not handed back, so "%.5s" and "%s" count as the same
        // conversion.
        ++p;
        while (*p >= '0' && *p <= '9') ++p;
    }
    bool isLong = *p == 'l';
    if (isLong) ++p;
    char c = *p;
    // A '%' at the very end gives "%?", and p stays on the closing NUL so that the callers' loops
    // end there.
    if (c != '\0') ++p;
    // Spellings that take the same size of argument are made one: 'i' becomes 'd', 'x' and 'X'
    // become 'u'. "%-08lx" gives "%lu" with a width of 8.
    char shown = c == 'i' ? 'd' : c == 'x' || c == 'X' ? 'u' : c;
    *kind = std::string("%") + (isLong ? "l" : "") +
            (shown == '\0' ? std::string("?") : std::string(1, shown));
    return p;
}

} // namespace

// Lists the conversions in order, one space between them, leaving out "%%": "%5.2s has 10%% of
// %lx" gives "%s %lu".
std::string LangCheck_Conversions(const char* format) {
    std::string list;
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        std::string kind;
        size_t width = 0;
        p = ReadConversion(p + 1, &kind, &width);
        if (!list.empty()) list += ' ';
        list += kind;
    }
    return list;
}

bool LangCheck_FitsBox(const char* text) {
    std::string shown;
    for (const char* p = text; *p != '\0';) {
        if (*p != '%') {
            shown += *p++;
            continue;
        }
        if (p[1] == '%') {
            shown += '%';
            p += 2;
            continue;
        }
        std::string kind;
        size_t width = 0;
        p = ReadConversion(p + 1, &kind, &width);
        // A conversion counts with its least width alone: "%8d" takes 8 columns and a plain "%s"
        // none. The filled-in text may thus be wider than what is measured here.
        shown.append(width, ' ');
    }
    // Columns of the text as the loader converts it; a character that would
    // reach past a row goes to the next one whole, as the box puts it.
    shown = Text_FromPart(shown, Text_PartIsUtf8(shown.data(), shown.size(), false));
    size_t pos = 0;
    for (int row = 0; row < 2; ++row) {
        size_t used = 0;
        while (pos < shown.size() && shown[pos] != '\n') {
            TextCluster c = Text_NextCluster(shown, pos);
            // With 75 columns used, a character two columns wide would make 77, so it starts the
            // next row.
            if (used + static_cast<size_t>(c.width) > BoxRowWidth) break;
            pos += c.bytes;
            used += static_cast<size_t>(c.width);
        }
        // Takes the newline that ended the row, also one right after a full row of 76 columns,
        // which would otherwise use up an empty second row.
        if (pos < shown.size() && shown[pos] == '\n') ++pos;
    }
    while (pos < shown.size() && shown[pos] == '\n') ++pos;
    // Text left after two rows does not fit: 152 plain ASCII characters without a newline do, 153
    // do not. Newlines at the end cost nothing.
    return pos >= shown.size();
}

namespace {

// A section the loader looks for lies after a line that ends its search.
void CheckReachable(const Scanner& s, const char* name, DiagLevel level, DiagList* diag) {
    const LangCheckSection* section = FindSection(*s.out, name);
    // A section that is absent is left to LangCheck_Scan's own report, and a stop line of 0 means
    // nothing ended the search.
    if (section == nullptr || s.stopLine == 0 || section->line < s.stopLine) return;
    Diag_Add(diag, s.stopLine, level, CheckText::LangSearchStopped, name);
}

} // namespace

// False only when the file cannot be opened; faults in its content go to `diag`. Sections are
// appended to `outline`, so the caller should hand over an empty one.
bool LangCheck_Scan(const char* path, LangOutline* outline, DiagList* diag) {
    Scanner s;
    s.out = outline;
    s.diag = diag;
    TextFile* file = File_OpenRead(path);
    if (file == nullptr) return false;
    LangScan_Begin(&s.scan, file);
    Scan(s);
    File_Close(file);
    CheckReachable(s, "TAVRINO", DiagLevel::Error, diag);
    CheckReachable(s, "GENERAL", DiagLevel::Warning, diag);
    int64_t last = s.lineNo > 0 ? s.lineNo : 1;
    if (FindSection(*outline, "TAVRINO") == nullptr)
        Diag_Add(diag, last, DiagLevel::Error, CheckText::LangNoSection, "TAVRINO");
    if (FindSection(*outline, "GENERAL") == nullptr)
        Diag_Add(diag, last, DiagLevel::Warning, CheckText::LangNoSection, "GENERAL");
    for (const LangCheckSection& section : outline->sections) {
        CheckBox(section.errors, "ERRORS", diag);
        CheckBox(section.messages, "MESSAGES", diag);
    }
    return true;
}

void LangCheck_Compare(const LangOutline& file, const LangOutline& reference,
                       const char* referenceName, DiagList* diag) {
    for (const LangCheckSection& theirs : reference.sections) {
        // Skips later sections of a repeated name in the reference, so each name is compared once,
        // first against first.
        if (FindSection(reference, theirs.name.c_str()) != &theirs) continue;
        const LangCheckSection* mine = FindSection(file, theirs.name.c_str());
        if (mine == nullptr) continue; // reported as a missing section where it matters
        CompareTable(mine->errors, theirs.errors, "ERRORS", *mine, mine->line, referenceName, diag);
        CompareTable(mine->messages, theirs.messages, "MESSAGES", *mine, mine->line, referenceName,
                     diag);
    }
}

bool LangCheck_File(const char* path, const char* reference, DiagList* diag) {
    LangOutline outline;
    if (!LangCheck_Scan(path, &outline, diag)) return false;
    if (reference == nullptr) return true;
    LangOutline english;
    // Takes the findings about the reference itself, which are dropped: the caller asked about
    // `path` only.
    DiagList ignored;
    // An unreadable reference only skips the comparison; the result still tells that `path` was
    // checked.
    if (!LangCheck_Scan(reference, &english, &ignored)) return true;
    const char* slash = std::strrchr(reference, '/');
    LangCheck_Compare(outline, english, slash != nullptr ? slash + 1 : reference, diag);
    return true;
}
