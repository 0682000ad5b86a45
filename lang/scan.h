// The one reader of a language file's lines. It alone knows the byte-order
// mark, the pieces of 254 characters a long line is read in, the line ends, the
// line numbers, what a line is by its first byte, the header, the file's
// encoding and how a line ending in '+' takes the next one. The loader and the
// checker each walk the lines it hands out with their own goal: the loader
// looks for one section and reads its body, the checker reads everything.
#pragma once

#include <cstddef>
#include <cstdint>

struct TextFile;

constexpr int LangScan_LineSize = 256;

enum class LangLineKind : uint8_t {
    Blank,  // before the header: a line that starts with nothing or a blank
    Header, // the first line that is not Blank
    Mark,   // '!': the next line names a section, and a section's body ends
    Number, // a digit: the number of the ERRORS or MESSAGES text that follows
    Text,   // '"': a text
    Remark, // nothing, a blank or ':': a line that says nothing
    Key,    // anything else: the name of a table or list (or END)
};

struct LangLine {
    LangLineKind kind = LangLineKind::Blank;
    char* text = nullptr; // the line end removed, in the scanner's buffer
    int64_t piece = 0;    // the pieces read so far, this one included
    int64_t line = 0;     // the file's line, a long line's pieces sharing one
    bool ended = false;   // the piece had its line end
    bool full = false;    // a piece of 254 characters whose line goes on
    // The line starts with the byte 05h, which ends the loader's search for a
    // section wherever it comes before the section's name line.
    bool stop = false;
};

struct LangScan {
    TextFile* file = nullptr;
    bool bom = false;  // the file began with a byte-order mark (not text)
    bool utf8 = false; // the file reads as UTF-8 rather than code page 437
    bool header = false;
    bool lineEnded = true;
    int64_t piece = 0;
    int64_t line = 0;
    char buf[LangScan_LineSize] = {};
    char addition[LangScan_LineSize] = {};
};

// Starts at the top of the file, its encoding decided from all of its bytes.
void LangScan_Begin(LangScan* s, TextFile* file);
// The next line into s->buf; false at the end of the file.
bool LangScan_Next(LangScan* s, LangLine* out);
// A line that the one before continued: read as it comes, whatever it holds.
bool LangScan_NextAddition(LangScan* s, LangLine* out);

enum class LangJoin : uint8_t {
    Done,      // the line does not end in '+'
    Joined,    // the next line was added; look again
    TooLong,   // the next line would make it longer than 254 characters: dropped
    PlusAtEnd, // the file ends after the '+'
};
// One step of a line's continuation: a '+' as its last character (blanks after
// it disregarded) is cut and the next line, in s->addition, is added to `line`
// (s->buf) when both fit. `addition` tells about that line.
LangJoin LangScan_Join(LangScan* s, LangLine* line, LangLine* addition);
