// The screen index beside a help file: where every screen's name line lies and
// how many text lines follow it, so a start need not read the screens at all.
// An index is adopted only after its menus match the help file's, every name
// line is found at its position and the file has not grown.
#include "help/help.h"

#include "base/cache.h"
#include "base/fatal.h"
#include "base/result.h"
#include "base/str.h"

#include "help/loadwarn.h"
#include "platform/platform.h"
#include "ui/msg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The help loader reads lines of 254 characters; an index line holds one of
// them plus its line end, so its reads need one more character than that.
constexpr int IndexLineSize = Help_LineSize * 2;
constexpr int HelpReadSize = Help_LineSize - 1;
constexpr size_t WriteChunk = 1 << 16;

bool ReadIndexLine(TextFile* f, FileLine* line) { return File_ReadLineIn(f, IndexLineSize, line); }

bool IsText(const FileLine& line, std::string_view text) {
    return line.length == text.size() && std::memcmp(line.text, text.data(), text.size()) == 0;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The copy File_ReadLine makes ends in its line feed, right after the text.
bool EndsInLineFeed(const FileLine& line) { return line.ended; }

// A number read as atol reads it (leading blanks, an optional sign, digits),
// except that a line holding anything else after the digits but blanks, no
// digits at all, or a value past 64 bits is garbage.
bool ParseNumber(const FileLine& line, int64_t* value) {
    const char* s = line.text;
    const char* end = line.text + line.length;
    while (s < end && IsSpace(*s)) ++s;
    bool negative = s < end && *s == '-';
    if (s < end && (*s == '-' || *s == '+')) ++s;
    if (s == end || !IsDigit(*s)) return false;
    uint64_t v = 0;
    for (; s < end && IsDigit(*s); ++s) {
        uint64_t digit = static_cast<uint64_t>(*s - '0');
        if (v > (static_cast<uint64_t>(INT64_MAX) - digit) / 10) return false;
        v = v * 10 + digit;
    }
    while (s < end && IsSpace(*s)) ++s;
    if (s != end) return false;
    *value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

// The index file's path, in a copy whose allocation is as fatal as a record's.
char* IndexPath(const char* helpPath) {
    size_t size = std::strlen(helpPath) + 5;
    auto* path = static_cast<char*>(Plat_Alloc(size));
    if (path == nullptr) Fatal_Exit();
    Index_PathFor(helpPath, path, static_cast<int>(size));
    return path;
}

// The index beside the help file, or where there is none, the copy in the
// user's cache (made when the help file's directory could not take one).
// Temporary files that cut-off writes of the one read left there go first.
TextFile* OpenIndex(const char* helpPath) {
    char* path = IndexPath(helpPath);
    File_RemoveStale(path);
    TextFile* f = File_OpenRead(path);
    Plat_Free(path);
    char cached[Help_PathSize];
    if (f == nullptr && Cache_IndexPath(helpPath, cached, sizeof cached, CacheUse::Read)) {
        File_RemoveStale(cached);
        f = File_OpenRead(cached);
    }
    return f;
}

// A new index beside the help file, or in the user's cache when the help
// file's directory cannot take one.
TextOut* CreateIndex(const char* helpPath) {
    char* path = IndexPath(helpPath);
    TextOut* f = File_CreateReplace(path);
    Plat_Free(path);
    char cached[Help_PathSize];
    if (f == nullptr && Cache_IndexPath(helpPath, cached, sizeof cached, CacheUse::Write)) {
        f = File_CreateReplace(cached);
    }
    return f;
}

// ---- Parsing ------------------------------------------------------------------

enum class Parsed { Ok, Fail };

// A heap copy of a line, as Str_Dup makes it; null when memory is short.
char* CopyLine(const FileLine& line) {
    auto* copy = static_cast<char*>(Plat_Alloc(line.length + 1));
    if (copy == nullptr) return nullptr;
    if (line.length > 0) std::memcpy(copy, line.text, line.length);
    copy[line.length] = '\0';
    return copy;
}

Parsed Parse_Menus(TextFile* f, IndexLists* lists, FileLine* line) {
    for (;;) {
        if (!ReadIndexLine(f, line)) return Parsed::Fail;
        if (IsText(*line, "[---]")) return Parsed::Ok;
        void* block = Plat_Alloc(sizeof(IndexMenu));
        if (block == nullptr) Fatal_Exit();
        auto* menu = new (block) IndexMenu{CopyLine(*line), 0, nullptr};
        if (menu->name == nullptr) {
            Plat_Free(menu);
            return Parsed::Fail;
        }
        (lists->menuTail == nullptr ? lists->menus : lists->menuTail->next) = menu;
        lists->menuTail = menu;
    }
}

HelpScreen* Parse_AppendScreen(IndexLists* lists, const FileLine& name) {
    HelpScreen* screen = Help_NewScreen(name.text, name.length);
    (lists->screenTail == nullptr ? lists->screens : lists->screenTail->next) = screen;
    lists->screenTail = screen;
    return screen;
}

// The position and count lines of one screen.
Parsed Parse_ScreenValues(TextFile* f, HelpScreen* screen, FileLine* line) {
    int64_t offset = 0;
    int64_t count = 0;
    if (!ReadIndexLine(f, line) || !ParseNumber(*line, &offset) || offset <= 0) return Parsed::Fail;
    if (!ReadIndexLine(f, line) || !ParseNumber(*line, &count)) return Parsed::Fail;
    if (count < 0 || count > INT16_MAX) return Parsed::Fail;
    screen->offset = offset;
    screen->lines = static_cast<int16_t>(count);
    screen->referenced = 0;
    return Parsed::Ok;
}

Parsed Parse_Screens(TextFile* f, IndexLists* lists, FileLine* line) {
    while (ReadIndexLine(f, line)) {
        HelpScreen* screen = Parse_AppendScreen(lists, *line);
        if (Parse_ScreenValues(f, screen, line) == Parsed::Fail) return Parsed::Fail;
    }
    return Parsed::Ok;
}

Parsed Parse_All(TextFile* f, IndexLists* lists, FileLine* line) {
    if (!ReadIndexLine(f, line) || !ParseNumber(*line, &lists->storedSize)) return Parsed::Fail;
    if (lists->storedSize < 0) return Parsed::Fail;
    if (Parse_Menus(f, lists, line) == Parsed::Fail) return Parsed::Fail;
    return Parse_Screens(f, lists, line);
}

// ---- Checks -------------------------------------------------------------------

// The index's menus sorted by name, those of one name in index order, and for
// each name how many of them the help file's menus of that name have taken: a
// help file may repeat a title, and its menus then take the index's entries of
// that title one for one.
struct MenuQueues {
    std::vector<IndexMenu*> byName;
    std::vector<uint32_t> taken; // at the first entry of each name
};

bool NameBefore(const IndexMenu* a, const IndexMenu* b) {
    return std::strcmp(a->name, b->name) < 0;
}

MenuQueues QueueByName(IndexMenu* head) {
    MenuQueues queues;
    for (IndexMenu* m = head; m != nullptr; m = m->next) queues.byName.push_back(m);
    std::stable_sort(queues.byName.begin(), queues.byName.end(), NameBefore);
    queues.taken.assign(queues.byName.size(), 0);
    return queues;
}

// The first entry of the name, or the size when there is none.
size_t FindQueue(const MenuQueues& queues, std::string_view name) {
    auto first = std::lower_bound(
        queues.byName.begin(), queues.byName.end(), name,
        [](const IndexMenu* m, std::string_view n) { return std::string_view(m->name) < n; });
    if (first == queues.byName.end() || std::string_view((*first)->name) != name)
        return queues.byName.size();
    return static_cast<size_t>(first - queues.byName.begin());
}

// The next index menu of the title not yet taken, or null when there is none.
IndexMenu* TakeMenu(MenuQueues& queues, const char* title) {
    size_t first = FindQueue(queues, title);
    if (first == queues.byName.size()) return nullptr;
    size_t next = first + queues.taken[first];
    if (next == queues.byName.size() || std::strcmp(queues.byName[next]->name, title) != 0)
        return nullptr;
    queues.taken[first]++;
    return queues.byName[next];
}

// Every item after the first must name an indexed screen or menu. The index's
// screens are the last records made, so the help state's name table, which the
// look-ups of the viewer use next, finds them.
bool CheckItems(const HelpMenu* menu, const MenuQueues& menus, const char* helpPath) {
    for (int i = 1; i < Help_MenuItems && menu->items[i] != nullptr; ++i) {
        std::string_view item(menu->items[i]);
        HelpScreen* screen = Help_FindMadeScreen(item.data(), item.size(), nullptr);
        if (screen != nullptr) {
            screen->referenced = 1;
        } else if (FindQueue(menus, item) == menus.byName.size()) {
            LoadWarn_Show(LoadWarning::IndexMismatch, Help_Text(HT_IndexItemUnknown),
                          static_cast<const char*>(menu->items[i]), helpPath);
            return false;
        }
    }
    return true;
}

// The name line of a screen comes right after a line that is exactly ::SCREEN,
// so an offset into the middle of a line whose tail reads like the name is not
// taken for it. That line ends in LF or CR LF, 9 or 10 bytes before.
bool FollowsScreenKeyword(TextFile* f, int64_t offset) {
    FileLine line{};
    for (int64_t back : {10, 9}) {
        if (offset < back || !File_Seek(f, offset - back)) continue;
        if (File_ReadLineIn(f, HelpReadSize, &line) && IsText(line, "::SCREEN") &&
            File_Tell(f) == offset && EndsInLineFeed(line)) {
            return true;
        }
    }
    return false;
}

bool NameLineAt(TextFile* f, const HelpScreen* screen) {
    FileLine line{};
    if (!FollowsScreenKeyword(f, screen->offset) || !File_Seek(f, screen->offset)) return false;
    if (!File_ReadLineIn(f, HelpReadSize, &line)) return false;
    return IsText(line, screen->name);
}

// ---- Writing --------------------------------------------------------------------

void Append(std::string& out, TextOut* f, std::string_view text) {
    out.append(text);
    out.push_back('\n');
    if (out.size() >= WriteChunk) {
        File_Write(f, out.c_str());
        out.clear();
    }
}

void AppendNumber(std::string& out, TextOut* f, int64_t value) {
    char digits[24];
    auto made = std::to_chars(digits, digits + sizeof digits, value);
    Append(out, f, std::string_view(digits, static_cast<size_t>(made.ptr - digits)));
}

} // namespace

int Index_Parse(const char* helpPath, IndexLists* lists) {
    TextFile* f = OpenIndex(helpPath);
    if (f == nullptr) return Index_Unusable;
    FileLine line{};
    Parsed result = Parse_All(f, lists, &line);
    File_Close(f);
    return result == Parsed::Ok ? Index_Usable : Index_Unusable;
}

int Index_CheckMenus(HelpMenu* menus, IndexMenu* indexMenus, HelpScreen*, const char* helpPath) {
    MenuQueues menuNames = QueueByName(indexMenus);
    for (HelpMenu* menu = menus; menu != nullptr; menu = menu->next) {
        IndexMenu* taken = TakeMenu(menuNames, menu->title);
        if (taken == nullptr) {
            LoadWarn_Show(LoadWarning::IndexMismatch, Help_Text(HT_IndexMenuMissing),
                          static_cast<const char*>(menu->title), helpPath);
            return Index_Unusable;
        }
        taken->matched = 1;
        if (!CheckItems(menu, menuNames, helpPath)) return Index_Unusable;
    }
    for (IndexMenu* m = indexMenus; m != nullptr; m = m->next) {
        if (m->matched == 0) {
            LoadWarn_Show(LoadWarning::IndexMismatch, Help_Text(HT_IndexMenuExtra),
                          static_cast<const char*>(m->name), helpPath);
            return Index_Unusable;
        }
    }
    return Index_Usable;
}

int Index_CheckFile(HelpScreen* screens, TextFile* helpFile, int64_t storedSize) {
    // Seeks that stay inside the read buffer are no service points, and the
    // name lines of many screens can share one buffer.
    for (HelpScreen* s = screens; s != nullptr; s = s->next) {
        Plat_ServicePoint();
        if (!NameLineAt(helpFile, s)) return Index_Unusable;
    }
    // A stored size past the end cannot be the size this index was made for.
    if (storedSize > File_Size(helpFile) || !File_Seek(helpFile, storedSize)) return Index_Unusable;
    FileLine line{};
    return File_ReadLineIn(helpFile, HelpReadSize, &line) ? Index_Unusable : Index_Usable;
}

// The name table knows which names more than one record bears.
void Index_ReportOrphans(HelpScreen* screens) {
    uint32_t n = 0;
    for (HelpScreen* s = screens; s != nullptr; s = s->next) {
        if (++n % 1024 == 0) Plat_ServicePoint();
        if (s->referenced != 0) continue;
        bool shared = false;
        Help_FindMadeScreen(s->name, std::strlen(s->name), &shared);
        HelpSlot slot = shared ? HT_SharedOrphan : HT_Orphan;
        LoadWarn_Show(LoadWarning::Orphan, Help_Text(slot), static_cast<const char*>(s->name));
    }
}

void Index_FreeLists(IndexMenu* menus, HelpScreen* screens) {
    while (menus != nullptr) {
        IndexMenu* next = menus->next;
        Plat_Free(menus->name);
        Plat_Free(menus);
        menus = next;
    }
    Help_FreeScreens(screens);
}

HelpScreen* Index_Load(HelpMenu* menus, TextFile* helpFile, const char* helpPath) {
    IndexLists lists;
    bool usable = Index_Parse(helpPath, &lists) == Index_Usable &&
                  Index_CheckMenus(menus, lists.menus, lists.screens, helpPath) == Index_Usable &&
                  Index_CheckFile(lists.screens, helpFile, lists.storedSize) == Index_Usable;
    if (!usable) {
        Index_FreeLists(lists.menus, lists.screens);
        return nullptr;
    }
    Index_ReportOrphans(lists.screens);
    Index_FreeLists(lists.menus, nullptr);
    return lists.screens;
}

int Index_Write(HelpMenu* menus, HelpScreen* screens, int64_t fileSize, const char* helpPath) {
    TextOut* f = CreateIndex(helpPath);
    if (f == nullptr) return Index_NotWritten;
    std::string out;
    out.reserve(WriteChunk + 2 * Help_LineSize);
    AppendNumber(out, f, fileSize);
    for (HelpMenu* m = menus; m != nullptr; m = m->next) Append(out, f, m->title);
    Append(out, f, "[---]");
    for (HelpScreen* s = screens; s != nullptr; s = s->next) {
        Append(out, f, s->name);
        AppendNumber(out, f, s->offset);
        AppendNumber(out, f, s->lines);
    }
    File_Write(f, out.c_str());
    return File_CommitReplace(f) ? Index_Written : Index_NotWritten;
}

void Index_Discard(const char* helpPath) {
    char* path = IndexPath(helpPath);
    File_Remove(path);
    Plat_Free(path);
    char cached[Help_PathSize];
    if (Cache_IndexPath(helpPath, cached, sizeof cached, CacheUse::Read)) File_Remove(cached);
}

bool Index_PathFor(const char* helpPath, char* out, int size) {
    if (out == nullptr || size <= 0) return false;
    out[0] = '\0';
    if (helpPath == nullptr) return false;
    size_t length = std::strlen(helpPath);
    const char* slash = std::strrchr(helpPath, '/');
    const char* name = slash != nullptr ? slash + 1 : helpPath;
    const char* dot = std::strrchr(name, '.');
    size_t cut = dot != nullptr && dot != name ? static_cast<size_t>(dot - helpPath) : length;
    if (cut + 5 > static_cast<size_t>(size)) return false;
    std::memcpy(out, helpPath, cut);
    std::memcpy(out + cut, ".cks", 5);
    return true;
}
