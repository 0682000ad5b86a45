// What the terminal backend's files share: the terminal's state, taking and
// giving back the screen, showing the page, and the wait that every keyboard
// read and timed pause goes through. No curses types here.
#pragma once

#include "platform/common/color.h"

#include <csignal>
#include <cstdint>
#include <termios.h>

struct TermRecord {
    bool taken = false;                     // curses is up on /dev/tty and the screen is ours
    bool closed = false;                    // given back for good: nothing takes it again
    int outFd = -1;                         // blocking, for curses' output
    int inFd = -1;                          // non-blocking, for our own reads
    bool utf8 = false;                      // the locale's character set
    ColorScheme scheme = ColorScheme::Mono; // what the terminal's colours allow
    int startMode = 3;                      // what Plat_ReadMode reports first
    termios saved{};                        // the modes the terminal had before we took it
};

extern TermRecord Term;

// Set while the screen is taken; read by the signal handlers.
extern volatile sig_atomic_t Term_ScreenTaken;

// Takes the screen at the first video service. Without a usable terminal it
// writes one line on standard error and ends the program with exit code 1.
void Term_Open();

// Gives the terminal back as it was (idempotent), then prints the console text
// held while the screen was taken.
void Term_Restore();

// Around a stop: gives the terminal back as it was, then takes it again and
// repaints at the next flush.
void Term_Suspend();
void Term_Resume();

// Console text held while the screen is taken.
void Term_Hold(bool toStderr, const char* text);

// ---- display.cpp ----------------------------------------------------------

void Display_Start();               // after curses is up: colours, first paint
void Display_Flush();               // what changed since the last flush, one update
void Display_Invalidate(bool hard); // repaint everything at the next flush
void Display_Resize(int rows, int cols);
// Where the logical screen's top left cell stands on the terminal, as the last
// flush laid it out; false while the request to enlarge shows instead.
bool Display_Origin(int* top, int* left);
// Before curses writes to the terminal itself (leaving it, suspending): the
// pen reset, the whole screen the scroll region, the cursor on the last line;
// the next flush repaints.
void Display_Release();

// ---- input.cpp -------------------------------------------------------------

// The self-pipe and the signal handlers; idempotent, before curses starts.
void Input_Setup();
void Input_Start(); // after curses is up: the key decoder from terminfo

enum class WaitResult { Input, Timeout, Break };

// Flushes the display, then waits for the terminal (when forKeys) or a signal
// for at most timeoutMs (-1: no limit). Signals are acted on here: a resize
// repaints, a terminating signal restores the terminal and ends the program.
WaitResult Input_Wait(int timeoutMs, bool forKeys);
