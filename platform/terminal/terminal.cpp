// The terminal backend: taking and giving back the terminal, the console, the
// DOS services, the timer and speaker ports and the heap.
#include "platform/terminal/term.h"

#include "platform/common/console.h"
#include "platform/common/mouse.h"
#include "platform/common/ports.h"
#include "platform/common/textfile.h"
#include "platform/platform.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

TermRecord Term;
volatile sig_atomic_t Term_ScreenTaken = 0;

namespace {

// ---- The last-resort restore ---------------------------------------------------

// Built while curses is up, written by the crash handlers with write() alone.
char EmergencyBytes[256];
size_t EmergencyLength = 0;

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction CrashPrevious[std::size(CrashSignals)];

void AppendEmergencyBytes(const char* s) {
    size_t n = std::strlen(s);
    if (n > sizeof EmergencyBytes - EmergencyLength) return;
    std::memcpy(EmergencyBytes + EmergencyLength, s, n);
    EmergencyLength += n;
}

void AppendEmergency(const char* capability) {
    const char* s = tigetstr(capability);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
    AppendEmergencyBytes(s);
}

// A stack overflow leaves no room on the stack itself for the handler.
alignas(16) char CrashStack[1 << 16];

// The screen given back with the prepared bytes and the saved modes alone, as
// a signal handler and the way out of exhausted memory may do.
void EmergencyRestore() {
    Term_ScreenTaken = 0;
    ssize_t ignored = write(Term.outFd, EmergencyBytes, EmergencyLength);
    (void)ignored;
    tcsetattr(Term.outFd, TCSANOW, &Term.saved);
}

void OnCrash(int sig) {
    if (Term_ScreenTaken != 0) EmergencyRestore();
    for (size_t i = 0; i < std::size(CrashSignals); ++i) {
        if (CrashSignals[i] == sig) sigaction(sig, &CrashPrevious[i], nullptr);
    }
    raise(sig);
}

void InstallCrashHandlers() {
    static bool stackSet = false;
    if (!stackSet) {
        stack_t stack{};
        stack.ss_sp = CrashStack;
        stack.ss_size = sizeof CrashStack;
        stackSet = sigaltstack(&stack, nullptr) == 0;
    }
    struct sigaction sa {};
    sa.sa_handler = OnCrash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NODEFER | SA_RESETHAND | SA_ONSTACK;
    for (size_t i = 0; i < std::size(CrashSignals); ++i)
        sigaction(CrashSignals[i], &sa, &CrashPrevious[i]);
}

std::terminate_handler PreviousTerminate = nullptr;

void OnTerminate() {
    Term_Restore();
    if (PreviousTerminate != nullptr) PreviousTerminate();
    std::abort();
}

void RestoreAtExit() { Term_Restore(); }

// ---- Mouse reports -------------------------------------------------------------

// Button presses and the wheel (mode 1000) in the SGR encoding (1006), which
// names any cell and which the key decoder reads. Terminfo has no strings for
// these; a terminal that does not know the modes ignores them.
constexpr char MouseOnBytes[] = "\033[?1000h\033[?1006h";
constexpr char MouseOffBytes[] = "\033[?1006l\033[?1000l";

bool MouseReporting = false;

// Straight to the terminal, after whatever curses still holds.
void WriteTerminal(const char* bytes, size_t n) {
    std::fflush(nullptr);
    while (n > 0) {
        ssize_t put = write(Term.outFd, bytes, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        bytes += put;
        n -= static_cast<size_t>(put);
    }
}

} // namespace

void Plat_SetClipboard(const std::string& text) {
    std::string bytes = Plat_ClipboardSequence(text);
    WriteTerminal(bytes.data(), bytes.size());
}

namespace {

void MouseReportsOn() {
    if (MouseReporting || !Mouse_Wanted()) return;
    WriteTerminal(MouseOnBytes, sizeof MouseOnBytes - 1);
    MouseReporting = true;
}

void MouseReportsOff() {
    if (!MouseReporting) return;
    WriteTerminal(MouseOffBytes, sizeof MouseOffBytes - 1);
    MouseReporting = false;
}

// ---- Opening -----------------------------------------------------------------

[[noreturn]] void Unusable(const std::string& why) {
    std::string line = "tavrino: " + why + "\n";
    Plat_ConsoleErr(line.c_str());
    std::fflush(stderr);
    std::exit(1);
}

int OpenTty(int flags) { return open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC); }

bool LocaleIsUtf8() {
    std::setlocale(LC_CTYPE, "");
    const char* set = nl_langinfo(CODESET);
    return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

void OpenDevices() {
    Term.outFd = OpenTty(O_RDWR);
    if (Term.outFd < 0)
        Unusable(std::string("no terminal to show the screen on (/dev/tty: ") +
                 std::strerror(errno) + ")");
    if (tcgetattr(Term.outFd, &Term.saved) != 0) Unusable("/dev/tty is not a terminal");
    Term.inFd = OpenTty(O_RDONLY | O_NONBLOCK);
    if (Term.inFd < 0)
        Unusable(std::string("cannot read the terminal (/dev/tty: ") + std::strerror(errno) + ")");
}

// newterm leaves a screen record behind when terminfo does not know the type;
// setupterm fails without one, so it asks first.
bool KnownType(const char* type) {
    int status = 0;
    if (setupterm(type, Term.outFd, &status) != OK) return false;
    del_curterm(cur_term);
    return true;
}

void StartCurses(const char* type) {
    if (!KnownType(type))
        Unusable(std::string("unknown terminal type \"") + type + "\" (TERM); try TERM=xterm");
    FILE* out = fdopen(Term.outFd, "w");
    FILE* in = fdopen(Term.inFd, "r");
    if (out == nullptr || in == nullptr) Unusable("cannot open /dev/tty");
    SCREEN* screen = newterm(type, out, in);
    if (screen == nullptr)
        Unusable(std::string("unknown terminal type \"") + type + "\" (TERM); try TERM=xterm");
    set_term(screen);
    // A terminal that cannot place the cursor (dumb, a printing terminal)
    // would show the screen as a jumble of every row run together.
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
        endwin();
        delscreen(screen);
        Unusable(std::string("the terminal type \"") + type +
                 "\" cannot move the cursor, which a full-screen viewer needs; try TERM=vt100");
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    // An update cut short by typed-ahead keys would leave the picture
    // unfinished through a timed wait that reads no keys.
    typeahead(-1);
    // Until its screen has once been left and resumed, curses flushes at every
    // cursor move, so one update went out in dozens of writes that a terminal
    // may show half done. Leaving and resuming here makes each update a single
    // write (or as few as its buffer allows).
    endwin();
    doupdate();
}

void ChooseStartMode() {
    Term.scheme = ColorScheme::Mono;
    if (has_colors()) {
        start_color();
        Term.scheme = Color_Scheme(COLORS, COLOR_PAIRS);
    }
    const char* noColor = std::getenv("NO_COLOR");
    if (Term.scheme == ColorScheme::Mono)
        Term.startMode = 7;
    else if (noColor != nullptr && noColor[0] != '\0')
        Term.startMode = 2;
    else
        Term.startMode = 3;
}

void PrepareEmergency() {
    EmergencyLength = 0;
    // The display keeps a scroll region set between updates.
    const char* csr = tigetstr("csr");
    if (csr != nullptr && csr != reinterpret_cast<const char*>(-1)) {
        const char* full = tiparm(csr, 0, LINES - 1);
        size_t n = full == nullptr ? 0 : std::strlen(full);
        if (n <= sizeof EmergencyBytes) {
            std::memcpy(EmergencyBytes, full, n);
            EmergencyLength = n;
        }
    }
    AppendEmergency("sgr0");
    AppendEmergency("cnorm");
    if (Mouse_Wanted()) AppendEmergencyBytes(MouseOffBytes);
    AppendEmergency("rmcup");
}

// ---- Console text ----------------------------------------------------------------

// Held in storage of its own, never the heap: the out-of-memory report is
// written while the heap has nothing left to give. Each text is kept after a
// byte naming its stream, with its terminating NUL.
constexpr size_t HeldCapacity = 1 << 15;
char HeldBytes[HeldCapacity];
size_t HeldLength = 0;
bool HeldCut = false; // a text did not fit; it and every later one were dropped

// The out-of-memory report, apart from the held text so that a flood of that
// can never crowd it out; printed after it.
char FatalBytes[512];
size_t FatalLength = 0;

void WriteAll(int fd, const char* text, size_t n) {
    while (n > 0) {
        ssize_t put = write(fd, text, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        text += put;
        n -= static_cast<size_t>(put);
    }
}

// Written straight to the descriptors, after what stdio holds, so no buffer
// needs to be allocated on the way out.
void ReleaseHeld() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (size_t at = 0; at < HeldLength;) {
        const char* text = HeldBytes + at + 1;
        size_t n = std::strlen(text);
        WriteAll(HeldBytes[at] == 2 ? STDERR_FILENO : STDOUT_FILENO, text, n);
        at += n + 2;
    }
    HeldLength = 0;
    if (HeldCut) {
        const char note[] =
            "\ntavrino: console text written while the screen was up was cut short\n";
        WriteAll(STDERR_FILENO, note, sizeof note - 1);
        HeldCut = false;
    }
    WriteAll(STDOUT_FILENO, FatalBytes, FatalLength);
    FatalLength = 0;
}

// Printable ASCII, TAB and LF as they are, any other byte as \xHH, into
// out (room for four bytes per byte of text); the length written.
size_t FatalEscape(const char* text, size_t n, char* out) {
    constexpr char Hex[] = "0123456789abcdef";
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n') {
            out[at++] = static_cast<char>(b);
            continue;
        }
        out[at++] = '\\';
        out[at++] = 'x';
        out[at++] = Hex[b >> 4];
        out[at++] = Hex[b & 0xF];
    }
    return at;
}

