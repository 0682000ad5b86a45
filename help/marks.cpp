#include "help/marks.h"

#include "base/cache.h"
#include "platform/platform.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Header = "tavrino state 1";
constexpr const char* Extension = ".state";
// Enough for every screen a person reads; the least recently read go first.
constexpr size_t PositionsMax = 10000;
constexpr int TopMax = 1 << 20;

struct MarksRecord {
    bool enabled = true;
    bool resume = false;
    bool loaded = false;
    uint32_t releases = 0;
    std::string helpPath;
    std::vector<MarkPlace> positions; // the least recently read first
    std::optional<MarkPlace> last;
    std::optional<MarkPlace> marks[52];
    std::optional<MarkPlace> beforeJump;
};

MarksRecord M;

int MarkSlot(int letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return 26 + letter - 'A';
    return -1;
}

int SlotLetter(int slot) { return slot < 26 ? 'a' + slot : 'A' + slot - 26; }

// $XDG_STATE_HOME, else $HOME/.local/state; only an absolute directory counts.
// For writing, the directories are made on the way, the last ones 0700.
std::string StateDirectory(bool make) {
    std::string base;
    const char* xdg = Plat_GetEnv("XDG_STATE_HOME");
    const char* home = Plat_GetEnv("HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (home != nullptr && home[0] == '/') {
        if (make) Plat_MakeDir((std::string(home) + "/.local").c_str());
        base = std::string(home) + "/.local/state";
    } else {
        return "";
    }
    std::string dir = base + "/tavrino";
    if (make) {
        Plat_MakeDir(base.c_str());
        Plat_MakeDir(dir.c_str());
    }
    return Plat_IsPrivateDir(dir.c_str()) ? dir : "";
}

// "<number> <rest>": the number, and the rest after one blank.
bool SplitNumber(const char* text, int* number, const char** rest) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != ' ' || v < 0 || v > TopMax || (*text < '0' || *text > '9'))
        return false;
    *number = static_cast<int>(v);
    *rest = end + 1;
    return true;
}

bool ScreenExists(const char* name) { return *name != '\0' && Help_FindScreen(name) != nullptr; }

// One line of the file into the record; a line that reads as nothing known, or
// names a screen that is gone, is passed over.
void TakeLine(const char* line) {
    int top = 0;
    const char* name = nullptr;
    if (std::strncmp(line, "last ", 5) == 0) {
        if (ScreenExists(line + 5)) M.last = MarkPlace{line + 5, 0};
    } else if (std::strncmp(line, "pos ", 4) == 0) {
        if (SplitNumber(line + 4, &top, &name) && ScreenExists(name))
            M.positions.push_back({name, top});
    } else if (std::strncmp(line, "mark ", 5) == 0) {
        int slot = MarkSlot(line[5]);
        if (slot >= 0 && line[6] == ' ' && SplitNumber(line + 7, &top, &name) && ScreenExists(name))
            M.marks[slot] = MarkPlace{name, top};
    }
}

void ReadFile(const std::string& path) {
    TextFile* f = File_OpenRead(path.c_str());
    if (f == nullptr) return;
    char buf[File_LineMax];
    bool first = true;
    while (File_ReadLine(f, buf, sizeof buf)) {
        size_t len = std::strlen(buf);
        bool whole = len > 0 && buf[len - 1] == '\n';
        if (whole) buf[--len] = '\0';
        if (first && std::strcmp(buf, Header) != 0) break; // not a state file of ours
        // A line cut short (by its length, or the end of a file cut off) is left out.
        if (!first && whole) TakeLine(buf);
        first = false;
    }
    File_Close(f);
    if (M.positions.size() > PositionsMax)
        M.positions.erase(M.positions.begin(), M.positions.end() - static_cast<long>(PositionsMax));
}

// The record holds the state of the help file loaded now.
void Ensure() {
    if (M.loaded && M.releases == Help_Releases() && M.helpPath == HelpState.helpPath) return;
    bool enabled = M.enabled;
    bool resume = M.resume;
    M = MarksRecord{};
    M.enabled = enabled;
    M.resume = resume;
    M.loaded = true;
    M.releases = Help_Releases();
    M.helpPath = HelpState.helpPath;
    if (!M.enabled) return;
    std::string path = Marks_StatePath(false);
    if (!path.empty()) ReadFile(path);
}

