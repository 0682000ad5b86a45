// Reading window buffers and text-page snapshots in the screen tests.
#pragma once

#include "platform/common/glyph.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"

#include <cstdint>
#include <string>

// Cell (row, col) of a window's screen-sized buffer, by absolute screen position.
inline const Cell* BufCell(const Window* w, int row, int col) {
    return w->cells + row * VideoState.cols + col;
}
inline char32_t BufChar(const Window* w, int row, int col) { return BufCell(w, row, col)->ch; }
inline uint8_t BufAttr(const Window* w, int row, int col) { return BufCell(w, row, col)->attr; }

// len cells of a buffer row from (row, col) as UTF-8, as the terminal shows them.
inline std::string BufText(const Window* w, int row, int col, int len) {
    return Glyph_RowText(w->cells + row * VideoState.cols, VideoState.cols, col, col + len);
}

// Row r of the window itself (relative to its top), across its own columns.
inline std::string WinRow(const Window* w, int r) {
    return BufText(w, w->top + r, w->left, w->cols);
}

// Part of a row of a refresh snapshot as UTF-8.
inline std::string SnapText(const Headless::Snapshot& s, int row, int col, int len) {
    return Headless::TextOf(s, row, col, len);
}

// Writes a character straight into the text page, as something else on the
// screen would, to see whether a refresh overwrites it.
inline void PlantInPage(int row, int col, char32_t ch) {
    Plat_VideoPage(0xB800)[row * Headless::PageCols() + col].ch = ch;
}

// Fills a window's rectangle with ch in its text attribute, cursor left alone;
// cells that would lie outside the screen-sized buffer are skipped.
inline void FillWindow(Window* w, char ch) {
    for (int r = 0; r < w->rows; ++r) {
        for (int c = 0; c < w->cols; ++c) {
            int index = (w->top + r) * VideoState.cols + w->left + c;
            if (index < 0 || index >= VideoState.rows * VideoState.cols) continue;
            w->cells[index] = Cell{static_cast<char32_t>(ch), {0, 0}, w->textAttr, 0, 0};
        }
    }
}
