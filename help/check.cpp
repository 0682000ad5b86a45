#include "help/check.h"

#include "base/rank.h"
#include "base/str.h"
#include "base/text.h"
#include "help/cascade.h"
#include "help/help.h"
#include "help/links.h"
#include "help/scan.h"
#include "platform/platform.h"
#include "ui/menu.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int ItemCap = Help_MenuItems - 1;
constexpr int IntroLineCap = Help_IntroLines - 1;
constexpr int CounterCap = 1000;

// Where the walk cascades its menus on the 80x25 screen: the top menu one
// step on from the home position, each level one step further.
constexpr int CascadeRows = 25;
constexpr int CascadeCols = 80;
constexpr int TopRow = Cascade_HomeRow + Cascade_RowStep;
constexpr int TopCol = Cascade_HomeCol + Cascade_ColStep;
// Below this depth every menu is refused for its place alone.
constexpr int DepthCap = CascadeRows - 3 - TopRow + 1;

enum class HeaderPart { None, LoadMessage, Footer, Intro };

struct Keyword {
    std::string_view text;
    const char* readAs;
};

const Keyword HeaderKeywords[] = {{"::LOAD_MESSAGE", "header text"}, {"::LAST_LINE", "header text"},
                                  {"::INTRO", "header text"},        {"::LINKS", "header text"},
                                  {"::MENU", "header text"},         {"::SCREEN", "header text"}};
const Keyword MenuKeywords[] = {{"::MENU", "a menu line"}, {"::SCREEN", "a menu line"}};
const Keyword ScreenKeywords[] = {
    {"::SCREEN", "screen text"}, {"::MENU", "screen text"}, {"::END", "screen text"}};

struct Checker {
    const HelpCheckOptions* options = nullptr;
    HelpOutline* out = nullptr;
    DiagList* diag = nullptr;
    HelpScan scan;
    HelpEvent e;
    int64_t lastPieced = -1;
    int64_t lastWide = -1;
    HeaderPart part = HeaderPart::None;
    int headerCounter = 0;
    bool introWarned = false;
    bool menuWarned = false;
    int64_t screenLine = 0; // the last ::SCREEN line
    bool inScreen = false;
    int64_t screenLines = 0; // of the open screen
    bool looksWarned = false;
    int64_t firstMulti = -1; // the part's first line holding a UTF-8 sequence
    int64_t partScreen = -1; // the outline's screen whose part is being read
    // The last intro's title as it shows; the intro shows only when it has a line.
    int64_t introTitleLine = -1;
    int introTitleWidth = 0;
    bool introHasLine = false;
};

void Warn(Checker& s, int64_t line, CheckText id, auto... args) {
    if (s.diag != nullptr) Diag_Add(s.diag, line, DiagLevel::Warning, id, args...);
}

void Fail(Checker& s, int64_t line, CheckText id, auto... args) {
    if (s.diag != nullptr) Diag_Add(s.diag, line, DiagLevel::Error, id, args...);
}

// The piece as a string, for a message that quotes it.
std::string Quoted(const Checker& s) { return std::string(s.e.raw); }

bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') return false;
    }
    return true;
}

// A line longer than a piece is said once, at its first piece.
void CheckPieces(Checker& s) {
    if (!s.e.cut || s.lastPieced == s.e.line) return;
    s.lastPieced = s.e.line;
    Warn(s, s.e.line, CheckText::LinePieces);
}

// With a byte-order mark every part is UTF-8 and its bad bytes are said at
// their line; otherwise a part that is not UTF-8 though some of it reads so is
// shown as code page 437, which is said at the part's end.
void CheckBytes(Checker& s) {
    if (!s.e.high) return;
    if (s.scan.bom) {
        if (!s.e.valid) Warn(s, s.e.line, CheckText::InvalidUtf8);
        return;
    }
    if (s.e.valid && s.firstMulti < 0) s.firstMulti = s.e.line;
}

