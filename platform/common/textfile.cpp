// DOS text-mode files over POSIX descriptors, with a read buffer of our own so a
// full pass over a large help file costs little more than reading its bytes.
// Every refill, seek away from the buffer and flush is a service point, where a
// pending break or ending signal is acted on, as DOS does at its file calls.
#include "platform/common/textfile.h"
#include "platform/platform.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// Where the next byte of one kind lies in the buffer: `at` is the first one at
// or after `from` when `hit`, else the end of the bytes searched, none of which
// is one; so one search serves every line read between them.
struct ByteMark {
    size_t from = SIZE_MAX;
    size_t at = 0;
    bool hit = false;
};

struct TextFile {
    int fd = -1;
    int64_t bufStart = 0; // file offset of buf[0]
    size_t len = 0;       // valid bytes in buf
    size_t pos = 0;       // next byte to read
    bool ctrlZ = false;   // a Ctrl-Z was met: end of file until the next seek
    // The bytes that take a line off the in-place path (CR, Ctrl-Z, NUL) and
    // the TAB, which the in-place reader reports.
    ByteMark cr, ctrlZMark, nul, tab;
    // How far ahead a search looks: little after a seek, when only a line or
    // two is read there, and doubling while the reads go on from line to line.
    size_t window = 0;
    unsigned char buf[1 << 16];
    char line[File_LineMax]; // a line the in-place reader had to copy
};

static_assert(sizeof TextFile::buf == File_ViewMax, "a view fits the read buffer");

struct TextOut {
    int fd = -1;
    std::string path;
    std::string tempPath; // the temporary's name; empty while it has none (O_TMPFILE)
    std::string pending;
    bool failed = false;
    TextOut* nextLive = nullptr; // the replacements not yet committed or abandoned
};

