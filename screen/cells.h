// Cell addressing shared by the window modules. A window's buffer holds the
// whole screen and cells are found by their linear screen offset; every access
// goes through these helpers, which drop the part of a run that would fall
// outside the buffer, so no geometry a caller passes can write past it.
#pragma once

#include "screen/video.h"
#include "screen/win.h"

#include <cstdint>

#include "platform/platform.h"

#include <algorithm>

// Cells in every window buffer (and so in the screen image): the screen's
// rows x columns, never more than the largest text page holds.
inline int Cells_Total() {
    return std::clamp(VideoState.rows * VideoState.cols, 0, Plat_MaxPageCells);
}

// Linear cell index of window position (r, c); may lie outside the buffer.
inline int Cells_Index(const Window* w, int r, int c) {
    return (w->top + r) * VideoState.cols + w->left + c;
}

// A cell showing ch (a single-width character) in attr.
inline Cell Cells_Make(char32_t ch, uint8_t attr) { return Cell{ch, {0, 0}, attr, 0, 0}; }

// Writes n cells of (ch, attr) from linear index first, clipped to the buffer.
void Cells_Fill(Cell* cells, int first, int n, char32_t ch, uint8_t attr);

// Copies n cells from linear index from of src to index to of dst (the two may
// be the same buffer), keeping only cells whose source and target both lie in
// the buffer.
void Cells_Copy(const Cell* src, int from, Cell* dst, int to, int n);

// Writes one cell at window position (r, c) if it lies in the buffer.
inline void Cells_Put(Window* w, int r, int c, char32_t ch, uint8_t attr) {
    Cells_Fill(w->cells, Cells_Index(w, r, c), 1, ch, attr);
}