// ---- Timer and speaker -------------------------------------------------------

constexpr uint64_t TimerHz = 1193180;

PortState Speaker;

uint64_t TicksNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    auto sec = static_cast<uint64_t>(ts.tv_sec);
    auto nsec = static_cast<uint64_t>(ts.tv_nsec);
    return (sec * TimerHz + nsec * TimerHz / 1000000000u) / 65536u;
}

int MillisecondsToNextTick() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    double now = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    double rate = static_cast<double>(TimerHz) / 65536.0;
    double next = (std::floor(now * rate) + 1.0) / rate;
    return std::max(1, static_cast<int>(std::ceil((next - now) * 1000.0)));
}

// Read with a descriptor and a buffer of its own: the out-of-memory report
// asks for it when a stream could not be allocated.
unsigned long MemAvailable() {
    int fd = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[4096];
    size_t length = 0;
    while (length < sizeof text - 1) {
        ssize_t got = read(fd, text + length, sizeof text - 1 - length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        length += static_cast<size_t>(got);
    }
    close(fd);
    text[length] = '\0';
    const char* at = std::strstr(text, "MemAvailable:");
    if (at == nullptr) return 0;
    at += sizeof "MemAvailable:" - 1;
    while (*at == ' ' || *at == '\t') ++at;
    unsigned long kb = 0;
    for (; *at >= '0' && *at <= '9' && kb < (1ul << 40); ++at)
        kb = kb * 10 + static_cast<unsigned long>(*at - '0');
    return kb * 1024ul;
}

} // namespace

