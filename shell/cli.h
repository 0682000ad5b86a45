// The options that need no screen and what the viewer needs of the command
// line: --help, --version, --list, --dump and --check, the help file that
// -f names (standard input for "-"), the text of --find, and a page asked for
// while standard output is not a terminal. None of these takes the screen.
#pragma once

// Right after the search list is built, before the language file is read:
// scans the command line into Options; --help and --version print and exit
// (whatever else the line holds); on a line without a fault, "-f -" reads
// standard input, and --check, --list and --dump run and exit, as does a NAME
// when standard output is not a terminal (printed as --dump prints it). A
// bad option is left to Opt_Parse.
void Cli_Start(int argc, char** argv);
// The help file to view: the one -f named, else the chosen language's
// (tavrino.el_GR.hlp, tavrino.el.hlp), else tavrino.hlp.
const char* Cli_HelpFile();
// True when the last Cli_HelpFile fell back to tavrino.hlp for a language
// other than English.
bool Cli_HelpFellBack();
// The text --find asked to search for, or null.
const char* Cli_FindText();

// The run of --check over the files (none: the help file); the exit code.
int Cli_Check(const char* const* files, int count);
