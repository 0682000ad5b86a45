// The whole program in one process, each of its ways out caught: Shell_Main
// runs with a command line, files and keys from the fuzzer, and the exit it
// ends with (a normal end, a console mode's, a break, the language that cannot
// be found, exhausted memory) comes back here through Headless::SetExitRoutine
// as an exception; then every module is put back for the next run.
//
// The input: a flags byte, the display's start mode (0: mode 3; else the mode
// is the low five bits, the page the next two; the high bit gives the reader
// the locale LANGUAGE=el:ja, LANG=de_DE.UTF-8, else none), the terminal's size (0: 25 x
// 80), two bytes of an allocation number (low byte first), then the arguments
// one a line, a line "@@HELP@@", the help file (also what standard input
// holds, for -f -, and the info manual "manual" and the dir file along
// INFOPATH, for --info),
// a line "@@KEYS@@" and the keys
// (Fuzz_PushKeys, FD a break; the first 2048 bytes), and after a line
// "@@STATE@@" the lines of the reader's state file for the help file (its last
// screen, places and marks), as an earlier run would have left it. Flags:
//   1    no english.ost beside the program
//   6    config.dez: none, "@locale", naming greek (there), naming a missing file
//   8    the allocation of that number fails; with 16, every one after it too;
//        without 8, a break (SIGINT) arrives at the service point of that number
//        (none for 0), as one typed while a file is read or an index written
//   32   standard output is no terminal
//   64   the help file's directory cannot take an index (a directory has its
//        name), so it goes to the cache, under a path long enough to be hashed;
//        stale temporary indexes lie beside it
//   128  temporary files are named ones, as where the system has no unnamed ones
// TAVRINO_FUZZ_TRACE set prints each run's exit code, the service points it
// passed (for the numbers of planted breaks) and its console text.
// Arguments stay inside the scratch directory: one that starts with '/' is
// taken under it and ".." is broken up, so no run reads or writes elsewhere.
#include "base/cache.h"
#include "help/help.h"
#include "lang/choose.h"
#include "platform/common/textfile.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "shell/shell.h"
#include "support.h"

#include <sanitizer/lsan_interface.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

struct ProgramEnded {
    int code;
};

[[noreturn]] void Ended(int code) { throw ProgramEnded{code}; }

constexpr size_t ArgsMax = 16;
constexpr size_t KeysMax = 2048;

std::set<int> OpenDescriptors() {
    std::set<int> fds;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') fds.insert(std::atoi(e->d_name));
        }
        closedir(d);
    }
    return fds;
}

std::string Sanitised(std::string arg, const std::string& home) {
    for (size_t at = arg.find(".."); at != std::string::npos; at = arg.find("..", at))
        arg[at + 1] = '_';
    if (!arg.empty() && arg[0] == '/') arg = home + arg;
    return arg;
}

