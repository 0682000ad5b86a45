#include "help/check.h"

#include "base/str.h"
#include "base/text.h"
#include "help/help.h"
#include "help/part.h"
#include "platform/platform.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace {

// The loader's reads: 254 characters at most, the line end included.
constexpr int ReadSize = Help_LineSize - 1;
constexpr size_t PieceMax = ReadSize - 1;
constexpr int ItemCap = Help_MenuItems - 1;
constexpr int IntroLineCap = Help_IntroLines - 1;
constexpr int CounterCap = 1000;

// Where the walk cascades its menus on the 80x25 screen: the top menu at row 6,
// column 10, each level one row down and five columns right. A menu's title is
// shown with a blank on each side and cut to what the title buffer holds.
constexpr int CascadeRows = 25;
constexpr int CascadeCols = 80;
constexpr int TopRow = 6;
constexpr int TopCol = 10;
constexpr int RowStep = 1;
constexpr int ColStep = 5;
constexpr int TitleRoom = 125;
// Below this depth every menu is refused for its place alone.
constexpr int DepthCap = CascadeRows - 3 - TopRow + 1;

enum class Phase { Header, Menus, Screens, AfterEnd };
enum class HeaderPart { None, LoadMessage, Footer, Intro };

struct Keyword {
    std::string_view text;
    const char* readAs;
};

const Keyword HeaderKeywords[] = {{"::LOAD_MESSAGE", "header text"},
                                  {"::LAST_LINE", "header text"},
                                  {"::INTRO", "header text"},
                                  {"::MENU", "header text"},
                                  {"::SCREEN", "header text"}};
const Keyword MenuKeywords[] = {{"::MENU", "a menu line"}, {"::SCREEN", "a menu line"}};
const Keyword ScreenKeywords[] = {
    {"::SCREEN", "screen text"}, {"::MENU", "screen text"}, {"::END", "screen text"}};

// A line that may be too wide, measured both ways until its part is decided.
struct WideLine {
    int64_t lineNo;
    int cp437Columns;
    int utf8Columns;
};

// The part being read (the header and menus, or one screen): whether it is
// UTF-8 is known only at its end, as the viewer decides it.
struct Part {
    bool high = false;       // a byte of 0x80 or more
    bool invalid = false;    // a line that is not UTF-8
    int64_t firstMulti = -1; // the first line holding a UTF-8 sequence
    std::vector<WideLine> wide;
};

struct Scanner {
    const HelpCheckOptions* options = nullptr;
    HelpOutline* out = nullptr;
    DiagList* diag = nullptr;
    TextFile* file = nullptr;
    // The piece as the loader's copy holds it, its line feed removed; it lies
    // in the file's buffer until the next read.
    std::string_view line;
    bool tab = false;
    bool lineEnded = true; // the piece before ended its line
    int64_t lineNo = 0;
    int64_t lastPieced = -1;
    int64_t lastWide = -1;
    Phase phase = Phase::Header;
    HeaderPart part = HeaderPart::None;
    int headerCounter = 0;
    bool introWarned = false;
    int menuIndex = 0;
    bool menuWarned = false;
    bool expectName = false;
    int64_t nameOffset = 0;
    int64_t screenLine = 0; // the ::SCREEN line waiting for its name
    bool inScreen = false;
    int64_t screenLines = 0; // of the open screen
    bool utf8 = false;       // a byte-order mark: every part is UTF-8
    bool looksWarned = false;
    Part text; // the part being read, for its encoding
    // The last intro's title, measured both ways until the header's part is
    // decided; the intro shows only when it has a line.
    int64_t introTitleLine = -1;
    int introTitleCp437 = 0;
    int introTitleUtf8 = 0;
    bool introHasLine = false;
};

void Warn(Scanner& s, int64_t line, CheckText id, auto... args) {
    if (s.diag != nullptr) Diag_Add(s.diag, line, DiagLevel::Warning, id, args...);
}

void Fail(Scanner& s, int64_t line, CheckText id, auto... args) {
    if (s.diag != nullptr) Diag_Add(s.diag, line, DiagLevel::Error, id, args...);
}

bool Is(const Scanner& s, std::string_view keyword) { return s.line == keyword; }

