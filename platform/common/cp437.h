// Code page 437: the one table from cell codes to Unicode and back.
#pragma once

#include <cstdint>
#include <string>

extern const char32_t Cp437_Unicode[256];

// The code point a cell shows; 0x00 shows as a blank.
inline char32_t Cp437_Glyph(uint8_t code) { return code == 0 ? U' ' : Cp437_Unicode[code]; }

// The code page 437 code of a Unicode character, or -1 when the page lacks it.
int Cp437_FromUnicode(char32_t cp);

// Appends the UTF-8 form of a code point.
void Utf8_Append(std::string* out, char32_t cp);

// How a cell shows where the locale is not UTF-8: the line-drawing and block
// codes as a character of the terminal's alternate set (its VT100 letter, such
// as 'q' for a horizontal line), the rest as an ASCII look-alike. `ascii` is
// always a printable ASCII character; `acs` is 0 when the code has none.
struct Cp437Fallback {
    char acs;
    char ascii;
};

Cp437Fallback Cp437_Fallback(uint8_t code);
