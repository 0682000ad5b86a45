// The keyboard and the signals. Bytes are read from /dev/tty ourselves and
// decoded by the key decoder (curses' own decoding misreads Alt keys and
// modified cursor keys). Signal handlers only set a flag and write a byte to a
// self-pipe; the wait acts on them in normal context.
#include "platform/terminal/term.h"

#include "platform/common/mouse.h"
#include "platform/common/termkeys.h"
#include "platform/common/textfile.h"
#include "platform/platform.h"

#include <ncursesw/curses.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

int PipeFds[2] = {-1, -1};
volatile sig_atomic_t BreakPending = 0;
volatile sig_atomic_t EndingSignal = 0;
volatile sig_atomic_t Resized = 0;
volatile sig_atomic_t Continued = 0;
volatile sig_atomic_t Stopping = 0;

BreakRoutine Routine = nullptr;
TermKeyDecoder Decoder;
// Made at its first use: a deque allocates as it is constructed, and an
// allocation that fails before main has no new-handler to report it.
std::deque<TermEvent>& Queue() {
    static std::deque<TermEvent> queue;
    return queue;
}
int EscapeDelayMs = 25;

void Notify() {
    int saved = errno;
    char byte = 1;
    ssize_t ignored = write(PipeFds[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

void OnBreak(int) {
    BreakPending = 1;
    Notify();
}

// Ends the program; with the screen taken, only after the terminal is restored
// in normal context, at the next wait.
void OnEnding(int sig) {
    if (Term_ScreenTaken == 0) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    EndingSignal = sig;
    Notify();
}

void OnResize(int) {
    Resized = 1;
    Notify();
}

// Stopped only in normal context, once the terminal is given back: the display
// leaves a scroll region and its colours set between updates.
void OnStop(int sig) {
    if (Term_ScreenTaken == 0) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    Stopping = 1;
    Notify();
}

void OnContinue(int) {
    Continued = 1;
    Notify();
}

// Every signal whose default action ends the process, but SIGINT (the break)
// and the crashes (a fault cannot wait for normal context; the terminal's own
// last-resort handler takes them). The real-time signals are added apart.
constexpr int EndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
    SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

void Install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

void DrainPipe() {
    char buf[64];
    while (read(PipeFds[0], buf, sizeof buf) > 0) {
    }
}

[[noreturn]] void EndBySignal(int sig) {
    // Held text written to a pipe that is gone must not end the program by
    // SIGPIPE in place of the signal that is ending it.
    signal(SIGPIPE, SIG_IGN);
    File_AbandonAll();
    Term_Restore();
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void ReadWindowSize() {
    winsize ws{};
    if (ioctl(Term.outFd, TIOCGWINSZ, &ws) == 0)
        Display_Resize(ws.ws_row, ws.ws_col);
    else
        Display_Resize(0, 0);
}

void Install(int sig, void (*handler)(int));

void StopHere() {
    Stopping = 0;
    Term_Suspend();
    signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    Install(SIGTSTP, OnStop);
    Term_Resume();
}

void ActOnSignals() {
    DrainPipe();
    if (EndingSignal != 0) EndBySignal(EndingSignal);
    if (Stopping != 0) StopHere();
    if (Resized != 0) {
        Resized = 0;
        ReadWindowSize();
    }
    if (Continued != 0) {
        Continued = 0;
        Display_Invalidate(true);
    }
}

long long NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int EscapeDelayFromEnv() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || text[0] == '\0') return 25;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*end != '\0' || v < 0 || v > 10000) return 25;
    return static_cast<int>(v);
}

const char* KeyString(const char* capability) {
    const char* s = tigetstr(capability);
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

uint8_t EraseByte() {
    const char* kbs = KeyString("kbs");
    if (kbs != nullptr && kbs[0] != '\0' && kbs[1] == '\0') return static_cast<uint8_t>(kbs[0]);
    cc_t erase = Term.saved.c_cc[VERASE];
    return erase == 8 || erase == 127 ? static_cast<uint8_t>(erase) : 0x7F;
}

// The terminal is gone (read gave end of file or an error): as a hang-up.
[[noreturn]] void TerminalGone() { EndBySignal(SIGHUP); }

void ReadBytes() {
    uint8_t buf[256];
    ssize_t n = read(Term.inFd, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) TerminalGone();
    std::vector<TermEvent> events;
    for (ssize_t i = 0; i < n; ++i) TermKeys_Feed(&Decoder, buf[i], &events);
    Queue().insert(Queue().end(), events.begin(), events.end());
}

void DecideTimedOut() {
    std::vector<TermEvent> events;
    TermKeys_Timeout(&Decoder, &events);
    Queue().insert(Queue().end(), events.begin(), events.end());
}

// A report names a cell of the terminal; the core counts from the logical
// screen's corner, which a larger terminal shows centred. While the request to
// enlarge stands in its place there is nothing to point at.
bool OnLogicalScreen(MouseEvent* event) {
    int top = 0;
    int left = 0;
    if (!Display_Origin(&top, &left)) return false;
    event->row -= top;
    event->col -= left;
    return true;
}

} // namespace

void Input_Setup() {
    if (PipeFds[0] >= 0) return;
    if (pipe2(PipeFds, O_NONBLOCK | O_CLOEXEC) != 0) PipeFds[0] = PipeFds[1] = -1;
    for (int sig : EndingSignals) Install(sig, OnEnding);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig, OnEnding);
    Install(SIGWINCH, OnResize);
    Install(SIGCONT, OnContinue);
    // Installed before curses starts, so curses keeps its own off.
    Install(SIGTSTP, OnStop);
}

