// The services of the PC the core is written against: video BIOS and text page,
// keyboard BIOS, DOS file and console services, break delivery, timer and speaker
// ports, and the heap. Two backends define these functions; CMake links one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Video (int 10h and the text page) -------------------------------------

// A cell of the text page and of every window: one character and the
// attribute byte. A double-width character stands in its cell (flag Cell_Wide)
// and the next cell is its right half (Cell_RightHalf, no character of its
// own). Combining marks are kept with their base, up to Cell_MarkCount, in
// the cell itself: cells stay plain values that windows copy and the
// terminal compares as memory, with no table shared between buffers.
constexpr int Cell_MarkCount = 2;
constexpr uint8_t Cell_Wide = 1;
constexpr uint8_t Cell_RightHalf = 2;

struct Cell {
    char32_t ch;                    // a Unicode scalar value; 0 shows as a blank
    char32_t marks[Cell_MarkCount]; // combining marks on ch; 0 where unused
    uint8_t attr;
    uint8_t flags;
    uint16_t spare; // always 0, so equal cells are equal bytes
    bool operator==(const Cell&) const = default;
};

// The largest text page: a terminal's size is taken up to this many rows and
// columns, and the page never holds more cells.
constexpr int Plat_MaxRows = 100;
constexpr int Plat_MaxCols = 250;
constexpr int Plat_MaxPageCells = Plat_MaxRows * Plat_MaxCols;

struct ScreenSize {
    int rows;
    int cols;
};

struct VideoModePage {
    int mode;
    int page;
};

VideoModePage Plat_ReadMode();                        // AH=0Fh
void Plat_SetMode(int mode);                          // AH=00h; clears the page
void Plat_SetCursorShape(uint8_t start, uint8_t end); // AH=01h
void Plat_SetCursorPos(int row, int col);             // AH=02h, page 0
void Plat_SelectPage(int page);                       // AH=05h

// The terminal's size in cells when the screen was first taken, as the BIOS
// data area tells the rows and columns; later resizes do not change it.
ScreenSize Plat_TerminalSize();
// The text page becomes rows x cols cells, at most Plat_MaxRows x
// Plat_MaxCols, blank when the size changes. A mode set gives the mode's own
// size: 25 rows of 80 columns, or of 40 in modes 0 and 1.
void Plat_SetPageSize(int rows, int cols);

// The text page at segment B800h or B000h. Both name the same cells, the
// page's rows x columns, row after row; the segment is recorded so the
// headless backend can tell which one was used.
Cell* Plat_VideoPage(unsigned segment);

// The one code page 437 table: the character a code stands for (0x00 for 0x00,
// which a cell shows as a blank; the
// controls 0x01-0x1F and 0x7F their symbols), and the way back, -1 for a
// character the page lacks. Platform-independent; both backends link it.
char32_t Plat_Cp437Char(uint8_t code);
int Plat_Cp437Code(char32_t ch);

// Called after each refresh wrote the text page; the headless backend keeps a
// picture of every refresh.
void Plat_VideoUpdated();
// The page holds a whole picture: the terminal shows it now, sending only
// what changed since it last did (nothing for an unchanged page). Work that
// waits for no key, such as a load, is seen as it goes. Every wait for a key
// or a tick shows what is still pending as well.
void Plat_ShowPage();

// ---- Characters -----------------------------------------------------------
// Text in the program is UTF-8; what a cell shows is decided here, the same for
// both backends.

// True when the n bytes are UTF-8 throughout: no overlong forms, surrogates,
// values past U+10FFFF or cut sequences.
bool Plat_Utf8Valid(const char* s, size_t n);
// Decodes the character at *p (before end) and moves *p past it. In code page
// 437 text (cp437), and for any byte that starts no valid sequence, one byte
// gives the character of its CP437 code, so every byte shows as it always has.
char32_t Plat_NextChar(const char** p, const char* end, bool cp437);

// The visible substitute of a character that must not reach the terminal.
constexpr char32_t Plat_Substitute = 0xFFFD;
// What a cell shows for ch: the C0 controls and DEL as their CP437 glyphs;
// the other controls (C1 included), line and paragraph separators, unassigned
// and non-characters as the substitute; every other character as itself.
char32_t Plat_ShownChar(char32_t ch);

enum CharShape : int {
    Char_Narrow, // one cell
    Char_Wide,   // two cells
    Char_Mark,   // joins the character before it
    Char_Hidden, // zero width and no mark (format characters): takes no cell
};
// How a shown character (Plat_ShownChar's result) takes its place among cells.
CharShape Plat_CharShape(char32_t ch);

// ---- Keyboard (int 16h AH=00h) ------------------------------------------

struct KeyPair {
    uint8_t ch;
    uint8_t scan;
};

// Waits for one keystroke, flushing the screen first. A break (SIGINT) while
// waiting gives (0, 0), as the BIOS does after Ctrl-Break.
KeyPair Plat_ReadKey();

