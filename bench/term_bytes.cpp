#include "bench/term_bytes.h"

#include "bench/generate.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr int Rows = 25;
constexpr int Cols = 80;
constexpr int PageLines = 60; // longer than the 23 rows of a full-screen page
constexpr int QuietMs = 300;  // no output for this long: the screen has settled
constexpr int SettleMaxMs = 5000;

long long Term_NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Reads what the program writes until it has been quiet for QuietMs, or until
// `maxMs` have passed, or until the pty closes; appends it to `got`.
void Term_Drain(int fd, int maxMs, std::string* got) {
    long long deadline = Term_NowMs() + maxMs;
    for (;;) {
        long long left = deadline - Term_NowMs();
        if (left <= 0) return;
        pollfd p{fd, POLLIN, 0};
        int wait = left < QuietMs ? static_cast<int>(left) : QuietMs;
        int n = poll(&p, 1, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        char buf[4096];
        ssize_t r = read(fd, buf, sizeof buf);
        if (r <= 0) return; // EIO once the program has closed the terminal
        got->append(buf, static_cast<size_t>(r));
    }
}

// Reads until `text` has appeared and the output has then settled.
bool Term_WaitFor(pid_t pid, int fd, const std::string& text, std::string* got) {
    long long deadline = Term_NowMs() + 10000;
    while (got->find(text) == std::string::npos) {
        if (Term_NowMs() >= deadline) return false;
        size_t before = got->size();
        Term_Drain(fd, 1000, got);
        if (got->size() == before && got->find(text) == std::string::npos) {
            if (waitpid(pid, nullptr, WNOHANG) != 0) return false; // it has ended
        }
    }
    Term_Drain(fd, SettleMaxMs, got);
    return true;
}

long Term_Press(int fd, const char* key, std::string* sent) {
    std::string got;
    if (write(fd, key, std::strlen(key)) < 0) return -1;
    Term_Drain(fd, SettleMaxMs, &got);
    if (sent != nullptr) *sent = got;
    return static_cast<long>(got.size());
}

void Term_End(pid_t pid, int fd) {
    if (write(fd, "\033", 1) < 0) {
        // the program has gone already; waitpid below collects it
    }
    long long deadline = Term_NowMs() + 5000;
    std::string rest;
    for (;;) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return;
        if (Term_NowMs() >= deadline) break;
        Term_Drain(fd, 200, &rest);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

std::string Term_Escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char buf[8];
        if (c == 27) {
            out += "\\E";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 32 || c >= 127) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

ScrollBytes Term_MeasureScroll(const char* program, const char* dataDir, int downs) {
    ScrollBytes result;
    char tmpl[] = "/tmp/tavrino-bench-pty-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) {
        result.error = std::string("mkdtemp: ") + std::strerror(errno);
        return result;
    }
    std::string dir = made;
    std::error_code ec;
    for (const char* name : {"config.dez", "english.ost"}) {
        std::filesystem::copy_file(std::string(dataDir) + "/" + name, dir + "/" + name, ec);
        if (ec) {
            result.error = std::string("cannot copy ") + name + ": " + ec.message();
            std::filesystem::remove_all(dir, ec);
            return result;
        }
    }
    Gen_WriteHelp(dir + "/tavrino.hlp", 4, PageLines);
    const std::string topic = Gen_ScreenName(0);

    winsize ws{};
    ws.ws_row = Rows;
    ws.ws_col = Cols;
    int fd = -1;
    pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
    if (pid < 0) {
        result.error = std::string("forkpty: ") + std::strerror(errno);
        std::filesystem::remove_all(dir, ec);
        return result;
    }
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        unsetenv("KORAM");
        unsetenv("ESCDELAY");
        execl(program, program, topic.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    std::string start;
    if (!Term_WaitFor(pid, fd, Gen_Line(0, 0), &start)) {
        result.error = "the page did not appear within 10 s; the program wrote: " +
                       Term_Escaped(start.substr(start.size() > 300 ? start.size() - 300 : 0));
    } else {
        // With the keypad in transmit mode the arrows send SS3 sequences.
        bool keypad = start.find("\033[?1h") != std::string::npos;
        const char* up = keypad ? "\033OA" : "\033[A";
        const char* down = keypad ? "\033OB" : "\033[B";
        result.idleKey = Term_Press(fd, up, nullptr);
        for (int i = 0; i < downs; ++i) {
            std::string sent;
            long n = Term_Press(fd, down, &sent);
            // Down number i brings line 24 + i to the bottom row.
            if (n <= 0 || sent.find(Gen_Line(0, 23 + i)) == std::string::npos) {
                result.error = "Down did not bring the next line onto the page; it sent: " +
                               Term_Escaped(sent.substr(0, 400));
                break;
            }
            if (i == 0) result.firstDown = sent;
            result.downs.push_back(n);
        }
    }
    Term_End(pid, fd);
    close(fd);
    std::filesystem::remove_all(dir, ec);

    // The least an ideal program can send: move to the pane's bottom row inside
    // a scroll region set up once, a line feed that scrolls it, and the new
    // row's characters: its frame on both sides (3 bytes each in UTF-8) and the
    // text. Colour changes and the move over the row's blank tail are left out,
    // so this is a lower bound.
    const long line = static_cast<long>(Gen_Line(0, 23).size());
    char cup[16];
    std::snprintf(cup, sizeof cup, "\033[%d;1H", Rows - 1);
    const long scroll = static_cast<long>(std::strlen(cup)) + 1;
    result.floor = scroll + 3 + line + 3;
    char parts[160];
    std::snprintf(parts, sizeof parts,
                  "%ld (cursor to row %d and a line feed) + 6 (frame) + %ld (text)", scroll,
                  Rows - 1, line);
    result.floorParts = parts;
    return result;
}