// The piece as a string, for a message that quotes it.
std::string Quoted(const Scanner& s) { return std::string(s.line); }

bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') return false;
    }
    return true;
}

// One piece as the loader reads it; the line number counts the file's lines,
// so a line longer than a piece keeps one number.
bool ReadPiece(Scanner& s) {
    FileLine piece{};
    if (!File_ReadLineIn(s.file, ReadSize, &piece)) return false;
    s.line = std::string_view(piece.text, piece.length);
    s.tab = piece.tab;
    if (s.lineEnded) ++s.lineNo;
    if (!piece.ended && piece.length == PieceMax && s.lastPieced != s.lineNo) {
        s.lastPieced = s.lineNo;
        Warn(s, s.lineNo, CheckText::LinePieces);
    }
    s.lineEnded = piece.ended || piece.length < PieceMax;
    return true;
}

void CheckBytes(Scanner& s) {
    if (!Part_HasHigh(s.line.data(), s.line.size())) return;
    // Past the check above the line holds a byte of 0x80 or more: valid, it
    // holds a sequence of several bytes.
    int kind = Text_IsValidUtf8(s.line) ? 1 : -1;
    if (s.utf8) {
        if (kind < 0) Warn(s, s.lineNo, CheckText::InvalidUtf8);
        return;
    }
    s.text.high = true;
    if (kind < 0) s.text.invalid = true;
    if (kind > 0 && s.text.firstMulti < 0) s.text.firstMulti = s.lineNo;
}

int Cp437Columns(std::string_view line) {
    int col = 0;
    for (char c : line) col = Str_NextColumn(col, c);
    return col;
}

void ReportWide(Scanner& s, int64_t lineNo, int width) {
    int allowed = s.options->width - 2;
    if (width > allowed) Warn(s, lineNo, CheckText::LineTooWide, width, allowed, s.options->width);
}

// A line is never narrower than its length, and only a tab makes it wider; in
// columns a UTF-8 line is never wider than in bytes but for its tabs.
void CheckWidth(Scanner& s) {
    int allowed = s.options->width - 2;
    if (s.line.size() <= static_cast<size_t>(allowed) && !s.tab) return;
    if (s.lastWide == s.lineNo) return; // a line read in pieces is reported once
    int cp437 = Cp437Columns(s.line);
    int utf8 = Part_HasHigh(s.line.data(), s.line.size()) ? Text_ColumnsFrom(s.line, 0) : cp437;
    if (cp437 <= allowed && utf8 <= allowed) return;
    s.lastWide = s.lineNo;
    if (s.utf8) {
        ReportWide(s, s.lineNo, utf8);
    } else {
        s.text.wide.push_back({s.lineNo, cp437, utf8});
    }
}

// The end of a part: it is UTF-8 when it holds a high byte and is UTF-8
// throughout, and its wide lines are measured so. A part that is not, though
// some of it reads as UTF-8, is shown as code page 437: said once a file.
void ClosePart(Scanner& s) {
    bool utf8 = s.text.high && !s.text.invalid;
    if ((s.phase == Phase::Header || s.phase == Phase::Menus) && s.introTitleLine >= 0 &&
        s.introHasLine) {
        // The pager's frame shows the title with a blank on each side and
        // refuses one that does not leave a column free.
        int width = s.utf8 || utf8 ? s.introTitleUtf8 : s.introTitleCp437;
        int room = s.options->width - 3;
        if (width > room)
            Warn(s, s.introTitleLine, CheckText::IntroTitleTooWide, width, room, s.options->width);
        s.introTitleLine = -1;
    }
    bool ofScreen = (s.phase == Phase::Screens || s.phase == Phase::AfterEnd) && !s.expectName;
    if (ofScreen && !s.out->screens.empty()) s.out->screens.back().utf8 = s.utf8 || utf8;
    for (const WideLine& w : s.text.wide)
        ReportWide(s, w.lineNo, utf8 ? w.utf8Columns : w.cp437Columns);
    if (s.text.invalid && s.text.firstMulti >= 0 && !s.looksWarned) {
        s.looksWarned = true;
        Warn(s, s.text.firstMulti, CheckText::LooksUtf8);
    }
    s.text = Part{};
}