void ClosePart(Checker& s) {
    if (s.e.section != HelpSection::Screens && s.introTitleLine >= 0 && s.introHasLine) {
        // The pager's frame shows the title with a blank on each side and
        // refuses one that does not leave a column free.
        int room = s.options->width - 3;
        if (s.introTitleWidth > room)
            Warn(s, s.introTitleLine, CheckText::IntroTitleTooWide, s.introTitleWidth, room,
                 s.options->width);
        s.introTitleLine = -1;
    }
    if (s.partScreen >= 0) s.out->screens[static_cast<size_t>(s.partScreen)].utf8 = s.e.utf8;
    s.partScreen = -1;
    if (!s.e.utf8 && s.firstMulti >= 0 && !s.looksWarned) {
        s.looksWarned = true;
        Warn(s, s.firstMulti, CheckText::LooksUtf8);
    }
    s.firstMulti = -1;
}

// In the columns the page shows the line in; a line read in pieces is reported once.
void CheckWidth(Checker& s) {
    int allowed = s.options->width - 2;
    if (s.lastWide == s.e.line || !HelpScan_Wider(&s.e, allowed)) return;
    s.lastWide = s.e.line;
    Warn(s, s.e.line, CheckText::LineTooWide, HelpScan_Cols(&s.e), allowed, s.options->width);
}