// The mouse. A wheel turn or a left click arrives through Plat_ReadKey, in
// order with the keys, as the pair (0, Plat_MouseScan), which no PC key gives;
// Plat_LastMouse then tells what it was. The position is a cell of the logical
// screen, counted from 0; in the margin of a centred picture it lies outside
// the screen (negative, or past the last row or column).
enum class MouseAction : uint8_t {
    WheelUp,
    WheelDown,
    LeftClick, // the left button pressed; its release is not reported
};

struct MouseEvent {
    MouseAction action;
    int row;
    int col;
};

constexpr uint8_t Plat_MouseScan = 0xFF;

// True when the last pair Plat_ReadKey gave was (0, Plat_MouseScan): *out is
// that event. False after any other pair.
bool Plat_LastMouse(MouseEvent* out);

// Whether the terminal is asked to report the mouse; on unless told otherwise.
// Called before the screen is first taken, when the backend asks for reports.
void Plat_SetMouse(bool on);

// A character typed that code page 437 lacks (Greek, Cyrillic, CJK in a UTF-8
// locale) has no PC key pair: it arrives as (0, Plat_CharScan), which no PC key
// gives either, and Plat_LastChar then tells which character it was.
constexpr uint8_t Plat_CharScan = 0xFE;
bool Plat_LastChar(char32_t* out);

// Int 16h AH=01h: whether a keystroke (or a break) waits to be read, without
// waiting for one; the screen is shown first, so work that asks as it goes
// keeps its progress in view.
bool Plat_KeyReady();

// DOS function 0Bh: the point where a pending break runs the installed routine.
void Plat_StdinStatus();

// A pending break or ending signal is acted on here: a break runs the installed
// routine (as Plat_StdinStatus), an ending signal restores the terminal and ends
// the program with that signal. Long work that waits for no key calls it often
// (the text files do at every refill, seek away from the buffer and flush), so
// that no signal waits for the next keystroke.
void Plat_ServicePoint();

// ---- The clipboard -----------------------------------------------------------

// Asks the terminal to put the UTF-8 text on the clipboard: one OSC 52
// sequence with the text in base64, so no byte of it reaches the terminal as
// a control. The only way the program ever sends OSC 52.
void Plat_SetClipboard(const std::string& text);
// The sequence Plat_SetClipboard sends: ESC ] 52 ; c ; base64 BEL.
std::string Plat_ClipboardSequence(const std::string& text);

// ---- Break -----------------------------------------------------------------

using BreakRoutine = void (*)();

// Installs the routine for the interrupt signal. It runs synchronously at the
// next service call after the signal, never in signal context. Null restores the
// system's default action.
void Plat_SetBreakRoutine(BreakRoutine routine);

// ---- DOS services ------------------------------------------------------------

bool Plat_Exists(const char* path); // a directory counts
// The executable's real location, else argv0 (may be null: empty result).
std::string Plat_ProgramPath(const char* argv0);
const char* Plat_GetEnv(const char* name);
// The installed data directory ending in '/', or "" when there is none.
const char* Plat_DataDir();

// Console: standard output and standard error. Text written while the screen is
// taken is held and printed after the terminal is restored. Every control
// character in the text is written as a visible escape (platform/common/
// console.h), so no file's bytes reach the terminal as a command.
void Plat_ConsoleOut(const char* text);
void Plat_ConsoleErr(const char* text);
// True when standard output is a terminal (a pipe or a file is not).
bool Plat_StdoutIsTerminal();

// Ends the process: restores the terminal, prints held console text, exits.
[[noreturn]] void Plat_Exit(int code);

// The way out once memory is gone, where nothing may be allocated. Console
// text for standard output, written with write() (or kept in fixed storage of
// its own while the screen is taken, printed after the held text); a control
// other than TAB and LF shows as a visible escape.
void Plat_FatalOut(const char* text);
// Ends the process at once: the terminal put back with the bytes prepared when
// it was taken, the held console text written, temporary files removed, then
// the exit code, with no atexit work and nothing allocated.
[[noreturn]] void Plat_FatalEnd(int code);

// ---- The user's directories ------------------------------------------------

// The path made absolute (symbolic links resolved where it exists); empty when
// the current directory cannot be known.
std::string Plat_AbsolutePath(const char* path);
// Makes a directory with mode 0700; true when it is made or a directory is there.
bool Plat_MakeDir(const char* path);
// True for a directory itself (not a symbolic link to one) owned by the user
// and writable by no one else (neither its group nor others).
bool Plat_IsPrivateDir(const char* path);
// Standard input read to its end into a private temporary file that has no
// name from the start (or loses it at once) and stays open for the run: the
// path that opens it again, or empty with the reason in `why`.
std::string Plat_StdinCopy(std::string* why);
// True for a file that is there but has no name left on the file system, as
// the copy of standard input: nothing kept for it can ever be found again.
bool Plat_Nameless(const char* path);
// A regular file's bytes as they are (no line-end or Ctrl-Z handling), the
// whole file or its first `limit` bytes; false for what is missing,
// unreadable or no regular file.
bool Plat_ReadBytes(const char* path, std::string* out, size_t limit = SIZE_MAX);
// A regular file's size and time of last change (seconds), links followed.
bool Plat_FileStamp(const char* path, int64_t* size, int64_t* mtime);
// The bytes put into a private temporary file without a name, as the copy of
// standard input is: the path that opens it, or empty with the reason in `why`.
std::string Plat_NamelessText(const std::string& bytes, std::string* why);
// The names in a directory (no "." or ".."), sorted; empty when it cannot be read.
std::vector<std::string> Plat_ListDir(const char* path);

