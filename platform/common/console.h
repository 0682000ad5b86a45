// Console text made safe to write: no byte of a file, a translation or the
// environment reaches the terminal as a control. Each control is written as a
// visible escape:
//   C0 controls but tab and line feed, and DEL    ^@ ^A ... ^[ ... ^_ ^?
//   C1 controls, bidirectional and other format   \u0085 \u202E ... (four hex
//   controls, line and paragraph separators       digits, \U and eight past
//                                                 U+FFFF)
//   a byte that is not part of valid UTF-8        \x9b
// Every other character stays as it is where the locale is UTF-8 and is a '?'
// elsewhere, so the output is always valid in the locale's character set.
#pragma once

#include <cstddef>

// Longest output of one character: an escape or a UTF-8 sequence.
constexpr size_t Console_CharMax = 10;

// Converts text from *pos into out (room bytes, at least Console_CharMax),
// advancing *pos past what it took; returns the bytes written, never more
// than room. The caller repeats until text[*pos] is the terminator, so no
// text needs a buffer of its own size.
size_t Console_Escape(const char* text, size_t* pos, char* out, size_t room, bool utf8Locale);

// True for a character that the console shows as an escape.
bool Console_IsControl(char32_t c);
