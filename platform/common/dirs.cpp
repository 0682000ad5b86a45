// The user's own directories, for the screen index's cache: the absolute form of
// a path, a directory made for the user alone, and the test that one is that.
#include "platform/platform.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

std::string Plat_AbsolutePath(const char* path) {
    if (path == nullptr || *path == '\0') return std::string();
    char resolved[PATH_MAX];
    if (realpath(path, resolved) != nullptr) return resolved;
    if (path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return std::string();
    return std::string(cwd) + "/" + path;
}

bool Plat_MakeDir(const char* path) {
    if (mkdir(path, 0700) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Plat_IsPrivateDir(const char* path) {
    struct stat st {};
    if (lstat(path, &st) != 0) return false;
    // Nobody else may write in it: they could put their own files in its place.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
