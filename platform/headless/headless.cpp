/*
 * Answers the platform services from memory, so a test can feed the core its input and read back
 * what it did. Both sides meet in the one object S: the Headless calls fill the key queue, ticks
 * and failure settings, the services use them up and add to the records. Pictures are copies of
 * the page, taken at a refresh, at an explicit show and at waits. A break read from the queue is
 * merely noted, and its routine runs at a later Plat_StdinStatus or Plat_ServicePoint. The page
 * has no cells until Reset, a mode set or a size set fills it.
 */
#include "platform/headless/headless.h"

#include "platform/common/console.h"
#include "platform/common/cp437.h"
#include "platform/common/glyph.h"
#include "platform/common/mouse.h"
#include "platform/common/textfile.h"
#include "platform/platform.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sys/stat.h>

namespace {

// An entry of the input queue, which keeps keys, breaks, mouse events and typed characters in one
// order. A nonzero typed decides over key and mouse when the entry is read.
struct QueuedKey {
    KeyPair key;
    bool isBreak;
    bool isMouse;
    MouseEvent mouse;
    char32_t typed = 0;
};

struct HeadlessState {
    int startMode = 3;
    // Follows Plat_SelectPage as well, so Plat_ReadMode reports the page selected last.
    int startPage = 0;
    int mode = 3;
    int termRows = 25;
    int termCols = 80;
    bool stdoutTerminal = true;
    int pageRows = 25;
    int pageCols = 80;
    std::vector<Cell> page;
    std::deque<QueuedKey> keys;
    int dryReads = 0;
    std::vector<std::string> terminalBytes; // what Plat_SetClipboard sent
    bool endlessKeys = false;
    // A flag and not a count: two breaks before the next check run the routine once.
    bool breakPending = false;
    BreakRoutine breakRoutine = nullptr;
    long servicePoints = 0;
    long plantedAt = 0; // the service point the planted signal arrives at
    int plantedSignal = 0;
    std::vector<int> modesSet;
    std::vector<int> pagesSelected;
    std::vector<std::pair<int, int>> cursorShapes;
    int cursorRow = 0;
    int cursorCol = 0;
    unsigned segment = 0xB800;
    std::vector<std::pair<uint16_t, uint8_t>> portWrites;
    uint8_t port61 = 0;
    std::vector<Headless::Snapshot> refreshes;
    std::vector<Headless::ShownPicture> shown;
    long allocations = 0;
    // The number of the allocation to fail, counted from the reset; 0 turns failures off.
    long failAt = 0;
    bool failFrom = false;
    uint16_t ticks = 0;
    int tickStep = 1;
    int readStep = 0; // ticks added at every read of the count
    std::string consoleOut;
    std::string consoleErr;
};

// Reset replaces this object whole, so a new field is reset by its default value alone.
HeadlessState S;
// Kept across resets, as the break routine is.
void (*ExitRoutine)(int code) = nullptr;

// A modal loop that keeps reading an empty queue is broken; stop it for good.
constexpr int MaxDryReads = 200;

// Prints all output text before all error text, whatever order they were written in. The flush is
// done here because _Exit and a fatal signal do not flush stdio.
void WriteConsole() {
    std::fputs(S.consoleOut.c_str(), stderr);
    std::fputs(S.consoleErr.c_str(), stderr);
    std::fflush(stderr);
}

// A blank is a space with attribute 7, unlike the all-zero cell read outside the page.
void ClearPage() {
    S.page.assign(static_cast<size_t>(S.pageRows * S.pageCols), Cell{U' ', {0, 0}, 0x07, 0, 0});
}

// Clamps before it compares, so asking for 200 x 300 on a page already 100 x 250 changes nothing
// and keeps the text.
void SizePage(int rows, int cols) {
    rows = std::clamp(rows, 1, Plat_MaxRows);
    cols = std::clamp(cols, 1, Plat_MaxCols);
    if (rows == S.pageRows && cols == S.pageCols && !S.page.empty()) return;
    S.pageRows = rows;
    S.pageCols = cols;
    ClearPage();
}

// The size is passed in so that a snapshot is read by its own, not the present page's. Without the
// column test, column 80 of an 80-column row would give the first cell of the next row.
Cell PageCell(const std::vector<Cell>& page, int rows, int cols, int row, int col) {
    if (row < 0 || row >= rows || col < 0 || col >= cols) return Cell{};
    return page[static_cast<size_t>(row * cols + col)];
}

// The part of the range left of the page uses up length: column -2 with length 5 gives from 0 and
// to 3. Clamping from first keeps it at most cols, which the second clamp needs.
std::string PageText(const std::vector<Cell>& page, int rows, int cols, int row, int col, int len) {
    if (row < 0 || row >= rows) return {};
    int from = std::clamp(col, 0, cols);
    int to = std::clamp(col + std::max(len, 0), from, cols);
    return Glyph_RowText(page.data() + row * cols, cols, from, to);
}

// Kept across resets, as the exit routine is; 0 keeps every picture.
size_t PictureLimit = 0;

// Drops the oldest records: with a limit of 3, a fourth record pushes out the first.
template <class T> void Trim(std::vector<T>* records) {
    if (PictureLimit != 0 && records->size() > PictureLimit)
        records->erase(records->begin(), records->end() - static_cast<long>(PictureLimit));
}

Headless::Snapshot PageNow() { return {S.page, S.cursorRow, S.cursorCol, S.pageRows, S.pageCols}; }

void Show(bool atWait) {
    // A wait adds nothing when cells and cursor match the last picture, so polling does not flood
    // the record. An explicit show is recorded even when unchanged, and after ClearShown the next
    // wait records again.
    if (atWait && !S.shown.empty()) {
        const Headless::Snapshot& last = S.shown.back().picture;
        if (last.page == S.page && last.cursorRow == S.cursorRow && last.cursorCol == S.cursorCol)
            return;
    }
    S.shown.push_back({PageNow(), atWait});
    Trim(&S.shown);
}

} // namespace

