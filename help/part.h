// Which part of a help file is UTF-8, decided as its lines are read: the
// header and menus (every line before the first ::SCREEN) are one part, each
// screen (its name line and its text) one of its own. A part is UTF-8 when the
// file began with a byte-order mark, or when it holds a byte of 0x80 or more
// and is valid UTF-8 as a whole; otherwise it is code page 437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct PartScan {
    bool bom = false;  // the file began with a byte-order mark
    bool high = false; // a byte of 0x80 or more so far
    bool valid = true; // every sequence so far well-formed
    // The start of a character that the end of a piece of a long line cut off,
    // checked with the next piece.
    char carry[4] = {};
    size_t carryLength = 0;
};

// A fresh part of a file that did or did not begin with a byte-order mark.
PartScan Part_Begin(bool bom);
// One line or piece of a line as read; `ended` when its line end followed.
void Part_Line(PartScan* part, const char* text, size_t length, bool ended);
// The part's encoding, once its last line has been seen.
bool Part_IsUtf8(const PartScan& part);
// True when the text holds a byte of 0x80 or more.
bool Part_HasHigh(const char* text, size_t length);

// Converts the pieces of a part one after the other: in a UTF-8 part, a
// character that the end of a piece cut is taken whole into the next piece,
// so no character is split between two rows. `carry` holds those bytes
// between calls and starts empty.
std::string Part_Convert(std::string* carry, std::string_view piece, bool ended, bool utf8);
