// What a cell of the text page shows, the same in both backends: the
// character, its combining marks and the columns it covers on the terminal.
#pragma once

#include "platform/platform.h"

#include <string>

struct CellShow {
    char32_t ch;                    // never 0, never a control or a mark
    char32_t marks[Cell_MarkCount]; // 0 where unused
    int columns; // 2 a double-width character, 0 the right half under one, else 1
};

// Cell col of a row of cols cells. A double-width character shows only with
// its right half beside it, and a right half only beside its character; a
// half left without the other (a window's edge can cut a pair) is a blank.
CellShow Glyph_Shown(const Cell* row, int cols, int col);

// Appends the UTF-8 of what a cell shows (nothing for a right half).
void Glyph_AppendUtf8(std::string* out, const CellShow& shown);

// What the cells [from, to) of a row show, as UTF-8.
std::string Glyph_RowText(const Cell* row, int cols, int from, int to);