namespace {

constexpr unsigned char CtrlZ = 0x1A;

constexpr size_t FirstWindow = 256;

void ForgetMarks(TextFile* f) { f->cr = f->ctrlZMark = f->nul = f->tab = ByteMark{}; }

// Refills the buffer from the current position; false at the end of the file.
bool Refill(TextFile* f) {
    Plat_ServicePoint();
    ForgetMarks(f);
    f->bufStart += static_cast<int64_t>(f->pos);
    f->pos = 0;
    f->len = 0;
    for (;;) {
        ssize_t got = read(f->fd, f->buf, sizeof f->buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        f->len = static_cast<size_t>(got);
        return true;
    }
}

// The next byte without taking it; -1 at the end of the file.
int Peek(TextFile* f) {
    if (f->ctrlZ) return -1;
    if (f->pos == f->len && !Refill(f)) return -1;
    return f->buf[f->pos];
}

// The position of the next byte `c` at or after the read position, or a
// position at or past `need` before which there is none.
inline size_t NextOf(TextFile* f, ByteMark& m, unsigned char c, size_t need) {
    if (m.from <= f->pos && f->pos <= m.at && (m.hit || m.at >= need)) return m.at;
    size_t end = f->pos + f->window;
    if (end < need) end = need;
    if (end > f->len) end = f->len;
    const void* hit = std::memchr(f->buf + f->pos, c, end - f->pos);
    m.from = f->pos;
    m.hit = hit != nullptr;
    m.at = m.hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - f->buf) : end;
    return m.at;
}

// The first CR, Ctrl-Z or NUL at or after the read position, or a position at
// or past `need` before which there is none.
size_t NextSpecial(TextFile* f, size_t need) {
    size_t at = NextOf(f, f->cr, '\r', need);
    size_t z = NextOf(f, f->ctrlZMark, CtrlZ, need);
    size_t nul = NextOf(f, f->nul, '\0', need);
    if (z < at) at = z;
    return nul < at ? nul : at;
}

bool FlushPending(TextOut* f) {
    Plat_ServicePoint();
    size_t done = 0;
    while (done < f->pending.size()) {
        ssize_t put = write(f->fd, f->pending.data() + done, f->pending.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    f->pending.clear();
    return true;
}

TextOut* LiveOuts = nullptr;

void Unlist(TextOut* f) {
    for (TextOut** p = &LiveOuts; *p != nullptr; p = &(*p)->nextLive) {
        if (*p == f) {
            *p = f->nextLive;
            return;
        }
    }
}

void DropTemp(TextOut* f) {
    Unlist(f);
    if (f->fd >= 0) close(f->fd);
    f->fd = -1;
    if (!f->tempPath.empty()) unlink(f->tempPath.c_str());
}

// ---- Temporary files ----------------------------------------------------------

// A temporary file's name is the file's own, ".tmp", the writer's process id,
// a dot and six characters: "tavrino.cks.tmp4711.Ab3xZq". The id lets a later
// start tell a file whose writer is gone from one still being written.
constexpr char TempMark[] = ".tmp";
constexpr int TempRandomLength = 6;
// A temporary this much older than its last write, whose writer is gone, was
// left by a write that was cut off (a kill, a crash, a power loss).
constexpr time_t StaleSeconds = 60;

bool UnnamedTemps = true;

std::string TempPrefix(const std::string& path) {
    return path + TempMark + std::to_string(getpid()) + ".";
}

// Six characters that make a name no other write uses now; EEXIST tells the
// caller to try again.
std::string RandomTail() {
    static const char Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t state = 0;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    state =
        state * 6364136223846793005ull + static_cast<uint64_t>(ts.tv_nsec) + 1442695040888963407ull;
    uint64_t v = state;
    std::string tail;
    for (int i = 0; i < TempRandomLength; ++i) {
        tail.push_back(Chars[v % (sizeof Chars - 1)]);
        v /= sizeof Chars - 1;
    }
    return tail;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file with no name in the directory that will hold `path`, so that a write
// cut off leaves nothing behind; -1 where the system or the file system has no
// such files, or no way to give one a name later.
int OpenUnnamed(const std::string& path) {
#ifdef O_TMPFILE
    if (!UnnamedTemps) return -1;
    int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (stat(DescriptorPath(fd).c_str(), &st) != 0) {
        close(fd);
        return -1;
    }
    return fd;
#else
    (void)path;
    return -1;
#endif
}

int OpenNamed(TextOut* f) {
    f->tempPath = TempPrefix(f->path) + std::string(TempRandomLength, 'X');
    int fd = mkostemp(f->tempPath.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // mkostemp gives 0600; an index is as readable as the file beside it.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}

// The unnamed file gets a name of its own beside the file (a link cannot
// replace an entry), which is then renamed over it.
bool NameUnnamed(TextOut* f) {
    std::string from = DescriptorPath(f->fd);
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = TempPrefix(f->path) + RandomTail();
        if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            f->tempPath = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// What follows the file's name and ".tmp" in a temporary's name: the writer's
// id (0 when the name has none, as the six characters alone that earlier
// writers used), or -1 when it is no temporary of the file.
long TempWriter(const char* rest) {
    size_t n = std::strlen(rest);
    auto isTail = [](const char* p, size_t length) {
        if (length != static_cast<size_t>(TempRandomLength)) return false;
        for (size_t i = 0; i < length; ++i) {
            if (std::isalnum(static_cast<unsigned char>(p[i])) == 0) return false;
        }
        return true;
    };
    if (isTail(rest, n)) return 0;
    const char* dot = std::strchr(rest, '.');
    if (dot == nullptr || dot == rest || !isTail(dot + 1, std::strlen(dot + 1))) return -1;
    long pid = 0;
    for (const char* p = rest; p < dot; ++p) {
        if (*p < '0' || *p > '9' || pid > 100000000) return -1;
        pid = pid * 10 + (*p - '0');
    }
    return pid > 0 ? pid : -1;
}

bool WriterGone(long pid) {
    return pid == 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Opened without blocking, a FIFO with no writer or a device cannot stall the
// open itself; what is not a regular file is then refused, since reading it
// could wait for ever or never end.
int OpenRegular(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Renaming over a FIFO, a device or a symbolic link would replace that entry
// itself: a link to the real index would become a stray copy, a FIFO someone
// reads from would vanish. Only a regular file, or nothing, is replaced.
bool MayReplace(const char* path) {
    struct stat st {};
    if (lstat(path, &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

} // namespace

void File_AbandonAll() {
    while (LiveOuts != nullptr) DropTemp(LiveOuts);
}

TextFile* File_OpenRead(const char* path) {
    if (path == nullptr) return nullptr;
    int fd = OpenRegular(path);
    if (fd < 0) return nullptr;
    auto* f = new (std::nothrow) TextFile;
    if (f == nullptr) {
        close(fd);
        return nullptr;
    }
    f->fd = fd;
    f->window = FirstWindow;
    return f;
}

bool File_ReadLine(TextFile* f, char* buf, int n) {
    if (f == nullptr || buf == nullptr || n <= 0) return false;
    int out = 0;
    bool any = false;
    while (out < n - 1) {
        int c = Peek(f);
        if (c < 0) break;
        if (c == CtrlZ) {
            f->ctrlZ = true;
            break;
        }
        any = true;
        if (c == '\r') {
            f->pos++;
            if (Peek(f) == '\n') continue; // CR LF: the CR is dropped
            buf[out++] = '\r';
            continue;
        }
        // Copy a run of ordinary bytes at once, up to and including a line
        // feed, stopping before a CR or Ctrl-Z, which the loop above handles.
        const unsigned char* start = f->buf + f->pos;
        size_t avail = f->len - f->pos;
        size_t room = static_cast<size_t>(n - 1 - out);
        size_t span = avail < room ? avail : room;
        if (const void* lf = memchr(start, '\n', span)) {
            span = static_cast<size_t>(static_cast<const unsigned char*>(lf) - start) + 1;
        }
        if (const void* cr = memchr(start, '\r', span)) {
            span = static_cast<size_t>(static_cast<const unsigned char*>(cr) - start);
        }
        if (const void* z = memchr(start, CtrlZ, span)) {
            span = static_cast<size_t>(static_cast<const unsigned char*>(z) - start);
        }
        memcpy(buf + out, start, span);
        out += static_cast<int>(span);
        f->pos += span;
        if (span > 0 && buf[out - 1] == '\n') break;
    }
    buf[out] = '\0';
    return any;
}

// A line ending in LF or CR LF inside the buffer, with no CR, Ctrl-Z or NUL
// before its line end, is taken where it lies; every other line (one that runs
// past the buffer, a long line's pieces, a lone CR, a Ctrl-Z, a NUL) is read by
// File_ReadLine into the file's own line buffer, so both give the same lines.
bool File_ReadLineIn(TextFile* f, int n, FileLine* line) {
    if (f == nullptr || line == nullptr || n <= 0 || n > File_LineMax) return false;
    if (f->ctrlZ) return false;
    if (f->pos < f->len) {
        const unsigned char* start = f->buf + f->pos;
        // n - 1 characters at most; a CR LF takes two bytes for its one.
        size_t avail = f->len - f->pos;
        size_t window = avail < static_cast<size_t>(n) ? avail : static_cast<size_t>(n);
        if (const void* hit = std::memchr(start, '\n', window)) {
            size_t lf = static_cast<size_t>(static_cast<const unsigned char*>(hit) - f->buf);
            size_t special = NextSpecial(f, lf);
            size_t end = 0; // the end of the text
            if (special >= lf && lf - f->pos + 1 <= static_cast<size_t>(n - 1)) {
                end = lf;
            } else if (special + 1 == lf && f->buf[special] == '\r') {
                end = special;
            } else {
                end = SIZE_MAX;
            }
            if (end != SIZE_MAX) {
                line->text = reinterpret_cast<const char*>(start);
                line->length = end - f->pos;
                line->tab = NextOf(f, f->tab, '\t', end) < end;
                line->ended = true;
                f->pos = lf + 1;
                if (f->window < sizeof f->buf) f->window *= 2;
                return true;
            }
        }
    }
    if (!File_ReadLine(f, f->line, n)) return false;
    size_t length = std::strlen(f->line);
    line->ended = length > 0 && f->line[length - 1] == '\n';
    if (line->ended) --length;
    line->text = f->line;
    line->length = length;
    line->tab = std::memchr(f->line, '\t', length) != nullptr;
    return true;
}

int64_t File_Tell(TextFile* f) {
    return f == nullptr ? -1 : f->bufStart + static_cast<int64_t>(f->pos);
}

bool File_Seek(TextFile* f, int64_t pos) {
    if (f == nullptr || pos < 0) return false;
    f->ctrlZ = false;
    f->window = FirstWindow;
    if (pos >= f->bufStart && pos <= f->bufStart + static_cast<int64_t>(f->len)) {
        f->pos = static_cast<size_t>(pos - f->bufStart);
        return true;
    }
    Plat_ServicePoint();
    if (lseek(f->fd, pos, SEEK_SET) < 0) return false;
    ForgetMarks(f);
    f->bufStart = pos;
    f->len = 0;
    f->pos = 0;
    return true;
}

void File_Forget(TextFile* f) {
    if (f == nullptr) return;
    int64_t pos = File_Tell(f);
    ForgetMarks(f);
    f->ctrlZ = false;
    f->window = FirstWindow;
    f->bufStart = pos;
    f->len = 0;
    f->pos = 0;
    lseek(f->fd, pos, SEEK_SET);
}

const char* File_View(TextFile* f, int64_t pos, size_t len, size_t* got) {
    *got = 0;
    if (f == nullptr || pos < 0 || len > File_ViewMax || !File_Seek(f, pos)) return nullptr;
    if (f->len - f->pos < len) {
        // What the buffer holds from pos on moves to its front, and the rest
        // is read after it.
        Plat_ServicePoint();
        ForgetMarks(f);
        size_t keep = f->len - f->pos;
        std::memmove(f->buf, f->buf + f->pos, keep);
        f->bufStart += static_cast<int64_t>(f->pos);
        f->pos = 0;
        f->len = keep;
        if (lseek(f->fd, f->bufStart + static_cast<int64_t>(keep), SEEK_SET) < 0) return nullptr;
        while (f->len < len) {
            ssize_t n = read(f->fd, f->buf + f->len, sizeof f->buf - f->len);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return nullptr;
            if (n == 0) break;
            f->len += static_cast<size_t>(n);
        }
    }
    size_t avail = f->len - f->pos;
    *got = avail < len ? avail : len;
    return reinterpret_cast<const char*>(f->buf + f->pos);
}

int64_t File_Size(TextFile* f) {
    if (f == nullptr) return -1;
    struct stat st {};
    if (fstat(f->fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

size_t File_ReadAt(TextFile* f, int64_t pos, char* buf, size_t n) {
    if (f == nullptr || buf == nullptr || pos < 0) return 0;
    Plat_ServicePoint();
    size_t done = 0;
    while (done < n) {
        ssize_t got =
            pread(f->fd, buf + done, n - done, static_cast<off_t>(pos) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

namespace {

void IdentityFrom(const struct stat& st, FileIdentity* out) {
    out->device = static_cast<uint64_t>(st.st_dev);
    out->inode = static_cast<uint64_t>(st.st_ino);
    out->size = static_cast<int64_t>(st.st_size);
    out->mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    out->mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
}

} // namespace

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.mtimeSec == b.mtimeSec && a.mtimeNsec == b.mtimeNsec;
}

bool File_IdentityOf(TextFile* f, FileIdentity* out) {
    struct stat st {};
    if (f == nullptr || out == nullptr || fstat(f->fd, &st) != 0) return false;
    IdentityFrom(st, out);
    return true;
}

bool File_IdentityAt(const char* path, FileIdentity* out) {
    struct stat st {};
    if (path == nullptr || out == nullptr || stat(path, &st) != 0) return false;
    IdentityFrom(st, out);
    return true;
}

void File_Close(TextFile* f) {
    if (f == nullptr) return;
    close(f->fd);
    delete f;
}

TextOut* File_CreateReplace(const char* path) {
    if (path == nullptr || *path == '\0' || !MayReplace(path)) return nullptr;
    auto* f = new (std::nothrow) TextOut;
    if (f == nullptr) return nullptr;
    f->path = path;
    int fd = OpenUnnamed(f->path);
    if (fd < 0) fd = OpenNamed(f);
    if (fd < 0) {
        delete f;
        return nullptr;
    }
    f->fd = fd;
    // A replacement cut off by the end of the program leaves the old file
    // alone and no temporary file behind.
    static bool registered = false;
    if (!registered) registered = std::atexit(File_AbandonAll) == 0;
    f->nextLive = LiveOuts;
    LiveOuts = f;
    return f;
}

void File_Write(TextOut* f, const char* text) {
    if (f == nullptr || text == nullptr || f->failed) return;
    const char* end = text + std::strlen(text);
    for (const char* p = text; p < end;) {
        const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        const char* run = lf == nullptr ? end : static_cast<const char*>(lf);
        f->pending.append(p, static_cast<size_t>(run - p));
        if (run == end) break;
        f->pending.append("\r\n", 2);
        p = run + 1;
    }
    if (f->pending.size() >= (1u << 16) && !FlushPending(f)) f->failed = true;
}

bool File_CommitReplace(TextOut* f) {
    if (f == nullptr) return false;
    // No fsync: a file replaced this way is a cache that its reader verifies,
    // so one left short by a power loss is only rebuilt, and the rename alone
    // keeps a reader from ever seeing half of it.
    bool ok = !f->failed && FlushPending(f);
    // The entry may have become a FIFO or a link since the replacement began.
    if (ok && f->tempPath.empty()) ok = MayReplace(f->path.c_str()) && NameUnnamed(f);
    Unlist(f);
    ok = close(f->fd) == 0 && ok;
    f->fd = -1;
    if (ok) ok = MayReplace(f->path.c_str()) && rename(f->tempPath.c_str(), f->path.c_str()) == 0;
    if (!ok && !f->tempPath.empty()) unlink(f->tempPath.c_str());
    delete f;
    return ok;
}

void File_AbandonReplace(TextOut* f) {
    if (f == nullptr) return;
    DropTemp(f);
    delete f;
}

bool File_Remove(const char* path) {
    struct stat st {};
    if (path == nullptr || lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return unlink(path) == 0;
}

void File_RemoveStale(const char* path) {
    if (path == nullptr || *path == '\0') return;
    std::string whole = path;
    size_t slash = whole.rfind('/');
    std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    std::string head = name + TempMark;
    DIR* dir = opendir(DirectoryOf(whole).c_str());
    if (dir == nullptr) return;
    int dirFd = dirfd(dir);
    time_t now = time(nullptr);
    while (dirent* e = readdir(dir)) {
        if (std::strncmp(e->d_name, head.c_str(), head.size()) != 0) continue;
        long pid = TempWriter(e->d_name + head.size());
        struct stat st {};
        if (pid < 0 || fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Only the user's own regular files; a fresh one may be a write going on.
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || now - st.st_mtime <= StaleSeconds)
            continue;
        if (WriterGone(pid)) unlinkat(dirFd, e->d_name, 0);
    }
    closedir(dir);
}

void File_UseUnnamedTemps(bool use) { UnnamedTemps = use; }