// ---- Text files (DOS text mode over a binary stream) ----------------------

// CR LF and LF end a line (the CR is dropped; a lone CR stays), Ctrl-Z ends the
// file, positions are byte offsets of the file.
struct TextFile;

// Null when missing, unreadable or not a regular file (a directory, FIFO,
// device or socket), which could stall the program or never end.
TextFile* File_OpenRead(const char* path);
// As fgets: at most n - 1 characters, the line end kept, terminated. False at
// the end of the file with nothing read.
bool File_ReadLine(TextFile* f, char* buf, int n);
// The same line read in place, for long passes over a file: no copy, and the
// text bytes the copy would hold after its line feed is removed and it is cut
// at its first NUL byte, as the string the copy makes. The text stays valid
// until the next read, seek or close of the file. `n` is that of File_ReadLine
// (the pieces of a long line are the same), at most File_LineMax.
constexpr int File_LineMax = 1024;
struct FileLine {
    const char* text;
    size_t length;
    bool tab;   // the text holds a TAB
    bool ended; // the copy ends in a line feed right after the text (no NUL cut it)
};
bool File_ReadLineIn(TextFile* f, int n, FileLine* line);
int64_t File_Tell(TextFile* f);
bool File_Seek(TextFile* f, int64_t pos);
// The file's bytes from `pos` on as they lie in its read buffer, read there
// when they are not: `*got` of them, `len` unless the file ends first; null
// when they cannot be read or `len` is more than File_ViewMax. No line rule
// applies (a Ctrl-Z or NUL is a byte like any other). The read position moves
// to `pos`; the view stays valid until the next read, seek or close.
constexpr size_t File_ViewMax = size_t{1} << 16;
// Drops what the read buffer holds, so what is read next comes from the file
// as it is now (a pass that must see the file's present bytes starts so).
void File_Forget(TextFile* f);
const char* File_View(TextFile* f, int64_t pos, size_t len, size_t* got);
int64_t File_Size(TextFile* f); // the size in bytes; the read position is kept
void File_Close(TextFile* f);
// Up to `n` bytes from `pos` into `buf`, as the file holds them (no text mode),
// leaving the file's read position and buffer alone; the count read, 0 at the
// end of the file or on an error.
size_t File_ReadAt(TextFile* f, int64_t pos, char* buf, size_t n);
// What tells one state of a file from another: the file itself (device and
// inode), its size and its modification time to the nanosecond.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t mtimeSec = 0;
    int64_t mtimeNsec = 0;
};
bool operator==(const FileIdentity& a, const FileIdentity& b);
// The open file's identity; false when it cannot be had.
bool File_IdentityOf(TextFile* f, FileIdentity* out);
// The identity of what `path` names now (a link followed); false when nothing is there.
bool File_IdentityAt(const char* path, FileIdentity* out);

// A text file written with CR LF line ends that replaces `path` atomically on
// commit: a reader sees the old file or the whole new one. Where the system
// allows it the file has no name until the commit, so a write cut off leaves
// nothing behind; elsewhere it is a temporary file beside `path`.
struct TextOut;

// Null when it cannot be created, or when `path` names something other than a
// regular file (a FIFO, device, directory or symbolic link), which is left alone.
TextOut* File_CreateReplace(const char* path);
void File_Write(TextOut* f, const char* text); // '\n' becomes CR LF
bool File_CommitReplace(TextOut* f);           // false: the old file stays
void File_AbandonReplace(TextOut* f);
// Removes the temporary files of replacements of `path` that a write cut off
// left behind: the user's own regular files, unchanged for over a minute,
// whose writer process is gone. Fresh ones and those of a live writer stay.
void File_RemoveStale(const char* path);
// Removes a regular file; a link, FIFO, device or directory is left alone.
// False when nothing was removed.
bool File_Remove(const char* path);

// ---- Timer and speaker ---------------------------------------------------------

void Plat_PortOut(uint16_t port, uint8_t value);
uint8_t Plat_PortIn(uint16_t port);
uint16_t Plat_TickCount(); // low word of the BIOS tick count at 0040:006Ch
void Plat_TickIdle();      // a polling loop waits here between two reads of the ticks

// ---- Memory ----------------------------------------------------------------------

void* Plat_Alloc(size_t bytes); // null on failure (the headless backend can inject one)
void Plat_Free(void* block);
unsigned long Plat_FreeMemory(); // bytes still free for allocation
