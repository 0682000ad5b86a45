// The directory search list: the current directory, the program's own
// directory, the KORAM entries and the installed data directory, with the
// directory of the last hit tried second.
#include "base/path.h"

#include "base/fatal.h"
#include "base/str.h"

#include "platform/platform.h"

#include <cstring>
#include <string>

PathRecord SearchPath;

namespace {

constexpr char Separator = '/';

// ';' as on DOS, and ':' as in PATH.
bool IsListSeparator(char c) { return c == ';' || c == ':'; }

// Entries are appended while the list has room; the null entry always follows.
void Append(const char* prefix) {
    if (SearchPath.count >= Path_MaxEntries) return;
    SearchPath.SearchList[SearchPath.count++] = prefix;
    SearchPath.SearchList[SearchPath.count] = nullptr;
}

// The directory part of the program's path, the last '/' kept; "" without one,
// and "" when no program name was given at all.
char* ProgramDirectory(const char* argv0) {
    std::string path = argv0 != nullptr && *argv0 != '\0' ? Plat_ProgramPath(argv0) : "";
    size_t cut = path.rfind(Separator);
    path.resize(cut == std::string::npos ? 0 : cut + 1);
    char* dir = Str_Dup(path.c_str());
    if (dir == nullptr) Fatal_Exit();
    return dir;
}

// Splits KORAM into prefixes stored one after another in one block, each
// ending in a separator. Each entry grows by at most two bytes (a separator and
// a terminator) and all but the first follow a list separator, so n entries
// need at most length + n + 1 bytes; with n below the list's limit of 20,
// length + 22 always holds them.
void AddKoramEntries(const char* value) {
    size_t length = std::strlen(value);
    SearchPath.koramBlock = static_cast<char*>(Plat_Alloc(length + 22));
    if (SearchPath.koramBlock == nullptr) Fatal_Exit();
    char* out = SearchPath.koramBlock;
    const char* p = value;
    while (SearchPath.count < Path_MaxEntries) {
        while (IsListSeparator(*p)) ++p;
        if (*p == '\0') break;
        char* entry = out;
        while (*p != '\0' && !IsListSeparator(*p)) *out++ = *p++;
        if (out[-1] != Separator) *out++ = Separator;
        *out++ = '\0';
        Append(entry);
    }
}

// True when prefix + name exists; a path too long for foundPath is one the
// system could not open either, and is not tried at all.
bool TryPrefix(const char* prefix, const char* name) {
    size_t a = std::strlen(prefix);
    size_t b = std::strlen(name);
    if (a + b >= sizeof SearchPath.foundPath) return false;
    std::memcpy(SearchPath.foundPath, prefix, a);
    std::memcpy(SearchPath.foundPath + a, name, b + 1);
    return Plat_Exists(SearchPath.foundPath);
}

} // namespace

// Path_Init runs once in the program; a second call (as the tests make) gives
// back what the first one built.
void Path_Release() {
    Str_Free(SearchPath.progDir);
    Str_Free(SearchPath.koramBlock);
    SearchPath.count = 0;
    SearchPath.SearchList[0] = nullptr;
    SearchPath.lastHit = nullptr;
}

int Path_Init(const char* argv0) {
    Path_Release();
    SearchPath.progDir = ProgramDirectory(argv0);
    if (*SearchPath.progDir != '\0') Append("");
    Append(SearchPath.progDir);
    SearchPath.lastHit = SearchPath.progDir;

    const char* koram = Plat_GetEnv("KORAM");
    bool hasKoram = koram != nullptr && *koram != '\0';
    if (hasKoram) AddKoramEntries(koram);
    const char* data = Plat_DataDir();
    if (data != nullptr && *data != '\0') Append(data);
    return hasKoram ? 0 : -1;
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
    if (SearchPath.lastHit != nullptr && TryPrefix(SearchPath.lastHit, name))
        return SearchPath.foundPath;
    for (int i = 0; list[i] != nullptr; ++i) {
        if (list[i] == SearchPath.lastHit) continue;
        if (TryPrefix(list[i], name)) {
            SearchPath.lastHit = list[i];
            return SearchPath.foundPath;
        }
    }
    return nullptr;
}
