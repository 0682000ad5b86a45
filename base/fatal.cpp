// The escape routes and the hooks that upper layers install.
#include "base/fatal.h"

#include "platform/platform.h"

#include <new>

namespace {

unsigned Clamp16(unsigned long v) { return v > 65535 ? 65535u : static_cast<unsigned>(v); }

// Set by the first Fatal_Exit: an allocation that fails while the report is
// written or the screen closed enters Fatal_Exit again through the
// new-handler, and that entry must end the program, not report once more.
bool FatalRunning = false;

// "<head><n>.    " in a fixed buffer: the report is written when the heap has
// nothing left, so no formatting routine that might allocate is used.
void ReportLine(const char* head, unsigned n) {
    char line[64];
    size_t at = 0;
    for (const char* p = head; *p != '\0' && at < sizeof line - 16; ++p) line[at++] = *p;
    char digits[12]; // the ten digits of any unsigned value fit
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0) line[at++] = digits[--count];
    for (const char* p = ".    "; *p != '\0'; ++p) line[at++] = *p;
    line[at] = '\0';
    Plat_FatalOut(line);
}

void ReportOnConsole(const char* text) {
    Plat_ConsoleOut(text);
    Plat_ConsoleOut("\n");
}

} // namespace

HookRoutine FatalHook = Mem_Report;
HookRoutine BreakHook = Break_Ignore;
HookRoutine CloseHook = nullptr;
ReportRoutine ReportHook = ReportOnConsole;

void Fatal_Exit() {
    if (FatalRunning) Plat_FatalEnd(1);
    FatalRunning = true;
    if (FatalHook != nullptr) FatalHook();
    if (CloseHook != nullptr) CloseHook();
    Plat_Exit(1);
}

void Mem_CatchNew() { std::set_new_handler(Fatal_Exit); }

void Mem_Report() {
    unsigned long bytes = Plat_FreeMemory();
    Plat_FatalOut("\nOut of Memory.     \n");
    ReportLine("\nMemory available = ", Clamp16(bytes));
    ReportLine("\nNumber of 4000 byte blocks left = ", Clamp16(bytes / 4000));
}

// The platform keeps the routine installed, so there is nothing to re-arm.
void Break_Ignore() {}

void Report_Show(const char* text) {
    if (ReportHook != nullptr) ReportHook(text);
}

void Hooks_Reset() {
    FatalRunning = false;
    FatalHook = Mem_Report;
    BreakHook = Break_Ignore;
    CloseHook = nullptr;
    ReportHook = ReportOnConsole;
}
