// The program's start-up and shutdown, its command line, the hooks it installs
// in the layers below, and the break abort.
#pragma once

#include "base/fatal.h"

// The notice line centred in the title window.
extern const char* const Shell_Notice;

// Reads the command line by the table of shell/options.h into Options, stores
// the -V value and keeps only the ordinary arguments in argv (argc counting
// them): 0, Opt_BadClassic (after MESSAGES 4 for a number out of range) or
// Opt_BadOther (after the whole answer).
int Opt_Parse(int* argc, char** argv);
// The break routine is Break_Ignore until the screen is up.
void Break_Init();
// Installs the routine for the interrupt signal and for Ctrl-C typed at a key wait.
void Break_SetHandler(HookRoutine routine);
// Blanks the screen, puts the display and speaker back and exits with code 1.
[[noreturn]] void Break_Abort();
// The report, the screen's shutdown and the message channel, as the run uses them.
void Shell_InstallHooks();
// Puts every module's state back as it is before a run, for the tests: the
// pop-ups and window lists, the display record, the help file's records, the
// help texts, the language texts, the search list, the key state, and the
// hooks as Shell_InstallHooks leaves them. The platform is reset on its own.
void Shell_ResetForTests();

// The whole run of the viewer; never returns.
[[noreturn]] void Shell_Main(int argc, char** argv);
