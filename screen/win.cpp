/*
 * Keeps windows as rectangles over screen-sized cell buffers and brings them to the display. A
 * cell has the same linear index in a window's buffer, in the screen image and on the text page,
 * so copies need no translation between them. Win_Refresh is the way out: cells and cursor go into
 * VideoState.screenImage, then cells go to the page, and the hardware cursor follows the image's.
 * VideoState.rows and cols must be set before a window is opened, because they size its buffer.
 */
#include "screen/win.h"

#include "base/result.h"
#include "platform/platform.h"
#include "screen/cells.h"
#include "screen/video.h"

#include <algorithm>
#include <cstring>

namespace {

// A refresh of more cells than this moves the whole screen image in one block.
constexpr int BlockRefreshCells = 1200;

// On a 25-row screen, rows 0 with top 5 becomes 20, so the window ends on the last screen row.
void ApplySizeRule(int* rows, int* cols, int top, int left) {
    if (*rows <= 0) *rows = VideoState.rows - top;
    if (*cols <= 0) *cols = VideoState.cols - left;
}

void SetGeometry(Window* w, int rows, int cols, int top, int left) {
    w->top = static_cast<int16_t>(top);
    w->left = static_cast<int16_t>(left);
    w->rows = static_cast<int16_t>(rows);
    w->cols = static_cast<int16_t>(cols);
    w->curRow = 0;
    w->curCol = 0;
}

Window* NewRecord() { return static_cast<Window*>(Plat_Alloc(sizeof(Window))); }

struct Overlap {
    int firstRow, lastRow, firstCol, lastCol;
    bool Empty() const { return firstRow > lastRow || firstCol > lastCol; }
    bool Holds(int row, int col) const {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
};

// The last row and column are inclusive, hence the -1. Windows covering columns 0-9 and 10-19 give
// firstCol 10 and lastCol 9, which Empty() reports as no overlap.
Overlap OverlapOf(const Window* a, const Window* b) {
    return {std::max(a->top, b->top), std::min(a->top + a->rows, b->top + b->rows) - 1,
            std::max(a->left, b->left), std::min(a->left + a->cols, b->left + b->cols) - 1};
}

void CopyCells(const Window* src, Window* dst, const Overlap& o) {
    int width = o.lastCol - o.firstCol + 1;
    int cols = VideoState.cols;
    if (width == cols) {
        // Whole screen rows are contiguous in the buffer: one move.
        int first = o.firstRow * cols;
        Cells_Copy(src->cells, first, dst->cells, first, (o.lastRow - o.firstRow + 1) * width);
        return;
    }
    for (int row = o.firstRow; row <= o.lastRow; ++row) {
        int first = row * cols + o.firstCol;
        Cells_Copy(src->cells, first, dst->cells, first, width);
    }
}

// The cursor is stored relative to its window, so it goes through screen coordinates: top 5 with
// curRow 2 is screen row 7. A cursor outside the overlap leaves dst's own cursor as it was.
void CarryCursor(const Window* src, Window* dst, const Overlap& o) {
    int row = src->top + src->curRow;
    int col = src->left + src->curCol;
    if (!o.Holds(row, col)) return;
    dst->curRow = static_cast<int16_t>(row - dst->top);
    dst->curCol = static_cast<int16_t>(col - dst->left);
}

void CopyRectToPage(const Window* w, Cell* page) {
    for (int r = 0; r < w->rows; ++r) {
        Cells_Copy(w->cells, Cells_Index(w, r, 0), page, Cells_Index(w, r, 0), w->cols);
    }
}

void CopyImageToPage(Cell* page) {
    const Window* image = VideoState.screenImage;
    if (image == nullptr) return;
    // The image buffer is only as large as the screen (1000 cells at 40 columns).
    std::copy_n(image->cells, Cells_Total(), page);
}

} // namespace

// Both ends are clipped: first -2 with n 5 writes cells 0 to 2. A run wholly outside the buffer,
// or a negative n, collapses to an empty range.
void Cells_Fill(Cell* cells, int first, int n, char32_t ch, uint8_t attr) {
    int from = std::max(first, 0);
    int to = std::min(first + std::max(n, 0), Cells_Total());
    std::fill(cells + std::min(from, to), cells + to, Cells_Make(ch, attr));
}

void Cells_Copy(const Cell* src, int from, Cell* dst, int to, int n) {
    int total = Cells_Total();
    // The same number of leading cells is dropped on both sides, so the rest stay aligned: from
    // -3, to 5 and n 10 copy seven cells from index 0 to index 8.
    int skip = std::max({0, -from, -to});
    int end = std::min({n, total - from, total - to});
    if (end <= skip) return;
    std::memmove(dst + to + skip, src + from + skip,
                 static_cast<size_t>(end - skip) * sizeof(Cell));
}

Window* Win_Open(int rows, int cols, int top, int left) {
    Window* w = NewRecord();
    if (w == nullptr) return nullptr;
    ApplySizeRule(&rows, &cols, top, left);
    SetGeometry(w, rows, cols, top, left);
    w->scroll = 1;
    w->shared = 0;
    w->textAttr = VideoState.textAttr;
    w->fillAttr = VideoState.fillAttr;
    w->cells = static_cast<Cell*>(Plat_Alloc(static_cast<size_t>(Cells_Total()) * sizeof(Cell)));
    if (w->cells == nullptr) {
        Plat_Free(w);
        return nullptr;
    }
    // Clearing comes last because it reads the geometry, the fill attribute and the buffer set
    // above.
    Win_Clear(w);
    return w;
}

Window* Win_OpenColored(int rows, int cols, int top, int left, int fg, int bg) {
    uint8_t text = VideoState.textAttr;
    uint8_t fill = VideoState.fillAttr;
    if (Scr_ColoursApplied()) {
        Scr_SetDefaultColor(0, fg, 0);
        Scr_SetDefaultColor(1, bg, 0);
    }
    Window* w = Win_Open(rows, cols, top, left);
    // Win_Open takes its colours from the defaults, so they are changed only for that call and put
    // back even when it returns null.
    VideoState.textAttr = text;
    VideoState.fillAttr = fill;
    return w;
}

Window* Win_OpenOver(int rows, int cols, int top, int left) {
    Window* w = Win_Open(rows, cols, top, left);
    if (w == nullptr) return nullptr;
    if (VideoState.screenImage != nullptr) Win_CopyInto(VideoState.screenImage, w);
    return w;
}

// The position is absolute on the screen, not relative to the parent. The view writes straight
// into the parent's buffer and so must not be used after the parent is freed; nothing is cleared
// here.
Window* Win_OpenView(Window* parent, int rows, int cols, int top, int left) {
    Window* w = NewRecord();
    if (w == nullptr) return nullptr;
    ApplySizeRule(&rows, &cols, top, left);
    SetGeometry(w, rows, cols, top, left);
    w->scroll = parent->scroll;
    w->shared = 1;
    w->textAttr = parent->textAttr;
    w->fillAttr = parent->fillAttr;
    w->cells = parent->cells;
    return w;
}

int Win_CopyInto(const Window* src, Window* dst) {
    Overlap o = OverlapOf(src, dst);
    if (o.Empty()) return Scr_Done;
    CopyCells(src, dst, o);
    CarryCursor(src, dst, o);
    return Scr_Done;
}

void Win_Refresh(Window* w) {
    Window* image = VideoState.screenImage;
    // The image must be updated before the page, since a large window is shown by copying the
    // image rather than its own cells.
    if (image != nullptr && image != w) Win_CopyInto(w, image);
    Cell* page = Plat_VideoPage(VideoState.mode == Mode_Mono ? 0xB000u : 0xB800u);
    // A 15 by 80 window has exactly 1200 cells and is still copied row by row; one more row
    // switches to the block move.
    if (w->rows * w->cols > BlockRefreshCells) {
        CopyImageToPage(page);
    } else {
        CopyRectToPage(w, page);
    }
    const Window* cursor = image != nullptr ? image : w;
    Plat_SetCursorPos(cursor->curRow, cursor->curCol);
    Plat_VideoUpdated();
    // The screen image is whole again: the display shows it now, not only
    // when a key is next waited for, so work that waits for none is seen.
    Plat_ShowPage();
}

int Win_Close(Window* w) {
    Win_Refresh(w);
    Win_Free(w);
    return Scr_Done;
}

int Win_Free(Window* w) {
    if (w == nullptr) return Scr_Done;
    // A view's cells belong to its parent, and freeing them here would release the same buffer
    // twice.
    if (w->shared != 1) Plat_Free(w->cells);
    Plat_Free(w);
    return Scr_Done;
}

int Win_Clear(Window* w) {
    for (int r = 0; r < w->rows; ++r)
        Cells_Fill(w->cells, Cells_Index(w, r, 0), w->cols, ' ', w->fillAttr);
    w->curRow = 0;
    w->curCol = 0;
    return Scr_Done;
}
