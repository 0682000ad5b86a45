// The long options and the conventions around them: -f/--file, "--", --help,
// --version, --list, --dump and --check. None of these takes the screen.
#pragma once

// Right after the search list is built: --help and --version print and exit;
// the file option and the long options are taken out of argv, and so is
// everything after "--"; --check, --list and --dump run and exit at once when
// argv holds no other option (else Cli_Run runs them once -V is read).
void Cli_Prepare(int* argc, char** argv);
// After Opt_Parse: runs a pending --check, --list or --dump and exits; else
// puts the arguments that followed "--" back as ordinary arguments.
void Cli_Run(int* argc, char** argv);
// The help file to view: the one -f named, else tavrino.hlp.
const char* Cli_HelpFile();
// The text --find asked to search for, or null.
const char* Cli_FindText();

// The run of --check over the files (none: the help file); the exit code.
int Cli_Check(const char* const* files, int count);
