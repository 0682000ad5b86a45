// The in-memory backend's controls and records, for the tests: they set the
// inputs (start mode, keys, breaks, ticks, allocation failures) and read what
// the core did (the text page, cursor, mode sets, port writes, every refresh and
// every picture shown).
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Headless {

struct Snapshot {
    std::vector<Cell> page; // rows x cols cells, row after row
    int cursorRow;
    int cursorCol;
    int rows;
    int cols;
};

// Back to the start state: mode 3 on page 0, no keys, no records, allocation
// never fails, tick count 0. Does not touch the core's own state.
void Reset();
void SetStartMode(int mode, int page);
// The terminal's size the core reads at start-up; 25 x 80 after a reset.
void SetTerminalSize(int rows, int cols);

// Keys. An empty queue answers Esc and counts a dry read, so a broken modal
// loop closes instead of hanging; a test asserts DryReads() == 0.
void PushKey(uint8_t ch, uint8_t scan);
void PushText(const char* text); // printable ASCII, scan 0
void PushBreak();                // a SIGINT during the wait for this key
// A mouse event at a cell of the logical screen (outside it: the margin), in
// order with the keys; Plat_ReadKey gives it as (0, Plat_MouseScan).
void PushMouse(MouseAction action, int row, int col);
// A typed character code page 437 lacks, as a UTF-8 terminal delivers it.
void PushChar(char32_t ch);
bool MouseWanted(); // what the core last asked with Plat_SetMouse
// Each sequence Plat_SetClipboard would have written to the terminal, in order.
const std::vector<std::string>& ClipboardSent();
// A signal that arrives just before the nth service point from now (1 = the
// next): SIGINT is a break, which runs the installed routine; any other ends
// the program with that signal, the console text written first.
void PlantSignal(int sig, long nth);
long ServicePoints(); // the calls of Plat_ServicePoint since the reset
size_t KeysLeft();
int DryReads();
// For fuzzing: an empty queue answers Esc for ever, without counting dry reads.
void SetEndlessKeys(bool endless);
// For fuzzing the ways out in one process: Plat_Exit and Plat_FatalEnd drop
// the temporary files and call `routine` with the exit code instead of ending
// the process (the console text stays unwritten). The routine must not return
// (it throws); null puts the real exit back. A reset keeps it.
void SetExitRoutine(void (*routine)(int code));
// For fuzzing long key runs: Refreshes() and Shown() keep only the last
// `pictures` of each (0, as after start-up: all). A reset keeps it.
void SetPictureLimit(size_t pictures);

// Records
int Mode();
const std::vector<int>& ModesSet();
const std::vector<int>& PagesSelected();
const std::vector<std::pair<int, int>>& CursorShapes();
int CursorRow();
int CursorCol();
unsigned LastSegment();
const std::vector<std::pair<uint16_t, uint8_t>>& PortWrites();
const std::vector<Snapshot>& Refreshes();
void ClearRefreshes(); // the pictures shown as well (see Shown)

// What a terminal would have been sent: the page at each Plat_ShowPage, and at
// each wait (a key read, a key poll, an idle tick) that finds the page changed
// since the last picture shown. `atWait` tells which of the two showed it.
struct ShownPicture {
    Snapshot picture;
    bool atWait;
};
const std::vector<ShownPicture>& Shown();
void ClearShown();

// The text page: PageRows() rows of PageCols() cells; the text helpers give
// what the terminal shows of them. A cell outside the page reads as a blank
// (0 and attribute 0), a row outside it as empty text.
const Cell* Page();
int PageRows();
int PageCols();
char32_t Char(int row, int col);
uint8_t Attr(int row, int col);
std::string Row(int row);                    // the row's cells as UTF-8
std::string Text(int row, int col, int len); // part of a row as UTF-8
// The same of a refresh snapshot, at the size it was taken.
std::string RowOf(const Snapshot& s, int row);
std::string TextOf(const Snapshot& s, int row, int col, int len);
Cell CellOf(const Snapshot& s, int row, int col);

// Memory: fail the nth allocation from now (1 = the next one); with allFrom,
// that one and every later one.
void FailAllocation(long nth, bool allFrom = false);
long Allocations();

// Timer: each idle step of a polling loop advances the tick count by step.
void SetTicks(uint16_t ticks);
void SetTickStep(int step);
// Every read of the tick count moves it on by `step` (0: it moves only while
// a loop idles), for work that watches the clock without waiting.
void SetTickPerRead(int step);

// Console text written by the core.
std::string ConsoleOut();
std::string ConsoleErr();
void ClearConsole();
// Whether standard output is a terminal, as the core asks; true after a reset.
void SetStdoutTerminal(bool terminal);

} // namespace Headless