void WriteAt(const std::string& path, std::string_view text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// An hour old, as a write cut off long ago leaves it.
void WriteStale(const std::string& path) {
    WriteAt(path, "left by a write that was cut off\r\n");
    struct utimbuf old {};
    old.actime = old.modtime = time(nullptr) - 3600;
    utime(path.c_str(), &old);
}

struct Run {
    std::string home; // the program's directory, and the working one
    std::string cache;
};

void SetLocale(bool reader) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    if (!reader) return;
    setenv("LANGUAGE", "el:ja", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
}

// The reader's places as an earlier run left them for this help file: the
// state file's header, then the lines given.
void WriteState(const std::string& state, const std::string& help, std::string_view lines) {
    char name[256];
    if (!Cache_FileName(help.c_str(), name, sizeof name, ".state")) return;
    std::string dir = state + "/tavrino";
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    WriteAt(dir + "/" + name, "tavrino state 1\n" + std::string(lines));
}

Run Prepare(uint8_t flags, std::string_view help, std::string_view state, bool hasState) {
    static const std::string english = Fuzz_SourceFile("data/english.ost");
    static const std::string greek = Fuzz_SourceFile("data/greek.ost");
    static const std::string japanese = Fuzz_SourceFile("data/japanese.ost");
    static const std::string table = Fuzz_SourceFile("data/languages");
    static const std::string original = Fuzz_SourceFile("data/tavrino.hlp");
    Run r;
    bool cached = (flags & 64) != 0;
    r.home = Fuzz_Dir() + (cached ? "/" + std::string(230, 'd') : "/shell");
    r.cache = Fuzz_Dir() + "/cache";
    std::string stateHome = Fuzz_Dir() + "/state"; // the places --resume goes back to
    std::filesystem::remove_all(r.home);
    std::filesystem::remove_all(r.cache);
    std::filesystem::remove_all(stateHome);
    setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    std::filesystem::create_directories(r.home);
    WriteAt(r.home + "/tavrino.hlp", help);
    // The same bytes as the one info manual along INFOPATH and its dir file,
    // for --info.
    WriteAt(r.home + "/manual.info", help);
    WriteAt(r.home + "/dir", help);
    setenv("INFOPATH", r.home.c_str(), 1);
    if (hasState) WriteState(stateHome, r.home + "/tavrino.hlp", state);
    if ((flags & 1) == 0) WriteAt(r.home + "/english.ost", english);
    WriteAt(r.home + "/greek.ost", greek);
    WriteAt(r.home + "/japanese.ost", japanese);
    WriteAt(r.home + "/languages", table);
    WriteAt(r.home + "/original.hlp", original); // for --reference
    static const char* const Names[4] = {nullptr, "@locale", "greek", "missing"};
    if (const char* name = Names[(flags >> 1) & 3])
        WriteAt(r.home + "/config.dez", std::string("Tavrino\n2\n3\n4\n5\n") + name + "\n");
    if (cached) {
        std::filesystem::create_directory(r.home + "/tavrino.cks");
        setenv("XDG_CACHE_HOME", r.cache.c_str(), 1);
        WriteStale(r.home + "/tavrino.cks.tmpAbC123");
        WriteStale(r.home + "/tavrino.cks.tmp" + std::to_string(getpid()) + ".XyZ789");
        WriteStale(r.home + "/tavrino.cks.tmp99999999.Gone00");
    } else {
        setenv("XDG_CACHE_HOME", "/dev/null/no-cache", 1);
    }
    File_UseUnnamedTemps((flags & 128) == 0);
    return r;
}

// Every module as before the run; the platform's records too.
void PutBack(int savedStdin, int savedCwd, const std::set<int>& before) {
    std::set_new_handler(nullptr);
    // The title window stays with the run that opened it; the list only names it.
    for (WinLink* l = PersistList; l != nullptr; l = l->next) Win_Free(l->window);
    Shell_ResetForTests();
    Lang_ForgetTable();
    Plat_SetBreakRoutine(nullptr); // as before the program installs one
    Headless::Reset();
    File_UseUnnamedTemps(true);
    if (savedStdin >= 0) {
        dup2(savedStdin, STDIN_FILENO);
        close(savedStdin);
    }
    if (fchdir(savedCwd) != 0) std::abort();
    close(savedCwd);
    // The copy of standard input stays open to the program's end.
    for (int fd : OpenDescriptors()) {
        if (before.count(fd) == 0) close(fd);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    static bool started = false;
    if (!started) {
        started = true;
        Headless::SetExitRoutine(Ended);
        Headless::SetPictureLimit(8); // a long key run would fill the memory with them
        unsetenv("KORAM");
        setenv("HOME", "/dev/null/no-home", 1);
    }
    uint8_t flags = data[0];
    uint8_t mode = data[1];
    uint8_t screen = data[2];
    long failAt = data[3] | data[4] << 8;
    std::string_view all(reinterpret_cast<const char*>(data + 5), size - 5);
    std::string_view rest;
    std::string_view args = Fuzz_Split(all, "@@HELP@@", &rest);
    std::string_view keysAndState;
    std::string_view help = Fuzz_Split(rest, "@@KEYS@@", &keysAndState);
    std::string_view state;
    bool hasState = false;
    std::string_view keys = Fuzz_Split(keysAndState, "@@STATE@@", &state, &hasState);

    std::set<int> before = OpenDescriptors();
    Run run = Prepare(flags, help, state, hasState);
    SetLocale((mode & 128) != 0);
    int savedCwd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int savedStdin = dup(STDIN_FILENO); // -1 when the fuzzer runs with no standard input
    int input = open((run.home + "/tavrino.hlp").c_str(), O_RDONLY | O_CLOEXEC);
    if (savedCwd < 0 || input < 0 || chdir(run.home.c_str()) != 0) std::abort();
    dup2(input, STDIN_FILENO);
    close(input);

    std::vector<std::string> words{run.home + "/tavrino"};
    while (!args.empty() && words.size() <= ArgsMax) {
        size_t end = args.find('\n');
        words.push_back(Sanitised(std::string(args.substr(0, end)), run.home));
        args = end == std::string_view::npos ? std::string_view() : args.substr(end + 1);
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    Headless::Reset();
    Headless::SetEndlessKeys(true);
    Headless::SetStdoutTerminal((flags & 32) == 0);
    if ((mode & 127) != 0) Headless::SetStartMode(mode & 31, mode >> 5 & 3);
    if (screen != 0) Headless::SetTerminalSize(2 + screen % 99, 2 + screen * 37 % 249);
    // Each key may redraw a whole list or page; more keys only slow a run down.
    Fuzz_PushKeys(keys.substr(0, KeysMax), true);
    // The clock moves on at every read, so a search shows its progress and
    // polls the keys, as a long one does.
    Headless::SetTickPerRead(1);
    if ((flags & 8) != 0) {
        Headless::FailAllocation(failAt + 1, (flags & 16) != 0);
    } else if (failAt != 0) {
        Headless::PlantSignal(SIGINT, failAt);
    }
    int code = -1;
    // What a run leaves allocated its exit would give back; only the leaks of
    // the fuzzer's own code count.
    __lsan_disable();
    try {
        Shell_Main(static_cast<int>(words.size()), argv.data());
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    __lsan_enable();
    std::string console = Headless::ConsoleOut() + Headless::ConsoleErr();
    long servicePoints = Headless::ServicePoints();
    PutBack(savedStdin, savedCwd, before);
    if (std::getenv("TAVRINO_FUZZ_TRACE") != nullptr)
        std::fprintf(stderr, "fuzz_shell: exit %d after %ld service points\n%s\n", code,
                     servicePoints, console.c_str());
    if (code < 0 || code > 255) {
        std::fprintf(stderr, "fuzz_shell: exit code %d\n", code);
        std::abort();
    }
    if (console.find("Out of Memory.") != std::string::npos && code != 1) {
        std::fprintf(stderr, "fuzz_shell: out of memory ends with %d, not 1\n", code);
        std::abort();
    }
    return 0;
}
