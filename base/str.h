// String helpers every layer shares: heap copies, the line-end cut, the blank
// test, the tab-stop rule, and the case rules of code page 437.
#pragma once

#include <cstddef>

constexpr int Str_TabWidth = 8;

// A heap copy (release with Plat_Free), or null when memory is short.
char* Str_Dup(const char* s);
// Frees a heap text and leaves its pointer null.
void Str_Free(char*& text);

// Removes a trailing line feed; returns the length left.
size_t Str_CutLineEnd(char* line);
// True for a null text and for one of nothing but blanks, tabs and line feeds.
bool Str_IsBlank(const char* text);

// The columns from `col` to the next tab stop, 1 to Str_TabWidth; a column left
// of the screen (a window may be placed there) still has stops every 8 columns.
constexpr int Str_ToTabStop(int col) {
    int r = col % Str_TabWidth;
    return Str_TabWidth - (r < 0 ? r + Str_TabWidth : r);
}
// The column after a character at `col`: a tab goes on to the next tab stop.
constexpr int Str_NextColumn(int col, char c) {
    return c == '\t' ? col + Str_ToTabStop(col) : col + 1;
}
// The columns a line takes with its tabs expanded.
int Str_DisplayWidth(const char* s);
// Cuts the text after the character that reaches `width` columns (a tab that
// starts inside the width is kept).
void Str_FitWidth(char* text, int width);

// Upper case in code page 437 (ASCII letters and the accented small letters
// that have a capital); 0, or -1 for a null text.
int Str_Upper(char* s);
int Char_Upper(int c);
// Compares ignoring case as Char_Upper sees it: below, equal or above zero.
int Str_CompareNoCase(const char* a, const char* b);
