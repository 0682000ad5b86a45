// What the viewer remembers of each help file for the reader: the top line of
// every screen read, the last screen open and the marks set with m. It lives
// in the user's state directory ($XDG_STATE_HOME/tavrino/, else
// ~/.local/state/tavrino/), one file per help file, keyed by screen name and
// written whole and atomically on each change. Nothing here ever stops the
// viewer: a directory or file that cannot be used means nothing is remembered.
#pragma once

#include "help/help.h"

#include <string>

struct MarkPlace {
    std::string screen; // the name as the help file holds it
    int top;
};

// Off for the run (--no-state): nothing is read or written.
void Marks_SetEnabled(bool on);
// The last screen is to be opened again (--resume).
void Marks_RequestResume();
// True once: whether --resume asked for the last screen.
bool Marks_TakeResume();

// The state file's path for the loaded help file; "" when there is none to use.
std::string Marks_StatePath(bool forWriting);

// The top line a screen was left at; 0 for one never read.
int Marks_TopOf(const HelpScreen* screen);
// A page of the screen opened: it is the last screen open.
void Marks_Opened(const HelpScreen* screen);
// A page of the screen closed, or was left for another, at `top`.
void Marks_Left(const HelpScreen* screen, int top);
// The last screen open, or null.
const MarkPlace* Marks_Last();

// Marks are the letters a-z and A-Z; false for any other key.
bool Marks_Set(int letter, const HelpScreen* screen, int top);
// The mark, or null when it is not set (or its screen is gone).
const MarkPlace* Marks_Get(int letter);

// The place before the last jump, for ''; a jump from `from` sets it.
void Marks_Jumped(const MarkPlace& from);
const MarkPlace* Marks_BeforeJump();

// The help file was read anew after it changed: what is remembered stays.
void Marks_FileReadAgain();

// Forgets everything held in memory (the files stay), for the tests.
void Marks_Reset();
