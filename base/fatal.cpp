// The escape routes and the hooks that upper layers install.
#include "base/fatal.h"

#include "platform/platform.h"

#include <cstdio>
#include <new>

namespace {

unsigned Clamp16(unsigned long v) { return v > 65535 ? 65535u : static_cast<unsigned>(v); }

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
    if (FatalHook != nullptr) FatalHook();
    if (CloseHook != nullptr) CloseHook();
    Plat_Exit(1);
}

void Mem_CatchNew() { std::set_new_handler(Fatal_Exit); }

void Mem_Report() {
    unsigned long bytes = Plat_FreeMemory();
    char line[96];
    Plat_ConsoleOut("\nOut of Memory.     \n");
    std::snprintf(line, sizeof line, "\nMemory available = %u.    ", Clamp16(bytes));
    Plat_ConsoleOut(line);
    std::snprintf(line, sizeof line, "\nNumber of 4000 byte blocks left = %u.    ",
                  Clamp16(bytes / 4000));
    Plat_ConsoleOut(line);
}

// The platform keeps the routine installed, so there is nothing to re-arm.
void Break_Ignore() {}

void Report_Show(const char* text) {
    if (ReportHook != nullptr) ReportHook(text);
}

void Hooks_Reset() {
    FatalHook = Mem_Report;
    BreakHook = Break_Ignore;
    CloseHook = nullptr;
    ReportHook = ReportOnConsole;
}
