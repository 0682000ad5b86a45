// The program's start-up and shutdown, its command line, and its two escape
// routes: the fatal exit on exhausted memory and the break abort.
#pragma once

using ShellRoutine = void (*)();

extern ShellRoutine FatalHook; // Mem_Report
extern ShellRoutine BreakHook; // Break_Ignore, then Break_Abort once the screen is up

// The notice line centred in the title window.
extern const char* const Shell_Notice;

int Opt_Parse(int* argc, char** argv);
// A heap copy (release with Plat_Free), or null when memory is short.
char* Str_Dup(const char* s);
[[noreturn]] void Fatal_Exit();
// Makes an exhausted heap behind the standard library's containers end the
// program as Fatal_Exit does, with the report, instead of in std::terminate.
void Mem_CatchNew();
void Mem_Report();
void Break_Init();
void Break_Ignore();
void Break_SetHandler(ShellRoutine routine);
[[noreturn]] void Break_Abort();

// The whole run of the viewer; never returns.
[[noreturn]] void Shell_Main(int argc, char** argv);
