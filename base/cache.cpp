/*
 * Turns a help file's path into the path of its index in the user's cache, or refuses with false.
 * Cache_IndexPath picks the base directory, makes the path absolute, has Cache_FileName flatten it
 * into a single file name, and joins the pieces. The directory is tested after any creation, so
 * reading and writing pass the same test.
 */
#include "base/cache.h"

#include "platform/platform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A directory entry holds 255 bytes on the common file systems.
constexpr size_t NameMax = 255;
// 200 kept bytes plus 17 of hash ("-" and sixteen hex digits) leave 38 for the extension within
// NameMax.
constexpr size_t KeptStart = 200;

bool Put(const std::string& text, char* out, int size) {
    if (size <= 0) return false;
    if (text.size() >= static_cast<size_t>(size)) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The value becomes part of file names on disk, so another formula would leave the indexes of long
// paths unfound.
uint64_t Hash(const char* text) {
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        h ^= *p;
        h *= 1099511628211ull;
    }
    return h;
}

// $XDG_CACHE_HOME, else $HOME/.cache; only an absolute directory counts.
std::string BaseDirectory() {
    const char* xdg = Plat_GetEnv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = Plat_GetEnv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache";
    return std::string();
}

} // namespace

bool Cache_FileName(const char* absolutePath, char* out, int size, const char* extension) {
    std::string name;
    for (const char* p = absolutePath; *p != '\0'; ++p) {
        if (*p == '/') {
            name += "%2F";
        } else if (*p == '%') {
            // Escaping '%' too keeps names distinct: "/a%2Fb" gives "%2Fa%252Fb", while "/a/b"
            // gives "%2Fa%2Fb".
            name += "%25";
        } else {
            name += *p;
        }
    }
    if (name.size() + std::strlen(extension) > NameMax) {
        char hash[24];
        std::snprintf(hash, sizeof hash, "-%016llx",
                      static_cast<unsigned long long>(Hash(absolutePath)));
        name.resize(KeptStart);
        name += hash;
    }
    name += extension;
    return Put(name, out, size);
}

bool Cache_IndexPath(const char* helpPath, char* out, int size, CacheUse use) {
    if (size > 0) out[0] = '\0';
    if (helpPath == nullptr || *helpPath == '\0') return false;
    // A file without a name is never met again; an index kept for it would
    // only go stale under a name the next such file takes.
    if (Plat_Nameless(helpPath)) return false;
    std::string base = BaseDirectory();
    if (base.empty()) return false;
    std::string absolute = Plat_AbsolutePath(helpPath);
    if (absolute.empty()) return false;
    char name[NameMax + 1];
    if (!Cache_FileName(absolute.c_str(), name, sizeof name)) return false;
    std::string dir = base + "/tavrino";
    if (use == CacheUse::Write) {
        Plat_MakeDir(base.c_str());
        Plat_MakeDir(dir.c_str());
    }
    // Tested for Read as well, and after the creation step, so a directory that could not be made
    // is turned down here.
    if (!Plat_IsPrivateDir(dir.c_str())) return false;
    return Put(dir + "/" + name, out, size);
}