namespace Headless {

void SetExitRoutine(void (*routine)(int code)) { ExitRoutine = routine; }
void SetPictureLimit(size_t pictures) { PictureLimit = pictures; }

void Reset() {
    // Saved because the assignment below would drop the installed routine.
    BreakRoutine routine = S.breakRoutine;
    S = HeadlessState{};
    S.breakRoutine = routine;
    // The fresh state has an empty page vector, and reads by row and column need its cells there.
    ClearPage();
    Mouse_Reset();
}

// Changes what Plat_ReadMode reports without an entry in ModesSet and without resizing or clearing
// the page, unlike Plat_SetMode.
void SetStartMode(int mode, int page) {
    S.startMode = mode;
    S.startPage = page;
    S.mode = mode;
}

// Changes the answer of Plat_TerminalSize; the page keeps its size until the core sets it.
void SetTerminalSize(int rows, int cols) {
    S.termRows = rows;
    S.termCols = cols;
}

void PushKey(uint8_t ch, uint8_t scan) { S.keys.push_back({{ch, scan}, false, false, {}}); }
void PushText(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) PushKey(static_cast<uint8_t>(*p), 0);
}
void PushBreak() { S.keys.push_back({{0, 0}, true, false, {}}); }
void PushMouse(MouseAction action, int row, int col) {
    S.keys.push_back({{0, Plat_MouseScan}, false, true, {action, row, col}});
}
// ch must not be 0, which in the queue means that no character was typed.
void PushChar(char32_t ch) { S.keys.push_back({{0, Plat_CharScan}, false, false, {}, ch}); }
bool MouseWanted() { return Mouse_Wanted(); }
const std::vector<std::string>& ClipboardSent() { return S.terminalBytes; }
// Turns the relative count into an absolute one: after 10 service points, nth 1 gives 11, the
// value the next call counts up to. One signal can be planted at a time; a second call replaces
// the first.
void PlantSignal(int sig, long nth) {
    S.plantedSignal = sig;
    S.plantedAt = S.servicePoints + nth;
}
long ServicePoints() { return S.servicePoints; }
size_t KeysLeft() { return S.keys.size(); }
int DryReads() { return S.dryReads; }
void SetEndlessKeys(bool endless) { S.endlessKeys = endless; }

int Mode() { return S.mode; }
const std::vector<int>& ModesSet() { return S.modesSet; }
const std::vector<int>& PagesSelected() { return S.pagesSelected; }
const std::vector<std::pair<int, int>>& CursorShapes() { return S.cursorShapes; }
int CursorRow() { return S.cursorRow; }
int CursorCol() { return S.cursorCol; }
unsigned LastSegment() { return S.segment; }
const std::vector<std::pair<uint16_t, uint8_t>>& PortWrites() { return S.portWrites; }
const std::vector<Snapshot>& Refreshes() { return S.refreshes; }
void ClearRefreshes() {
    S.refreshes.clear();
    S.shown.clear();
}
const std::vector<ShownPicture>& Shown() { return S.shown; }
void ClearShown() { S.shown.clear(); }