// A line that is one of the keywords but for its case or blanks after it.
template <size_t N> void CheckKeywordCase(Scanner& s, const Keyword (&keywords)[N]) {
    if (s.line.size() < 2 || s.line[0] != ':' || s.line[1] != ':' || s.line.size() > 40) return;
    char folded[48];
    size_t n = s.line.size();
    while (n > 0 && (s.line[n - 1] == ' ' || s.line[n - 1] == '\t')) --n;
    for (size_t i = 0; i < n; ++i) {
        char c = s.line[i];
        folded[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    std::string_view upper(folded, n);
    for (const Keyword& k : keywords) {
        if (upper == k.text && s.line != k.text) {
            std::string keyword(k.text);
            Warn(s, s.lineNo, CheckText::KeywordCase, Quoted(s).c_str(), keyword.c_str(), k.readAs);
            return;
        }
    }
}

bool HasControl(const std::string& text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

void CloseScreen(Scanner& s) {
    if (!s.inScreen) return;
    s.inScreen = false;
    OutlineScreen& screen = s.out->screens.back();
    screen.lines = s.screenLines;
    if (screen.lines > Help_ScreenLineCap)
        Warn(s, screen.line, CheckText::ScreenTooLong, screen.name.c_str(),
             static_cast<long long>(screen.lines));
}

void StartScreenPart(Scanner& s) {
    ClosePart(s);
    s.phase = Phase::Screens;
    s.expectName = true;
    s.screenLine = s.lineNo;
    s.nameOffset = File_Tell(s.file);
}

void HeaderLine(Scanner& s) {
    if (Is(s, "::MENU")) {
        s.phase = Phase::Menus;
        s.menuIndex = 0;
        return;
    }
    if (Is(s, "::SCREEN")) {
        Fail(s, s.lineNo, CheckText::ScreenBeforeMenu);
        StartScreenPart(s);
        return;
    }
    if (Is(s, "::LOAD_MESSAGE") || Is(s, "::LAST_LINE")) {
        s.part = Is(s, "::LOAD_MESSAGE") ? HeaderPart::LoadMessage : HeaderPart::Footer;
        s.headerCounter = 0;
        return;
    }
    if (Is(s, "::INTRO")) {
        s.part = HeaderPart::Intro;
        s.headerCounter = -1; // the title line, then the intro lines from 0
        s.introWarned = false;
        return;
    }
    CheckKeywordCase(s, HeaderKeywords);
    if (s.part == HeaderPart::Intro && s.headerCounter == -1) {
        s.introTitleLine = s.lineNo;
        s.introTitleCp437 = static_cast<int>(s.line.size());
        s.introTitleUtf8 = Text_Width(s.line);
        s.introHasLine = false;
    } else if (s.part == HeaderPart::Intro && s.headerCounter == 0) {
        s.introHasLine = true;
    }
    if (s.part == HeaderPart::Intro && s.headerCounter >= IntroLineCap && !s.introWarned &&
        !IsBlank(s.line)) {
        s.introWarned = true;
        Warn(s, s.lineNo, CheckText::TooManyIntroLines);
    }
    if (s.headerCounter < CounterCap) ++s.headerCounter;
}

void MenuLine(Scanner& s) {
    if (Is(s, "::SCREEN")) {
        StartScreenPart(s);
        return;
    }
    if (Is(s, "::MENU")) {
        s.menuIndex = 0;
        return;
    }
    CheckKeywordCase(s, MenuKeywords);
    if (s.menuIndex == 0) {
        s.out->menus.push_back({Quoted(s), s.lineNo, {}});
        s.menuWarned = false;
        if (HasControl(s.out->menus.back().title))
            Warn(s, s.lineNo, CheckText::ItemControl, s.out->menus.back().title.c_str());
    } else if (s.menuIndex <= ItemCap) {
        s.out->menus.back().items.push_back({Quoted(s), s.lineNo});
        if (HasControl(s.out->menus.back().items.back().text))
            Warn(s, s.lineNo, CheckText::ItemControl,
                 s.out->menus.back().items.back().text.c_str());
    } else if (!s.menuWarned) {
        s.menuWarned = true;
        Warn(s, s.lineNo, CheckText::TooManyItems, s.out->menus.back().title.c_str());
    }
    if (s.menuIndex < CounterCap) ++s.menuIndex;
}

void ScreenLine(Scanner& s) {
    if (s.expectName) {
        s.expectName = false;
        s.out->screens.push_back({Quoted(s), s.lineNo, s.nameOffset, 0, false});
        s.inScreen = true;
        s.screenLines = 0;
        return;
    }
    if (!s.line.empty() && s.line[0] == ':' && Help_EndsScreenText(s.line.data(), s.line.size())) {
        CloseScreen(s);
        if (Is(s, "::SCREEN")) {
            StartScreenPart(s);
        } else if (Is(s, "::END")) {
            s.phase = Phase::AfterEnd;
        } else {
            Fail(s, s.lineNo, CheckText::MenuAmongScreens);
        }
        return;
    }
    CheckKeywordCase(s, ScreenKeywords);
    if (s.inScreen) ++s.screenLines;
}

void Finish(Scanner& s) {
    ClosePart(s);
    int64_t last = s.lineNo > 0 ? s.lineNo : 1;
    switch (s.phase) {
    case Phase::Header:
    case Phase::Menus: Fail(s, last, CheckText::NoScreenPart); break;
    case Phase::Screens:
        if (s.expectName) {
            Fail(s, s.screenLine, CheckText::ScreenWithoutName);
        } else {
            CloseScreen(s);
            Warn(s, last, CheckText::NoEnd);
        }
        break;
    case Phase::AfterEnd: break;
    }
}

void Scan(Scanner& s) {
    bool first = true;
    while (ReadPiece(s)) {
        if (first) {
            first = false;
            s.utf8 = s.line.starts_with("\xEF\xBB\xBF");
        }
        if (s.phase == Phase::AfterEnd) {
            if (!IsBlank(s.line)) {
                Warn(s, s.lineNo, CheckText::TextAfterEnd);
                return;
            }
            continue;
        }
        CheckBytes(s);
        CheckWidth(s);
        switch (s.phase) {
        case Phase::Header: HeaderLine(s); break;
        case Phase::Menus: MenuLine(s); break;
        case Phase::Screens: ScreenLine(s); break;
        case Phase::AfterEnd: break;
        }
    }
    Finish(s);
}

// ---- The checks over the outline ------------------------------------------------

// Names to the first entry of that name, in one flat table of open addressing
// over views into the outline's strings, which stay put while it is checked.
// Each slot keeps the name's hash, so a probe compares names only when the
// hashes agree.
struct NameSlot {
    size_t entry; // entry + 1; 0 is empty
    size_t hash;
};

struct NameTable {
    std::vector<std::string_view> names; // by entry
    std::vector<NameSlot> slots;
    size_t mask = 0;
};

size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// The slot holding the name, or the empty one where it would go.
size_t Names_Slot(const NameTable& t, std::string_view name, size_t hash) {
    size_t at = hash & t.mask;
    while (t.slots[at].entry != 0 &&
           (t.slots[at].hash != hash || t.names[t.slots[at].entry - 1] != name))
        at = (at + 1) & t.mask;
    return at;
}

// The first entry of that name, or -1.
int64_t Names_Find(const NameTable& t, std::string_view name) {
    const NameSlot& slot = t.slots[Names_Slot(t, name, HashOf(name))];
    return static_cast<int64_t>(slot.entry) - 1;
}

// Adds the entries in order; `first[i]` is the first entry named as entry i.
void Names_Build(NameTable* t, std::vector<size_t>* first) {
    size_t size = 16;
    while (size < t->names.size() * 2) size *= 2;
    t->slots.assign(size, NameSlot{0, 0});
    t->mask = size - 1;
    first->resize(t->names.size());
    for (size_t i = 0; i < t->names.size(); ++i) {
        size_t hash = HashOf(t->names[i]);
        NameSlot& slot = t->slots[Names_Slot(*t, t->names[i], hash)];
        if (slot.entry == 0) slot = NameSlot{i + 1, hash};
        (*first)[i] = slot.entry - 1;
    }
}

uint64_t HotKeys(const std::string& item) {
    uint64_t keys = 0;
    for (char c : item) {
        if (c >= 'A' && c <= 'Z') keys |= uint64_t{1} << (c - 'A');
        if (c >= '0' && c <= '9') keys |= uint64_t{1} << (26 + c - '0');
    }
    return keys;
}

int MenuWidth(const OutlineMenu& m) {
    int width = static_cast<int>(m.title.size() > TitleRoom ? TitleRoom : m.title.size()) + 2;
    for (const OutlineItem& item : m.items) {
        if (static_cast<int>(item.text.size()) > width) width = static_cast<int>(item.text.size());
    }
    return width;
}

// Each menu at the least depth where the walk would refuse it.
void CheckCascade(const HelpOutline& o, const std::vector<std::vector<size_t>>& edges,
                  DiagList* diag) {
    size_t count = o.menus.size();
    if (count == 0) return;
    std::vector<char> seen(count * DepthCap, 0);
    std::vector<char> reported(count, 0);
    std::vector<size_t> level{0}, next;
    seen[0] = 1;
    for (int depth = 0; depth < DepthCap && !level.empty(); ++depth) {
        next.clear();
        for (size_t m : level) {
            int row = TopRow + RowStep * depth;
            int col = TopCol + ColStep * depth;
            int width = MenuWidth(o.menus[m]);
            bool right = width + col + 4 > CascadeCols;
            bool bottom = !right && row > CascadeRows - 3;
            if (right || bottom) {
                if (!reported[m]) {
                    reported[m] = 1;
                    Diag_Add(diag, o.menus[m].line, DiagLevel::Error,
                             right ? CheckText::CascadeRight : CheckText::CascadeBottom,
                             o.menus[m].title.c_str(), depth, row, col, width + 4);
                }
                continue;
            }
            if (depth + 1 >= DepthCap) continue;
            for (size_t child : edges[m]) {
                char& mark = seen[static_cast<size_t>(depth + 1) * count + child];
                if (mark) continue;
                mark = 1;
                next.push_back(child);
            }
        }
        level.swap(next);
    }
}

// Menus on a cycle of the menu graph (Tarjan's components, without recursion).
void CheckCycles(const HelpOutline& o, const std::vector<std::vector<size_t>>& edges,
                 DiagList* diag) {
    size_t count = o.menus.size();
    const size_t none = static_cast<size_t>(-1);
    std::vector<size_t> index(count, none), low(count, 0);
    std::vector<char> onStack(count, 0);
    std::vector<size_t> stack;
    std::vector<std::pair<size_t, size_t>> work; // node, next edge
    std::vector<char> cyclic(count, 0);
    size_t counter = 0;
    for (size_t start = 0; start < count; ++start) {
        if (index[start] != none) continue;
        work.push_back({start, 0});
        while (!work.empty()) {
            auto& [v, e] = work.back();
            if (e == 0 && index[v] == none) {
                index[v] = low[v] = counter++;
                stack.push_back(v);
                onStack[v] = 1;
            }
            if (e < edges[v].size()) {
                size_t w = edges[v][e++];
                if (w == v) cyclic[v] = 1;
                if (index[w] == none) {
                    work.push_back({w, 0});
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            size_t done = v;
            work.pop_back();
            if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[done]);
            if (low[done] == index[done]) {
                size_t size = 0;
                size_t first = stack.size();
                do {
                    --first;
                    ++size;
                } while (stack[first] != done);
                for (size_t i = first; i < stack.size(); ++i) {
                    if (size > 1) cyclic[stack[i]] = 1;
                    onStack[stack[i]] = 0;
                }
                stack.resize(first);
            }
        }
    }
    for (size_t m = 0; m < count; ++m) {
        if (cyclic[m])
            Diag_Add(diag, o.menus[m].line, DiagLevel::Warning, CheckText::MenuCycle,
                     o.menus[m].title.c_str());
    }
}

} // namespace

bool HelpCheck_Scan(const char* path, const HelpCheckOptions& options, HelpOutline* outline,
                    DiagList* diag) {
    Scanner s;
    s.options = &options;
    s.out = outline;
    s.diag = diag;
    s.file = File_OpenRead(path);
    if (s.file == nullptr) return false;
    Scan(s);
    File_Close(s.file);
    return true;
}

void HelpCheck_Outline(const HelpOutline& o, DiagList* diag) {
    NameTable menus, screens;
    std::vector<size_t> firstMenu, firstScreen;
    menus.names.reserve(o.menus.size());
    for (const OutlineMenu& m : o.menus) menus.names.push_back(m.title);
    screens.names.reserve(o.screens.size());
    for (const OutlineScreen& sc : o.screens) screens.names.push_back(sc.name);
    Names_Build(&menus, &firstMenu);
    Names_Build(&screens, &firstScreen);
    for (size_t i = 0; i < o.menus.size(); ++i) {
        if (firstMenu[i] != i)
            Diag_Add(diag, o.menus[i].line, DiagLevel::Warning, CheckText::DuplicateMenu,
                     o.menus[i].title.c_str(), static_cast<long long>(o.menus[firstMenu[i]].line));
    }
    for (size_t i = 0; i < o.screens.size(); ++i) {
        if (firstScreen[i] != i)
            Diag_Add(diag, o.screens[i].line, DiagLevel::Warning, CheckText::DuplicateScreen,
                     o.screens[i].name.c_str(),
                     static_cast<long long>(o.screens[firstScreen[i]].line));
    }
    std::vector<char> named(o.screens.size(), 0);
    // Menus mostly list screens in the order the file holds them: the screen
    // after the last one named is tried before the table.
    size_t nextScreen = 0;
    std::vector<std::vector<size_t>> edges(o.menus.size());
    for (size_t m = 0; m < o.menus.size(); ++m) {
        const OutlineMenu& menu = o.menus[m];
        bool opened = firstMenu[m] == m;
        if (menu.items.empty())
            Diag_Add(diag, menu.line, DiagLevel::Error, CheckText::MenuEmpty, menu.title.c_str());
        uint64_t taken = 0;
        for (size_t i = 0; i < menu.items.size(); ++i) {
            const OutlineItem& item = menu.items[i];
            uint64_t keys = HotKeys(item.text);
            if (keys != 0 && (keys & ~taken) == 0)
                Diag_Add(diag, item.line, DiagLevel::Warning, CheckText::HotKeyTaken,
                         item.text.c_str());
            taken |= keys;
            if (i == 0) continue; // the way back names nothing
            if (int64_t sub = Names_Find(menus, item.text); sub >= 0) {
                if (opened) edges[m].push_back(static_cast<size_t>(sub));
            } else if (nextScreen < o.screens.size() && firstScreen[nextScreen] == nextScreen &&
                       o.screens[nextScreen].name == item.text) {
                named[nextScreen++] = 1;
            } else if (int64_t screen = Names_Find(screens, item.text); screen >= 0) {
                named[static_cast<size_t>(screen)] = 1;
                nextScreen = static_cast<size_t>(screen) + 1;
            } else {
                Diag_Add(diag, item.line, DiagLevel::Error, CheckText::ItemNamesNothing,
                         item.text.c_str());
            }
        }
    }
    for (size_t i = 0; i < o.screens.size(); ++i) {
        if (!named[i] && firstScreen[i] == i)
            Diag_Add(diag, o.screens[i].line, DiagLevel::Warning, CheckText::OrphanScreen,
                     o.screens[i].name.c_str());
    }
    CheckCascade(o, edges, diag);
    CheckCycles(o, edges, diag);
}

bool HelpCheck_File(const char* path, const HelpCheckOptions& options, DiagList* diag) {
    HelpOutline outline;
    if (!HelpCheck_Scan(path, options, &outline, diag)) return false;
    HelpCheck_Outline(outline, diag);
    return true;
}

bool HelpCheck_ScreenText(const char* path, const OutlineScreen& screen,
                          std::vector<std::string>* lines) {
    TextFile* f = File_OpenRead(path);
    if (f == nullptr) return false;
    char buf[Help_LineSize];
    bool ok = File_Seek(f, screen.offset) && File_ReadLine(f, buf, ReadSize);
    while (ok && lines->size() < static_cast<size_t>(Help_ScreenLineCap) &&
           File_ReadLine(f, buf, ReadSize)) {
        Str_CutLineEnd(buf);
        if (Help_EndsScreen(buf)) break;
        lines->push_back(buf);
    }
    File_Close(f);
    return ok;
}
