// Shared set-up of the fuzz targets: a scratch directory in memory, files
// written into it, the screen and help texts brought up once, and the way a
// target turns bytes into keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The scratch directory, made once per process (TAVRINO_FUZZ_DIR names a fixed
// one, for the seed maker).
const std::string& Fuzz_Dir();
// Writes bytes to a file of the scratch directory and returns its path.
std::string Fuzz_WriteFile(const char* name, const uint8_t* data, size_t size);
std::string Fuzz_WriteText(const char* name, std::string_view text);
void Fuzz_Remove(const char* name);
// A file of the source tree (data/tavrino.hlp), read whole; aborts when missing.
std::string Fuzz_SourceFile(const char* relative);

// Brings up the headless screen and gives every help-engine text a value with
// the conversions its callers pass; endless Esc answers every dialog. Each
// text starts with a tag "[hN]" (N the help slot), so a target that lets the
// messages go to the console can tell them apart.
void Fuzz_StartViewer();
// The screen brought up again in video mode `mode`, unless it is in it already.
void Fuzz_SetMode(int mode);

// Splits `all` at the first `mark` line ("\n" mark "\n"); the rest is empty
// and `found` false when there is none.
std::string_view Fuzz_Split(std::string_view all, std::string_view mark, std::string_view* rest,
                            bool* found = nullptr);

// Queues one keystroke per byte: bytes 0-15 pick the keys the menus and the
// pager act on (Enter, Esc, the cursor keys, Space, Ctrl-J, Backspace, Tab,
// F1), printable bytes are typed as they are (hot keys), FF and three bytes is
// a mouse event (the action, the row and the column, from 4 cells before the
// screen on), FE and three bytes a character code page 437 lacks (the code,
// high byte first), and the other bytes are extended keys by scan code. A
// break is queued only with `breaks` (FD): without the shell's routine and a
// caught exit (Headless::SetExitRoutine) it ends the process.
void Fuzz_PushKeys(std::string_view keys, bool breaks = false);
// Reads whatever keys are left, so the next run starts with an empty queue.
void Fuzz_DrainKeys();