const Cell* Page() { return S.page.data(); }
int PageRows() { return S.pageRows; }
int PageCols() { return S.pageCols; }
char32_t Char(int row, int col) { return PageCell(S.page, S.pageRows, S.pageCols, row, col).ch; }
uint8_t Attr(int row, int col) { return PageCell(S.page, S.pageRows, S.pageCols, row, col).attr; }
std::string Row(int row) { return Text(row, 0, S.pageCols); }
std::string Text(int row, int col, int len) {
    return PageText(S.page, S.pageRows, S.pageCols, row, col, len);
}
std::string RowOf(const Snapshot& s, int row) { return TextOf(s, row, 0, s.cols); }
std::string TextOf(const Snapshot& s, int row, int col, int len) {
    return PageText(s.page, s.rows, s.cols, row, col, len);
}
Cell CellOf(const Snapshot& s, int row, int col) {
    return PageCell(s.page, s.rows, s.cols, row, col);
}

// After 5 allocations, nth 2 sets failAt to 7: the 7th fails, and the 8th succeeds unless allFrom
// is set.
void FailAllocation(long nth, bool allFrom) {
    S.failAt = S.allocations + nth;
    S.failFrom = allFrom;
}
long Allocations() { return S.allocations; }

void SetTicks(uint16_t ticks) { S.ticks = ticks; }
void SetTickStep(int step) { S.tickStep = step; }
void SetTickPerRead(int step) { S.readStep = step; }

std::string ConsoleOut() { return S.consoleOut; }
std::string ConsoleErr() { return S.consoleErr; }
void SetStdoutTerminal(bool terminal) { S.stdoutTerminal = terminal; }
void ClearConsole() {
    S.consoleOut.clear();
    S.consoleErr.clear();
}

} // namespace Headless

// ---- The platform services ----------------------------------------------------

VideoModePage Plat_ReadMode() { return {S.mode, S.startPage}; }

// Sets the size directly because SizePage would keep the old text when the size stays the same,
// and a mode set must clear it.
void Plat_SetMode(int mode) {
    S.mode = mode;
    S.modesSet.push_back(mode);
    S.pageRows = 25;
    S.pageCols = mode == 0 || mode == 1 ? 40 : 80;
    ClearPage();
}

ScreenSize Plat_TerminalSize() { return {S.termRows, S.termCols}; }

void Plat_SetPageSize(int rows, int cols) { SizePage(rows, cols); }

void Plat_SetCursorShape(uint8_t start, uint8_t end) { S.cursorShapes.emplace_back(start, end); }

void Plat_SetCursorPos(int row, int col) {
    S.cursorRow = row;
    S.cursorCol = col;
}

void Plat_SelectPage(int page) {
    S.pagesSelected.push_back(page);
    S.startPage = page;
}

// Writes through the pointer land in S.page itself. Ask for it again after a mode set, a size
// change or a reset, which can move the cells.
Cell* Plat_VideoPage(unsigned segment) {
    S.segment = segment;
    return S.page.data();
}

void Plat_VideoUpdated() {
    S.refreshes.push_back(PageNow());
    Trim(&S.refreshes);
}

void Plat_ShowPage() { Show(false); }

KeyPair Plat_ReadKey() {
    constexpr KeyPair Esc = {27, 1};
    // Shown before the queue is looked at, so the record holds the picture this key answers.
    Show(true);
    if (S.keys.empty()) {
        // The first 200 dry reads since the reset give Esc and the next one aborts. With
        // endlessKeys the count is not touched at all.
        if (!S.endlessKeys && ++S.dryReads > MaxDryReads) {
            std::fprintf(stderr, "headless: a modal loop kept reading an empty key queue\n");
            std::abort();
        }
        return Mouse_Deliver(nullptr, Esc);
    }
    QueuedKey k = S.keys.front();
    S.keys.pop_front();
    // The routine does not run here: the caller first gets the pair (0, 0), and the break waits
    // for the next status check or service point.
    if (k.isBreak) S.breakPending = true;
    if (k.typed != 0) return Mouse_DeliverChar(k.typed);
    // Plain keys go through the mouse layer too, with a null event, as Plat_LastMouse has to
    // answer false after them.
    return Mouse_Deliver(k.isMouse ? &k.mouse : nullptr, k.key);
}

// Takes nothing from the queue and counts no dry read, so a polling loop is not stopped by
// MaxDryReads.
bool Plat_KeyReady() {
    Show(true);
    return !S.keys.empty();
}

void Plat_StdinStatus() {
    if (!S.breakPending) return;
    // Cleared before the call, so a routine that reaches a service point itself, or leaves by an
    // exception, is not run again for the same break.
    S.breakPending = false;
    if (S.breakRoutine != nullptr) {
        S.breakRoutine();
    } else {
        // 130 is 128 plus SIGINT's number 2, the status shells give for a program ended by that
        // signal.
        Plat_Exit(130);
    }
}