// ---- Taking and giving back the terminal ------------------------------------

void Term_Open() {
    if (Term.taken || Term.closed) return;
    const char* type = std::getenv("TERM");
    if (type == nullptr || type[0] == '\0')
        Unusable("TERM is not set, so the terminal cannot be driven");
    OpenDevices();
    // Console text written so far must not come out over the screen.
    std::fflush(stdout);
    std::fflush(stderr);
    Term.utf8 = LocaleIsUtf8();
    Input_Setup();
    StartCurses(type);
    ChooseStartMode();
    PrepareEmergency();
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(RestoreAtExit);
        PreviousTerminate = std::set_terminate(OnTerminate);
    }
    InstallCrashHandlers();
    Term.taken = true;
    Term_ScreenTaken = 1;
    Input_Start();
    Display_Start();
    MouseReportsOn();
}

void Term_Restore() {
    if (Term.taken) {
        Display_Flush();
        Display_Release();
        MouseReportsOff();
        Term.taken = false;
        Term.closed = true;
        Term_ScreenTaken = 0;
        curs_set(1);
        endwin();
        tcsetattr(Term.outFd, TCSADRAIN, &Term.saved);
    }
    ReleaseHeld();
}

void Term_Suspend() {
    if (!Term.taken) return;
    Display_Flush();
    Display_Release();
    MouseReportsOff();
    Term_ScreenTaken = 0;
    curs_set(1);
    endwin();
}

