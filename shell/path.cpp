// The directory search list: the current directory, the program's own
// directory, the KORAM entries and the installed data directory, with the
// directory of the last hit tried second.
#include "shell/path.h"

#include "platform/platform.h"
#include "shell/shell.h"

#include <cstring>
#include <string>

PathRecord SearchPath;

namespace {

constexpr char Separator = '/';

bool IsListSeparator(char c) { return c == ';' || c == ':'; }

// Entries are appended while the list has room; the null entry always follows.
int g_count = 0;

void Append(const char* prefix) {
    if (g_count >= Path_MaxEntries) return;
    SearchPath.SearchList[g_count++] = prefix;
    SearchPath.SearchList[g_count] = nullptr;
}

char* ProgramDirectory(const char* argv0) {
    std::string path = Plat_ProgramPath(argv0);
    size_t cut = path.rfind(Separator);
    path.resize(cut == std::string::npos ? 0 : cut + 1);
    char* dir = Str_Dup(path.c_str());
    if (dir == nullptr) Fatal_Exit();
    return dir;
}

// Splits KORAM into prefixes stored one after another in one block, each
// ending in a separator.
void AddKoramEntries(const char* value) {
    size_t length = std::strlen(value);
    // Every entry may gain a separator and has a terminator: two bytes more per
    // entry at most, and entries are at least one character plus a separator.
    auto* block = static_cast<char*>(Plat_Alloc(2 * length + 22));
    if (block == nullptr) Fatal_Exit();
    char* out = block;
    const char* p = value;
    while (*p != '\0' && g_count < Path_MaxEntries) {
        if (IsListSeparator(*p)) {
            ++p;
            continue;
        }
        char* entry = out;
        while (*p != '\0' && !IsListSeparator(*p)) *out++ = *p++;
        if (out[-1] != Separator) *out++ = Separator;
        *out++ = '\0';
        Append(entry);
    }
}

// True when the file prefix + name exists; a path too long for foundPath is
// never tried.
bool TryPrefix(const char* prefix, const char* name) {
    size_t a = std::strlen(prefix);
    size_t b = std::strlen(name);
    if (a + b >= sizeof SearchPath.foundPath) return false;
    std::memcpy(SearchPath.foundPath, prefix, a);
    std::memcpy(SearchPath.foundPath + a, name, b + 1);
    return Plat_Exists(SearchPath.foundPath);
}

} // namespace

int Path_Init(const char* argv0) {
    g_count = 0;
    SearchPath.SearchList[0] = nullptr;
    SearchPath.progDir = ProgramDirectory(argv0 != nullptr && *argv0 != '\0' ? argv0 : nullptr);
    if (*SearchPath.progDir != '\0') Append("");
    Append(SearchPath.progDir);
    SearchPath.lastHit = SearchPath.progDir;

    const char* koram = Plat_GetEnv("KORAM");
    int result = -1;
    if (koram != nullptr && *koram != '\0') {
        AddKoramEntries(koram);
        result = 0;
    }
    const char* data = Plat_DataDir();
    if (data != nullptr && *data != '\0') Append(data);
    return result;
}

const char* Path_Find(const char* name) {
    if (name == nullptr) return nullptr;
    if (std::strchr(name, Separator) != nullptr) return Plat_Exists(name) ? name : nullptr;
    const char* const* list = SearchPath.SearchList;
    if (list[0] == nullptr) return nullptr;
    if (TryPrefix(list[0], name)) {
        SearchPath.lastHit = list[0];
        return SearchPath.foundPath;
    }
    if (SearchPath.lastHit != nullptr && TryPrefix(SearchPath.lastHit, name)) return SearchPath.foundPath;
    for (int i = 0; list[i] != nullptr; ++i) {
        if (list[i] == SearchPath.lastHit) continue;
        if (TryPrefix(list[i], name)) {
            SearchPath.lastHit = list[i];
            return SearchPath.foundPath;
        }
    }
    return nullptr;
}