void Plat_ServicePoint() {
    ++S.servicePoints;
    if (S.plantedSignal != 0 && S.servicePoints >= S.plantedAt) {
        int sig = S.plantedSignal;
        // Cleared so that the signal arrives once, though later service points also pass the test
        // above.
        S.plantedSignal = 0;
        if (sig != SIGINT) {
            // The raised signal ends the process without atexit work, so the console text and the
            // temporary files are dealt with first.
            WriteConsole();
            File_AbandonAll();
            std::signal(sig, SIG_DFL);
            std::raise(sig);
            // Reached when the signal's default action does not end the process; SIGTERM, number
            // 15, would give 143.
            std::_Exit(128 + sig);
        }
        // SIGINT becomes an ordinary break, which the call below acts on within this same service
        // point.
        S.breakPending = true;
    }
    Plat_StdinStatus();
}

void Plat_SetBreakRoutine(BreakRoutine routine) { S.breakRoutine = routine; }

bool Plat_Exists(const char* path) {
    struct stat st {};
    return path != nullptr && stat(path, &st) == 0;
}

std::string Plat_ProgramPath(const char* argv0) { return argv0 == nullptr ? std::string() : argv0; }

const char* Plat_GetEnv(const char* name) { return std::getenv(name); }

const char* Plat_DataDir() { return ""; }

namespace {

// The terminal backend's escapes, in a UTF-8 locale.
void Record(std::string* to, const char* text) {
    // Text of any length goes through this buffer in pieces; each call moves pos on, which is what
    // ends the loop.
    char piece[256];
    size_t pos = 0;
    while (text[pos] != '\0')
        to->append(piece, Console_Escape(text, &pos, piece, sizeof piece, true));
}

} // namespace

void Plat_ConsoleOut(const char* text) { Record(&S.consoleOut, text); }
void Plat_ConsoleErr(const char* text) { Record(&S.consoleErr, text); }
void Plat_SetClipboard(const std::string& text) {
    S.terminalBytes.push_back(Plat_ClipboardSequence(text));
}

bool Plat_StdoutIsTerminal() { return S.stdoutTerminal; }

// Console text goes to standard error so that an exit test can match it.
void Plat_Exit(int code) {
    if (ExitRoutine != nullptr) {
        File_AbandonAll(); // as the exit's own clean-up does
        ExitRoutine(code);
        std::abort(); // it must not return
    }
    WriteConsole();
    // Runs the atexit handlers, which Plat_FatalEnd avoids by using _Exit.
    std::exit(code);
}

void Plat_FatalOut(const char* text) { S.consoleOut += text; }

// As Plat_Exit, without the atexit work a real way out of exhausted memory
// skips, so an exit test sees that it was taken.
void Plat_FatalEnd(int code) {
    // Done ahead of both ways out, since _Exit runs no atexit handler that could remove the files.
    File_AbandonAll();
    if (ExitRoutine != nullptr) {
        ExitRoutine(code);
        std::abort();
    }
    WriteConsole();
    std::_Exit(code);
}

void Plat_PortOut(uint16_t port, uint8_t value) {
    S.portWrites.emplace_back(port, value);
    // Port 0x61 is remembered so that code which reads it, changes some bits and writes it back
    // works on its own last value; other ports read as 0.
    if (port == 0x61) S.port61 = value;
}

uint8_t Plat_PortIn(uint16_t port) { return port == 0x61 ? S.port61 : 0; }

// Gives the count from before the step: with ticks 100 and readStep 5 it returns 100, then 105.
// The count wraps at 16 bits, so 65535 plus 1 is 0.
uint16_t Plat_TickCount() {
    uint16_t now = S.ticks;
    S.ticks = static_cast<uint16_t>(S.ticks + S.readStep);
    return now;
}

void Plat_TickIdle() {
    // An idle tick counts as a wait, and the picture is taken before the count moves.
    Show(true);
    S.ticks = static_cast<uint16_t>(S.ticks + S.tickStep);
}

void* Plat_Alloc(size_t bytes) {
    // Failed requests are counted too, so the numbering does not depend on the outcome.
    ++S.allocations;
    if (S.failAt != 0 && (S.allocations == S.failAt || (S.failFrom && S.allocations > S.failAt))) {
        return nullptr;
    }
    // malloc(0) may return null, which the caller would take for exhausted memory.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void Plat_Free(void* block) { std::free(block); }

// Falls to 0 once the count reaches failAt and stays there, even when just that one allocation was
// set to fail.
unsigned long Plat_FreeMemory() { return S.failAt != 0 && S.allocations >= S.failAt ? 0 : 65535; }
