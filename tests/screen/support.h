// Reading window buffers and text-page snapshots in the screen tests.
#pragma once

#include "platform/common/cp437.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"

#include <cstdint>
#include <string>

// Cell (row, col) of a window's screen-sized buffer, by absolute screen position.
inline const uint8_t* BufCell(const Window* w, int row, int col) {
    return w->cells + (row * VideoState.cols + col) * 2;
}
inline uint8_t BufChar(const Window* w, int row, int col) { return BufCell(w, row, col)[0]; }
inline uint8_t BufAttr(const Window* w, int row, int col) { return BufCell(w, row, col)[1]; }

// len cells of a buffer row from (row, col) as UTF-8.
inline std::string BufText(const Window* w, int row, int col, int len) {
    return Cp437_CellsToUtf8(BufCell(w, row, col), len);
}

// Row r of the window itself (relative to its top), across its own columns.
inline std::string WinRow(const Window* w, int r) { return BufText(w, w->top + r, w->left, w->cols); }

// Part of a row of a refresh snapshot as UTF-8.
inline std::string SnapText(const Headless::Snapshot& s, int row, int col, int len) {
    return Cp437_CellsToUtf8(s.page.data() + (row * 80 + col) * 2, len);
}

// Writes a character straight into the text page, as something else on the
// screen would, to see whether a refresh overwrites it.
inline void PlantInPage(int row, int col, uint8_t ch) {
    Plat_VideoPage(0xB800)[(row * 80 + col) * 2] = ch;
}

// Fills a window's rectangle with ch in its text attribute, cursor left alone;
// cells that would lie outside the screen-sized buffer are skipped.
inline void FillWindow(Window* w, char ch) {
    for (int r = 0; r < w->rows; ++r) {
        for (int c = 0; c < w->cols; ++c) {
            int index = (w->top + r) * VideoState.cols + w->left + c;
            if (index < 0 || index >= VideoState.rows * VideoState.cols) continue;
            uint8_t* cell = w->cells + index * 2;
            cell[0] = static_cast<uint8_t>(ch);
            cell[1] = w->textAttr;
        }
    }
}
