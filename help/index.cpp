// The screen index beside a help file: where every screen's name line lies and
// how many text lines follow it, so a start need not read the screens at all.
// An index is adopted only after its menus match the help file's, its records
// tile the screen part as the full pass would read it (every name line at its
// position, in file order, none twice and none left out) and the file has not
// grown.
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

// The blanks atol skips in the C locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    std::string_view items[Help_MenuItems];
    HelpScreen* screens[Help_MenuItems];
    int count = 0;
    for (int i = 1; i < Help_MenuItems && menu->items[i] != nullptr; ++i)
        items[count++] = menu->items[i];
    Help_FindMadeScreens(items, count, screens);
    for (int n = 0; n < count; ++n) {
        int i = n + 1;
        std::string_view item = items[n];
        HelpScreen* screen = screens[n];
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

// ---- The screen part, as the full pass would read it ----------------------------
//
// The records must tile the screen part: the first name line right after the
// ::SCREEN line that ends the menus, each next one right after the next
// ::SCREEN line the full pass would meet, and none after the last screen. So
// no screen is listed twice, out of order, or left out, and every page read
// at a recorded position is the one the full pass would have found there.
//
// Only lines that begin with "::" can end a screen's text, so the text
// between two name lines is searched for colons in large blocks of the
// file's bytes rather than read line by line; a line is read as the text
// reader reads it only where the bytes alone cannot tell (a Ctrl-Z, a piece
// of a long line, a keyword line with more after it).

constexpr size_t ScanBlock = size_t{1} << 18;
// Bytes kept before a position and wanted after it: more than a line piece.
constexpr size_t ScanMargin = 512;
// A line read holds at most this many characters, line end included.
constexpr int64_t PieceChars = HelpReadSize - 1;
constexpr char CtrlZ = 0x1A;

struct ByteWindow {
    TextFile* file;
    std::vector<char> buf;
    int64_t start = 0; // file offset of buf[0]
    size_t len = 0;
    int64_t end = 0;   // the file's size
    int64_t clear = 0; // no Ctrl-Z lies between the first position searched and here
};

// The bytes from `pos` on, at least ScanMargin of them where the file has so
// many, with ScanMargin bytes before `pos` kept where there are; null when
// `pos` is at or past the end.
const char* Window_At(ByteWindow& w, int64_t pos, size_t* avail) {
    *avail = 0;
    if (pos >= w.end) return nullptr;
    int64_t held = w.start + static_cast<int64_t>(w.len);
    bool enough =
        pos >= w.start && (held - pos >= static_cast<int64_t>(ScanMargin) || held == w.end);
    if (!enough) {
        int64_t from =
            pos > static_cast<int64_t>(ScanMargin) ? pos - static_cast<int64_t>(ScanMargin) : 0;
        w.start = from;
        w.len = File_ReadAt(w.file, from, w.buf.data(), w.buf.size());
        held = w.start + static_cast<int64_t>(w.len);
        if (held < w.end && held - pos < static_cast<int64_t>(ScanMargin))
            w.end = held; // a read failed
        if (pos >= held) return nullptr;
    }
    *avail = static_cast<size_t>(held - pos);
    return w.buf.data() + (pos - w.start);
}

enum class Mark { Screen, Menu, End, FileEnd, Fail };

struct Keyword {
    Mark mark;
    int64_t next; // where the line after the keyword line begins
};

bool HasBytes(const char* at, size_t avail, std::string_view bytes) {
    return avail >= bytes.size() && std::memcmp(at, bytes.data(), bytes.size()) == 0;
}

// A line that ends in LF or CR LF right after `length` bytes, with none of
// the bytes the text reader treats apart among them: where the next line
// begins, or -1 when only the reader can tell.
int64_t PlainLineEnd(const char* at, size_t avail, size_t length, int64_t pos) {
    if (static_cast<int64_t>(length) + 1 >= PieceChars) return -1;
    for (std::string_view end : {std::string_view("\n"), std::string_view("\r\n")}) {
        if (avail >= length + end.size() && std::memcmp(at + length, end.data(), end.size()) == 0)
            return pos + static_cast<int64_t>(length + end.size());
    }
    return -1;
}

bool PlainText(std::string_view text) {
    for (char c : text) {
        if (c == '\r' || c == '\0' || c == CtrlZ) return false;
    }
    return true;
}

Mark MarkOf(const FileLine& line) {
    if (IsText(line, "::SCREEN")) return Mark::Screen;
    if (IsText(line, "::MENU")) return Mark::Menu;
    if (IsText(line, "::END")) return Mark::End;
    return Mark::Fail;
}

// The keyword line, if any, that the text reader would read at `pos` (a line start).
bool KeywordAt(ByteWindow& w, int64_t pos, Keyword* out) {
    size_t avail = 0;
    const char* at = Window_At(w, pos, &avail);
    if (at == nullptr) return false;
    for (std::string_view word : {"::SCREEN", "::MENU", "::END"}) {
        if (!HasBytes(at, avail, word)) continue;
        int64_t next = PlainLineEnd(at, avail, word.size(), pos);
        if (next >= 0) {
            FileLine line{at, word.size(), false, true};
            *out = {MarkOf(line), next};
            return true;
        }
        // Something follows the word on its line: the reader decides.
        FileLine line{};
        if (!File_Seek(w.file, pos) || !File_ReadLineIn(w.file, HelpReadSize, &line)) return false;
        Mark mark = MarkOf(line);
        if (mark == Mark::Fail) return false;
        *out = {mark, File_Tell(w.file)};
        return true;
    }
    return false;
}

// The first keyword line from `pos` (a line start) on, read line by line.
Keyword ReadToKeyword(TextFile* f, int64_t pos) {
    FileLine line{};
    if (!File_Seek(f, pos)) return {Mark::Fail, 0};
    while (File_ReadLineIn(f, HelpReadSize, &line)) {
        if (Help_EndsScreenText(line.text, line.length)) return {MarkOf(line), File_Tell(f)};
    }
    return {Mark::FileEnd, File_Tell(f)};
}

// The first keyword line from `from` (a line start) on, as the text reader
// would meet it.
Keyword NextKeyword(ByteWindow& w, int64_t from) {
    int64_t pos = from;
    for (;;) {
        size_t avail = 0;
        const char* at = Window_At(w, pos, &avail);
        if (at == nullptr) return {Mark::FileEnd, w.end};
        // The bytes searched leave a margin after each colon for its line.
        size_t span = avail;
        if (pos + static_cast<int64_t>(avail) < w.end && span > ScanMargin) span -= ScanMargin;
        int64_t spanEnd = pos + static_cast<int64_t>(span);
        if (spanEnd > w.clear) {
            int64_t skip = w.clear > pos ? w.clear - pos : 0;
            if (std::memchr(at + skip, CtrlZ, span - static_cast<size_t>(skip)) != nullptr)
                return ReadToKeyword(w.file, from);
            w.clear = spanEnd;
        }
        // Lone colons are common in text; only a pair can begin a keyword.
        const char* end = at + span;
        const char* colon = at;
        while ((colon = static_cast<const char*>(std::memchr(colon, ':', end - colon))) !=
                   nullptr &&
               (static_cast<size_t>(colon - at) + 1 >= avail || colon[1] != ':'))
            ++colon;
        if (colon == nullptr) {
            pos += static_cast<int64_t>(span);
            continue;
        }
        int64_t p = pos + (colon - at);
        pos = p + 1;
        int64_t before = p - w.start; // bytes held before the colon
        if (p == from || (before > 0 && colon[-1] == '\n')) {
            Keyword k{};
            if (KeywordAt(w, p, &k)) return k;
            continue;
        }
        // Not after a line feed: a line start only as a piece of a line longer
        // than a read takes, which a line feed shortly before rules out.
        int64_t back = std::min<int64_t>(PieceChars, p - from);
        if (before < back || memrchr(colon - back, '\n', static_cast<size_t>(back)) == nullptr)
            return ReadToKeyword(w.file, from);
    }
}

// The record's name line at `pos`; where the line after it begins, or -1 when
// the line there is not the name.
int64_t NameLineEnd(ByteWindow& w, const HelpScreen* screen) {
    std::string_view name(screen->name);
    size_t avail = 0;
    const char* at = Window_At(w, screen->offset, &avail);
    if (at == nullptr) return -1;
    if (PlainText(name)) {
        int64_t next = PlainLineEnd(at, avail, name.size(), screen->offset);
        if (next >= 0) return std::memcmp(at, name.data(), name.size()) == 0 ? next : -1;
    }
    FileLine line{};
    if (!File_Seek(w.file, screen->offset) || !File_ReadLineIn(w.file, HelpReadSize, &line) ||
        !IsText(line, name))
        return -1;
    return File_Tell(w.file);
}

// Where the screen whose text begins at `from` is followed by the next
// screen's name line, or -1 when no screen follows it; -2 when the part ends
// in a way the full pass would not take.
int64_t NextNameLine(ByteWindow& w, int64_t from) {
    for (;;) {
        Keyword k = NextKeyword(w, from);
        switch (k.mark) {
        case Mark::Screen: return k.next;
        case Mark::Menu: from = k.next; break; // a menu among the screens ends the text
        case Mark::End:
        case Mark::FileEnd: return -1;
        case Mark::Fail: return -2;
        }
    }
}

bool RecordsTile(HelpScreen* screens, TextFile* helpFile, int64_t screensStart) {
    ByteWindow w{helpFile, std::vector<char>(ScanBlock)};
    w.end = File_Size(helpFile);
    int64_t expected = screensStart;
    uint32_t n = 0;
    for (HelpScreen* s = screens; s != nullptr; s = s->next) {
        if (++n % 1024 == 0) Plat_ServicePoint();
        if (expected < 0 || s->offset != expected) return false;
        int64_t text = NameLineEnd(w, s);
        if (text < 0) return false;
        expected = NextNameLine(w, text);
    }
    // No screen follows the last one.
    return expected == -1;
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

int Index_CheckFile(HelpScreen* screens, TextFile* helpFile, int64_t storedSize,
                    int64_t screensStart) {
    if (screens == nullptr || !RecordsTile(screens, helpFile, screensStart)) return Index_Unusable;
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
    // The loader has read the ::SCREEN line that ends the menus.
    int64_t screensStart = File_Tell(helpFile);
    bool usable =
        Index_Parse(helpPath, &lists) == Index_Usable &&
        Index_CheckMenus(menus, lists.menus, lists.screens, helpPath) == Index_Usable &&
        Index_CheckFile(lists.screens, helpFile, lists.storedSize, screensStart) == Index_Usable;
    if (!usable) {
        Index_FreeLists(lists.menus, lists.screens);
        return nullptr;
    }
    // In a file with links a screen no item names may be reached by a link,
    // which only a read of every page would tell: --check reports the ones
    // nothing reaches.
    if (!HelpState.links) Index_ReportOrphans(lists.screens);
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