void Term_Resume() {
    if (!Term.taken) return;
    doupdate(); // curses takes the terminal again
    MouseReportsOn();
    Term_ScreenTaken = 1;
    Display_Invalidate(true);
}

void Term_Hold(bool toStderr, const char* text) {
    size_t n = std::strlen(text);
    if (HeldCut || n + 2 > HeldCapacity - HeldLength) {
        HeldCut = true;
        return;
    }
    HeldBytes[HeldLength] = toStderr ? 2 : 1;
    std::memcpy(HeldBytes + HeldLength + 1, text, n + 1);
    HeldLength += n + 2;
}

// ---- DOS services --------------------------------------------------------------

bool Plat_Exists(const char* path) {
    struct stat st {};
    return path != nullptr && stat(path, &st) == 0;
}

std::string Plat_ProgramPath(const char* argv0) {
    std::vector<char> buf(256);
    for (int tries = 0; tries < 8; ++tries) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) break;
        if (static_cast<size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
    return argv0 == nullptr ? std::string() : argv0;
}

const char* Plat_GetEnv(const char* name) { return std::getenv(name); }

const char* Plat_DataDir() { return TAVRINO_DATA_DIR; }

namespace {

// Through a buffer on the stack in pieces, so no text needs storage of its size
// (the out-of-memory report is written when the heap has none to give).
void WriteConsole(bool toStderr, const char* text) {
    static const bool utf8 = LocaleIsUtf8();
    char piece[512];
    size_t pos = 0;
    while (text[pos] != '\0') {
        size_t n = Console_Escape(text, &pos, piece, sizeof piece - 1, utf8);
        piece[n] = '\0';
        if (Term.taken)
            Term_Hold(toStderr, piece);
        else
            std::fputs(piece, toStderr ? stderr : stdout);
    }
}

} // namespace

void Plat_ConsoleOut(const char* text) { WriteConsole(false, text); }

void Plat_ConsoleErr(const char* text) { WriteConsole(true, text); }

bool Plat_StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void Plat_Exit(int code) {
    Term_Restore();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

void Plat_FatalOut(const char* text) {
    char shown[256];
    for (size_t n = std::strlen(text); n > 0;) {
        size_t piece = n < sizeof shown / 4 ? n : sizeof shown / 4;
        size_t length = FatalEscape(text, piece, shown);
        if (Term.taken) {
            size_t room = sizeof FatalBytes - FatalLength;
            if (length > room) length = room;
            std::memcpy(FatalBytes + FatalLength, shown, length);
            FatalLength += length;
        } else {
            std::fflush(stdout);
            WriteAll(STDOUT_FILENO, shown, length);
        }
        text += piece;
        n -= piece;
    }
}

void Plat_FatalEnd(int code) {
    if (Term.taken) {
        EmergencyRestore();
        Term.taken = false;
        Term.closed = true;
    }
    ReleaseHeld();
    File_AbandonAll();
    _exit(code);
}

// ---- Timer and speaker ---------------------------------------------------------

void Plat_PortOut(uint16_t port, uint8_t value) {
    if (Ports_Out(&Speaker, port, value) && Term.taken) beep();
}

uint8_t Plat_PortIn(uint16_t port) { return Ports_In(Speaker, port); }

uint16_t Plat_TickCount() { return static_cast<uint16_t>(TicksNow() & 0xFFFF); }

void Plat_TickIdle() {
    if (!Term.taken) {
        usleep(static_cast<useconds_t>(MillisecondsToNextTick()) * 1000u);
        return;
    }
    Input_Wait(MillisecondsToNextTick(), false);
}

// ---- Memory --------------------------------------------------------------------

void* Plat_Alloc(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void Plat_Free(void* block) { std::free(block); }

unsigned long Plat_FreeMemory() {
    unsigned long bytes = MemAvailable();
    if (bytes != 0) return bytes;
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0
               ? static_cast<unsigned long>(pages) * static_cast<unsigned long>(size)
               : 0;
}