// A line that is one of the keywords but for its case or blanks after it.
template <size_t N> void CheckKeywordCase(Checker& s, const Keyword (&keywords)[N]) {
    std::string_view line = s.e.raw;
    if (line.size() < 2 || line[0] != ':' || line[1] != ':' || line.size() > 40) return;
    char folded[48];
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) --n;
    for (size_t i = 0; i < n; ++i) {
        char c = line[i];
        folded[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    std::string_view upper(folded, n);
    for (const Keyword& k : keywords) {
        if (upper == k.text && line != k.text) {
            std::string keyword(k.text);
            Warn(s, s.e.line, CheckText::KeywordCase, Quoted(s).c_str(), keyword.c_str(), k.readAs);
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

void CloseScreen(Checker& s) {
    if (!s.inScreen) return;
    s.inScreen = false;
    OutlineScreen& screen = s.out->screens.back();
    screen.lines = s.screenLines;
    if (screen.lines > Help_ScreenLineCap)
        Warn(s, screen.line, CheckText::ScreenTooLong, screen.name.c_str(),
             static_cast<long long>(screen.lines));
}

void KeywordLine(Checker& s) {
    switch (s.e.keyword) {
    case HelpKeyword::LoadMessage:
    case HelpKeyword::LastLine:
        s.part =
            s.e.keyword == HelpKeyword::LoadMessage ? HeaderPart::LoadMessage : HeaderPart::Footer;
        s.headerCounter = 0;
        break;
    case HelpKeyword::Intro:
        s.part = HeaderPart::Intro;
        s.headerCounter = -1; // the title line, then the intro lines from 0
        s.introWarned = false;
        break;
    case HelpKeyword::Links:
        s.out->linked = true;
        s.part = HeaderPart::None;
        break;
    case HelpKeyword::Screen:
        CloseScreen(s);
        if (s.e.section == HelpSection::Header) Fail(s, s.e.line, CheckText::ScreenBeforeMenu);
        s.screenLine = s.e.line;
        break;
    case HelpKeyword::Menu:
        if (s.e.section != HelpSection::Screens) break;
        CloseScreen(s);
        Fail(s, s.e.line, CheckText::MenuAmongScreens);
        break;
    case HelpKeyword::End: CloseScreen(s); break;
    case HelpKeyword::None: break;
    }
}

void HeaderLine(Checker& s) {
    CheckKeywordCase(s, HeaderKeywords);
    if (s.part == HeaderPart::Intro && s.headerCounter == -1) {
        s.introTitleLine = s.e.line;
        s.introTitleWidth = Text_Width(HelpScan_Shown(&s.e));
        s.introHasLine = false;
    } else if (s.part == HeaderPart::Intro && s.headerCounter == 0) {
        s.introHasLine = true;
    }
    if (s.part == HeaderPart::Intro && s.headerCounter >= IntroLineCap && !s.introWarned &&
        !IsBlank(s.e.raw)) {
        s.introWarned = true;
        Warn(s, s.e.line, CheckText::TooManyIntroLines);
    }
    if (s.headerCounter < CounterCap) ++s.headerCounter;
}

void MenuLine(Checker& s) {
    CheckKeywordCase(s, MenuKeywords);
    if (s.e.keyword == HelpKeyword::Links)
        Warn(s, s.e.line, CheckText::LinksMisplaced, "a menu line");
    std::string shown(HelpScan_Shown(&s.e));
    if (s.e.kind == HelpEventKind::MenuTitle) {
        int width = Menu_TextWidth(Cascade_Title(shown).c_str());
        s.out->menus.push_back({Quoted(s), s.e.line, {}, width});
        s.menuWarned = false;
        if (HasControl(s.out->menus.back().title))
            Warn(s, s.e.line, CheckText::ItemControl, s.out->menus.back().title.c_str());
    } else if (s.e.index <= ItemCap) {
        s.out->menus.back().items.push_back({Quoted(s), s.e.line, Menu_TextWidth(shown.c_str())});
        if (HasControl(s.out->menus.back().items.back().text))
            Warn(s, s.e.line, CheckText::ItemControl,
                 s.out->menus.back().items.back().text.c_str());
    } else if (!s.menuWarned) {
        s.menuWarned = true;
        Warn(s, s.e.line, CheckText::TooManyItems, s.out->menus.back().title.c_str());
    }
}

// A page shows its links' text: the scanner has found the links and the
// braces left open as it made the line's shown text.
void ScreenTextLinks(Checker& s) {
    if (s.e.keyword == HelpKeyword::Links)
        Warn(s, s.e.line, CheckText::LinksMisplaced, "screen text");
    if (!s.e.linked) return;
    HelpScan_Shown(&s.e);
    if (s.e.unclosed > 0) Warn(s, s.e.line, CheckText::LinkUnclosed);
    for (LinkSpan& l : s.e.links)
        s.out->links.push_back({std::move(l.target), s.e.line, s.out->screens.size() - 1});
}

void Finish(Checker& s) {
    int64_t last = s.e.line > 0 ? s.e.line : 1;
    switch (s.e.section) {
    case HelpSection::Header:
    case HelpSection::Menus: Fail(s, last, CheckText::NoScreenPart); break;
    case HelpSection::Screens:
        if (s.e.noName) {
            Fail(s, s.screenLine, CheckText::ScreenWithoutName);
        } else {
            CloseScreen(s);
            Warn(s, last, CheckText::NoEnd);
        }
        break;
    case HelpSection::AfterEnd: break;
    }
}

void Scan(Checker& s) {
    while (HelpScan_Next(&s.scan, &s.e)) {
        switch (s.e.kind) {
        case HelpEventKind::End: Finish(s); return;
        case HelpEventKind::PartEnd: ClosePart(s); continue;
        case HelpEventKind::AfterEnd:
            if (IsBlank(s.e.raw)) continue;
            Warn(s, s.e.line, CheckText::TextAfterEnd);
            return;
        default: break;
        }
        CheckPieces(s);
        CheckBytes(s);
        CheckWidth(s);
        switch (s.e.kind) {
        case HelpEventKind::Keyword: KeywordLine(s); break;
        case HelpEventKind::HeaderText: HeaderLine(s); break;
        case HelpEventKind::MenuTitle:
        case HelpEventKind::MenuItem: MenuLine(s); break;
        case HelpEventKind::ScreenName:
            s.out->screens.push_back({Quoted(s), s.e.line, s.e.offset, 0, false,
                                      std::string(HelpScan_Shown(&s.e)), s.out->linked});
            s.partScreen = static_cast<int64_t>(s.out->screens.size()) - 1;
            s.inScreen = true;
            s.screenLines = 0;
            break;
        case HelpEventKind::ScreenText:
            CheckKeywordCase(s, ScreenKeywords);
            ++s.screenLines;
            ScreenTextLinks(s);
            break;
        case HelpEventKind::OutsideText: CheckKeywordCase(s, ScreenKeywords); break;
        default: break;
        }
    }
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

// ---- Links ---------------------------------------------------------------------

// The most links naming nothing that get a "did you mean": each one measures
// every screen's name.
constexpr int NearestAsked = 100;

// The screens as a link finds them: by the name as the file holds it, its
// code page 437 form, then ignoring case (the folded table made on first need).
struct LinkNames {
    const HelpOutline& outline;
    const NameTable& exact;
    std::vector<std::string> folded; // by screen, once made
    std::unordered_map<std::string, size_t> byFolded;
    int nearestLeft = NearestAsked;
};

void LinkNames_Fold(LinkNames* n) {
    if (!n->folded.empty() || n->outline.screens.empty()) return;
    for (size_t i = 0; i < n->outline.screens.size(); ++i) {
        n->folded.push_back(Rank_Fold(n->outline.screens[i].shown));
        n->byFolded.emplace(n->folded.back(), i);
    }
}

// The screen the link opens, or -1.
int64_t LinkNames_Find(LinkNames* n, const std::string& target) {
    if (int64_t at = Names_Find(n->exact, target); at >= 0) return at;
    std::string cp437;
    if (Text_AppendAsCp437(&cp437, target) && cp437 != target) {
        if (int64_t at = Names_Find(n->exact, cp437); at >= 0) return at;
    }
    LinkNames_Fold(n);
    auto it = n->byFolded.find(Rank_Fold(target));
    return it == n->byFolded.end() ? -1 : static_cast<int64_t>(it->second);
}

// The name nearest to the target within a few edits, or "".
std::string LinkNames_Nearest(LinkNames* n, const std::string& target) {
    if (n->nearestLeft <= 0) return "";
    --n->nearestLeft;
    LinkNames_Fold(n);
    std::string key = Rank_Fold(target);
    int limit = std::max(2, static_cast<int>(key.size()) / 3);
    int best = limit + 1;
    size_t at = 0;
    for (size_t i = 0; i < n->folded.size(); ++i) {
        int d = Links_Distance(key, n->folded[i], best - 1);
        if (d < best) {
            best = d;
            at = i;
        }
    }
    return best <= limit ? n->outline.screens[at].shown : "";
}

// Marks the screens the links reach; a link that names nothing is an error.
void CheckLinks(const HelpOutline& o, const NameTable& screens, std::vector<char>* reached,
                DiagList* diag) {
    LinkNames names{o, screens, {}, {}};
    for (const OutlineLink& link : o.links) {
        int64_t at = LinkNames_Find(&names, link.target);
        if (at >= 0) {
            (*reached)[static_cast<size_t>(at)] = 1;
            continue;
        }
        std::string near = LinkNames_Nearest(&names, link.target);
        if (near.empty())
            Diag_Add(diag, link.line, DiagLevel::Error, CheckText::LinkNamesNothing,
                     link.target.c_str());
        else
            Diag_Add(diag, link.line, DiagLevel::Error, CheckText::LinkNamesNothingNear,
                     link.target.c_str(), near.c_str());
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

// As the menu layer measures it: the widest of the shown title and items.
int MenuWidth(const OutlineMenu& m) {
    int width = m.width;
    for (const OutlineItem& item : m.items) width = std::max(width, item.width);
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
            int row = TopRow + Cascade_RowStep * depth;
            int col = TopCol + Cascade_ColStep * depth;
            int width = MenuWidth(o.menus[m]);
            bool right = !Menu_FitsRight(width, col, CascadeCols);
            bool bottom = !right && !Menu_FitsBelow(row, CascadeRows);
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
    Checker s;
    s.options = &options;
    s.out = outline;
    s.diag = diag;
    TextFile* file = File_OpenRead(path);
    if (file == nullptr) return false;
    HelpScan_Begin(&s.scan, file);
    Scan(s);
    File_Close(file);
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
    if (o.linked) CheckLinks(o, screens, &named, diag);
    for (size_t i = 0; i < o.screens.size(); ++i) {
        if (!named[i] && firstScreen[i] == i)
            Diag_Add(diag, o.screens[i].line, DiagLevel::Warning,
                     o.linked ? CheckText::UnreachedScreen : CheckText::OrphanScreen,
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
    HelpScan scan;
    HelpScan_BeginScreen(&scan, f, screen.offset, HelpScan_HasBom(f), screen.linked);
    HelpEvent e;
    bool named = false;
    while (HelpScan_Next(&scan, &e) && e.kind != HelpEventKind::PartEnd) {
        named = named || e.kind == HelpEventKind::ScreenName;
        if (e.kind == HelpEventKind::ScreenText &&
            lines->size() < static_cast<size_t>(Help_ScreenLineCap))
            lines->emplace_back(HelpScan_Shown(&e));
    }
    File_Close(f);
    return named;
}
