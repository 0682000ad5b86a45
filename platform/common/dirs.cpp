// The user's own directories, for the screen index's cache: the absolute form of
// a path, a directory made for the user alone, and the test that one is that;
// and the nameless copy of standard input, which keeps no index at all.
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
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

// A directory others may write into is no one's own: anyone could plant an
// index there, or swap one the user wrote.
bool Plat_IsPrivateDir(const char* path) {
    struct stat st {};
    if (lstat(path, &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

namespace {

bool CopyAll(int from, int to, std::string* why) {
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::string("standard input: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                *why = std::string("temporary file: ") + std::strerror(errno);
                return false;
            }
            done += w;
        }
    }
}

// A file in the temporary directory that no one else can open by name.
int OpenNameless(std::string* why) {
    const char* env = std::getenv("TMPDIR");
    std::string dir = env != nullptr && env[0] == '/' ? env : "/tmp";
    int fd = -1;
#ifdef O_TMPFILE
    fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string name = dir + "/tavrino-stdin-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = dir + ": " + std::strerror(errno);
        return -1;
    }
    unlink(name.c_str());
    return fd;
}

// The path that opens the nameless file again, with a position of its own;
// the descriptor stays open to the end of the run. Empty (and the descriptor
// closed) where the system has no such path.
std::string ReopenPath(int fd, std::string* why) {
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) path = "/dev/fd/" + std::to_string(fd);
    if (stat(path.c_str(), &st) != 0) {
        *why = "no /proc/self/fd or /dev/fd to open it again";
        close(fd);
        return std::string();
    }
    return path;
}

} // namespace

std::string Plat_StdinCopy(std::string* why) {
    int fd = OpenNameless(why);
    if (fd < 0) return std::string();
    if (!CopyAll(STDIN_FILENO, fd, why)) {
        close(fd);
        return std::string();
    }
    return ReopenPath(fd, why);
}

bool Plat_Nameless(const char* path) {
    struct stat st {};
    return path != nullptr && stat(path, &st) == 0 && st.st_nlink == 0;
}

bool Plat_ReadBytes(const char* path, std::string* out, size_t limit) {
    out->clear();
    // Not blocking at the open: a FIFO without a writer is refused, not waited for.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    if (st.st_size > 0) out->reserve(std::min(static_cast<size_t>(st.st_size), limit));
    char buffer[1 << 16];
    while (out->size() < limit) {
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - out->size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            out->clear();
            return false;
        }
        if (n == 0) break;
        out->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool Plat_FileStamp(const char* path, int64_t* size, int64_t* mtime) {
    struct stat st {};
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = static_cast<int64_t>(st.st_size);
    *mtime = static_cast<int64_t>(st.st_mtime);
    return true;
}

std::string Plat_NamelessText(const std::string& bytes, std::string* why) {
    int fd = OpenNameless(why);
    if (fd < 0) return std::string();
    for (size_t done = 0; done < bytes.size();) {
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) {
            *why = std::string("temporary file: ") + std::strerror(errno);
            close(fd);
            return std::string();
        }
        done += static_cast<size_t>(w);
    }
    return ReopenPath(fd, why);
}

std::vector<std::string> Plat_ListDir(const char* path) {
    std::vector<std::string> names;
    DIR* d = opendir(path);
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}
