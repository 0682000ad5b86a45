// The program's escape routes and the hooks through which a lower layer
// reaches what an upper one provides: the out-of-memory report and exit, the
// break routine a key read calls, the screen's shutdown, and the channel for
// internal errors found below the dialogs.
#pragma once

using HookRoutine = void (*)();
using ReportRoutine = void (*)(const char* text);

extern HookRoutine FatalHook;    // Mem_Report
extern HookRoutine BreakHook;    // Break_Ignore, then Break_Abort once the screen is up
extern HookRoutine CloseHook;    // puts the display and the speaker back; none by default
extern ReportRoutine ReportHook; // the console until the dialogs take over

// Ends the program on exhausted memory: the report, the screen put back,
// exit code 1. Never returns. Entered again while it runs (an allocation that
// fails on its way out), it goes straight to the terminal's restore and the exit.
[[noreturn]] void Fatal_Exit();
// Makes an exhausted heap behind the standard library's containers end the
// program as Fatal_Exit does, with the report, instead of in std::terminate.
void Mem_CatchNew();
// The three-line out-of-memory report, on the console, made and written
// without allocating.
void Mem_Report();
// The break routine before the screen is up: the break is let go.
void Break_Ignore();
// Tells the user of an internal error through ReportHook.
void Report_Show(const char* text);
// Puts every hook back as it is when the program starts, and Fatal_Exit as
// not yet entered.
void Hooks_Reset();