void Input_Start() {
    std::vector<TermKeyBinding> bindings;
    for (const TermKeyCapability& cap : TermKeys_Capabilities()) {
        const char* s = KeyString(cap.name);
        if (s != nullptr && s[0] != '\0') bindings.push_back({s, cap.key, cap.mods});
    }
    TermKeys_Init(&Decoder, bindings, EraseByte(), Term.utf8);
    EscapeDelayMs = EscapeDelayFromEnv();
}

WaitResult Input_Wait(int timeoutMs, bool forKeys) {
    long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
        ActOnSignals();
        if (forKeys && BreakPending != 0) return WaitResult::Break;
        Display_Flush();
        int left = -1;
        if (deadline >= 0) {
            long long ms = deadline - NowMs();
            if (ms <= 0) return WaitResult::Timeout;
            left = static_cast<int>(ms);
        }
        pollfd fds[2] = {{PipeFds[0], POLLIN, 0}, {forKeys ? Term.inFd : -1, POLLIN, 0}};
        int r = poll(fds, 2, left);
        if (r < 0 && errno != EINTR) TerminalGone();
        if (r == 0) return WaitResult::Timeout;
        if (r > 0 && fds[1].revents != 0) return WaitResult::Input;
    }
}

KeyPair Plat_ReadKey() {
    Term_Open();
    Display_Flush();
    for (;;) {
        if (BreakPending != 0) return Mouse_Deliver(nullptr, {0, 0});
        if (!Queue().empty()) {
            TermEvent e = Queue().front();
            Queue().pop_front();
            if (e.typed != 0) return Mouse_DeliverChar(e.typed);
            if (!e.isMouse) return Mouse_Deliver(nullptr, e.key);
            if (OnLogicalScreen(&e.mouse)) return Mouse_Deliver(&e.mouse, {});
            continue;
        }
        WaitResult w = Input_Wait(TermKeys_Waiting(Decoder) ? EscapeDelayMs : -1, true);
        if (w == WaitResult::Break) return Mouse_Deliver(nullptr, {0, 0});
        if (w == WaitResult::Timeout) DecideTimedOut();
        if (w == WaitResult::Input) ReadBytes();
    }
}

bool Plat_KeyReady() {
    Term_Open();
    Display_Flush();
    if (BreakPending != 0 || !Queue().empty()) return true;
    pollfd fd{Term.inFd, POLLIN, 0};
    if (poll(&fd, 1, 0) > 0) ReadBytes();
    // A lone Esc is a key only once the rest of a sequence has had its time.
    if (Queue().empty() && TermKeys_Waiting(Decoder)) {
        WaitResult w = Input_Wait(EscapeDelayMs, true);
        if (w == WaitResult::Timeout) DecideTimedOut();
        if (w == WaitResult::Input) ReadBytes();
    }
    return BreakPending != 0 || !Queue().empty();
}

void Plat_StdinStatus() {
    if (BreakPending == 0) return;
    BreakPending = 0;
    if (Routine != nullptr) Routine();
}

// Only two flags are read when nothing is pending, so a file loop can call this
// at every buffer it reads.
void Plat_ServicePoint() {
    if (EndingSignal != 0) EndBySignal(EndingSignal);
    if (Stopping != 0) StopHere();
    Plat_StdinStatus();
}

// Without a routine, the interrupt signal ends the program as its default
// action would, the terminal restored first.
void Plat_SetBreakRoutine(BreakRoutine routine) {
    Input_Setup();
    Routine = routine;
    Install(SIGINT, routine != nullptr ? OnBreak : OnEnding);
}