void Save() {
    if (!M.enabled) return;
    std::string path = Marks_StatePath(true);
    if (path.empty()) return;
    TextOut* out = File_CreateReplace(path.c_str());
    if (out == nullptr) return;
    std::string text = std::string(Header) + "\n";
    if (M.last) text += "last " + M.last->screen + "\n";
    for (const MarkPlace& p : M.positions)
        text += "pos " + std::to_string(p.top) + " " + p.screen + "\n";
    for (int slot = 0; slot < 52; ++slot) {
        if (!M.marks[slot]) continue;
        text += "mark ";
        text += static_cast<char>(SlotLetter(slot));
        text += " " + std::to_string(M.marks[slot]->top) + " " + M.marks[slot]->screen + "\n";
    }
    File_Write(out, text.c_str());
    if (!File_CommitReplace(out)) return;
}

std::vector<MarkPlace>::iterator PositionOf(const char* name) {
    return std::find_if(M.positions.begin(), M.positions.end(),
                        [name](const MarkPlace& p) { return p.screen == name; });
}

} // namespace

void Marks_SetEnabled(bool on) { M.enabled = on; }

void Marks_FileReadAgain() {
    // Everything is keyed by screen name, and a name now gone is passed over:
    // the record stays, also the place before a jump, which no file holds.
    if (M.loaded && M.helpPath == HelpState.helpPath) M.releases = Help_Releases();
}
void Marks_RequestResume() { M.resume = true; }

bool Marks_TakeResume() {
    bool r = M.resume;
    M.resume = false;
    return r;
}

std::string Marks_StatePath(bool forWriting) {
    if (HelpState.helpPath[0] == '\0') return "";
    // A copy of standard input has no name to keep anything under.
    if (Plat_Nameless(HelpState.helpPath)) return "";
    std::string absolute = Plat_AbsolutePath(HelpState.helpPath);
    if (absolute.empty()) return "";
    char name[256];
    if (!Cache_FileName(absolute.c_str(), name, sizeof name, Extension)) return "";
    std::string dir = StateDirectory(forWriting);
    if (dir.empty()) return "";
    return dir + "/" + name;
}

int Marks_TopOf(const HelpScreen* screen) {
    Ensure();
    auto it = PositionOf(screen->name);
    return it == M.positions.end() ? 0 : it->top;
}

void Marks_Opened(const HelpScreen* screen) {
    Ensure();
    if (M.last && M.last->screen == screen->name) return;
    M.last = MarkPlace{screen->name, 0};
    Save();
}

void Marks_Left(const HelpScreen* screen, int top) {
    Ensure();
    auto it = PositionOf(screen->name);
    if (it == M.positions.end() && top == 0) return;
    if (it != M.positions.end()) {
        if (it->top == top && it + 1 == M.positions.end()) return;
        M.positions.erase(it);
    }
    if (top > 0) M.positions.push_back({screen->name, top});
    if (M.positions.size() > PositionsMax) M.positions.erase(M.positions.begin());
    Save();
}

const MarkPlace* Marks_Last() {
    Ensure();
    return M.last ? &*M.last : nullptr;
}

bool Marks_Set(int letter, const HelpScreen* screen, int top) {
    int slot = MarkSlot(letter);
    if (slot < 0) return false;
    Ensure();
    M.marks[slot] = MarkPlace{screen->name, top};
    Save();
    return true;
}

const MarkPlace* Marks_Get(int letter) {
    int slot = MarkSlot(letter);
    if (slot < 0) return nullptr;
    Ensure();
    const std::optional<MarkPlace>& m = M.marks[slot];
    return m && ScreenExists(m->screen.c_str()) ? &*m : nullptr;
}

void Marks_Jumped(const MarkPlace& from) {
    Ensure();
    M.beforeJump = from;
}

const MarkPlace* Marks_BeforeJump() {
    Ensure();
    return M.beforeJump ? &*M.beforeJump : nullptr;
}

void Marks_Reset() { M = MarksRecord{}; }
