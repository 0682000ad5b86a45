// The one reader of a help file's text. It alone knows the byte-order mark, the
// pieces of 254 characters a long line is read in, the keywords, where a screen
// ends, the line numbers, which part is UTF-8 and how a line shows. The loader,
// the checker, the page reader and the command line's listings pull its events
// in file order and add what each of them needs.
//
// A part (the header and menus, or one screen with its name line) is UTF-8 or
// code page 437 as a whole, which is known only at its end. Its lines are
// handed out as they are read while they are ASCII (which shows the same
// either way); from its first byte of 0x80 or more on, a part without a
// byte-order mark is read to its end before the rest of its lines go out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/links.h"

struct TextFile;

// The help file's reads: 254 characters at most, the line end included.
constexpr int HelpScan_ReadSize = 255;
constexpr size_t HelpScan_PieceMax = HelpScan_ReadSize - 1;

// ::LINKS is a keyword in the header alone; elsewhere a line that holds it is
// an ordinary one, its `keyword` still telling what it would have been.
enum class HelpKeyword : uint8_t { None, LoadMessage, LastLine, Intro, Links, Menu, Screen, End };

// Where in the file a line lies.
enum class HelpSection : uint8_t {
    Header,   // before the first ::MENU
    Menus,    // from the first ::MENU to the first ::SCREEN
    Screens,  // from the first ::SCREEN to ::END
    AfterEnd, // after ::END: no part, never converted
};

enum class HelpEventKind : uint8_t {
    Keyword,     // one of the keyword lines, exactly
    HeaderText,  // any other line of the header
    MenuTitle,   // the line after a ::MENU
    MenuItem,    // the lines after a menu's title (`index` from 1)
    ScreenName,  // the line after a ::SCREEN
    ScreenText,  // a line of a screen's text
    OutsideText, // a line of the screen section that no screen holds (after a late ::MENU)
    AfterEnd,    // a line after ::END
    PartEnd,     // the part of the lines before has ended: `utf8` tells its encoding
    End,         // the end of the file (or a Ctrl-Z)
};

struct HelpEvent {
    HelpEventKind kind = HelpEventKind::End;
    HelpKeyword keyword = HelpKeyword::None;
    HelpSection section = HelpSection::Header;
    int64_t line = 0;   // the file's line, a long line's pieces sharing one
    int64_t piece = 0;  // the pieces read so far, this one included
    int64_t offset = 0; // where the piece begins in the file
    // The bytes as the file holds them (the line end and a leading byte-order
    // mark removed, cut at a NUL), valid until the next event. What the line
    // shows and its width are made when asked (HelpScan_Shown, HelpScan_Cols).
    std::string_view raw;
    int index = 0;      // a menu line's place after ::MENU (title 0), at most 1000
    bool tab = false;   // raw holds a TAB
    bool ended = false; // the piece ended its line
    bool cut = false;   // a piece of 254 characters whose line goes on
    bool high = false;  // raw holds a byte of 0x80 or more
    bool valid = true;  // raw (with what a cut left over) is well-formed UTF-8
    // PartEnd: the part is UTF-8. A line: it shows as UTF-8 (for a line of
    // ASCII, which shows the same either way, as the file's mark says).
    bool utf8 = false;
    bool noName = false; // End: a ::SCREEN line was the last line, with no name after it
    // How the line shows: the start of a character the piece before cut off,
    // and how much of raw is shown here (the rest starts the next piece).
    std::string carry;
    size_t used = 0;
    std::string shownText;
    bool shownMade = false;
    int cols = -1;
    // A line of a screen's text in a file with ::LINKS: it shows without its
    // link markup, and HelpScan_Shown finds its links and braces left open.
    bool linked = false;
    std::vector<LinkSpan> links;
    int unclosed = 0;
};

// The line as it shows (UTF-8), made once.
std::string_view HelpScan_Shown(HelpEvent* e);
// Its columns as the page shows it, tabs to the next 8-column stop, made once.
int HelpScan_Cols(HelpEvent* e);
// Whether the line is wider than `allowed` columns, measured only when its
// length could make it so.
bool HelpScan_Wider(HelpEvent* e, int allowed);

struct HelpScanPiece {
    int64_t line;
    int64_t piece;
    int64_t offset;
    // The text: where it lies in the file's buffer while no read came after
    // it, else in the part's bytes.
    const char* direct;
    size_t start;
    size_t length;
    HelpEventKind kind;
    HelpKeyword keyword;
    HelpSection section;
    int index;
    bool tab, ended, cut, high, valid, utf8;
};

struct HelpScan {
    TextFile* file = nullptr;
    bool bom = false;
    bool atEnd = false; // the file has no more pieces
    bool doneEnd = false;
    // Reading state
    int64_t line = 0;
    int64_t piece = 0;
    bool lineEnded = true;
    HelpSection section = HelpSection::Header;
    bool expectName = false;
    bool inScreen = false;
    int menuIndex = 0;
    bool links = false; // the header held ::LINKS (or the caller says so)
    // The pieces read ahead, handed out from `next` on.
    std::string bytes;
    std::vector<HelpScanPiece> pieces;
    size_t next = 0;
    // The part being read: a byte of 0x80 or more so far, every piece valid
    // UTF-8 so far, and the start of a character a piece's end cut off.
    bool partHigh = false;
    bool partValid = true;
    std::string checkCarry;
    // The same cut, for the lines as they are handed out.
    std::string carry;
};

// Starts reading `file` from its beginning (the file stays the caller's).
void HelpScan_Begin(HelpScan* s, TextFile* file);
// Starts reading at the name line of a screen at `offset` (its ::SCREEN line
// taken as read): the name, the text and the end of the screen's part. Line
// numbers count from the name line as 1. `bom` tells whether the file began
// with a byte-order mark (HelpScan_HasBom), `links` whether its header held
// ::LINKS.
void HelpScan_BeginScreen(HelpScan* s, TextFile* file, int64_t offset, bool bom,
                          bool links = false);
// Whether the file begins with a byte-order mark; the read position moves.
bool HelpScan_HasBom(TextFile* file);
// The next event; false once End has been handed out.
bool HelpScan_Next(HelpScan* s, HelpEvent* e);

// To be called before the caller reads or seeks the file itself between two
// events: the lines read ahead are taken out of the file's buffer. The
// scanner goes on from where the file stood at the last event.
void HelpScan_Detach(HelpScan* s);

// The keyword a line is, exactly; None for any other.
HelpKeyword HelpScan_Keyword(std::string_view line);
// True for ::SCREEN, ::MENU and ::END: the lines that end a screen's text.
bool HelpScan_EndsText(HelpKeyword k);

// The columns of a line of a part as shown (tabs to the next stop).
int HelpScan_Columns(std::string_view raw, bool utf8);
