/*
 * Writes text, lines and frames into a window's cell buffer and keeps its cursor. Strings pass
 * through PutChars to Win_PutChar, which picks a handler by control code or character width;
 * Advance then wraps at the right edge through Win_NewLine and, on the last row, Win_ScrollUp. A
 * Scr_Refused from there travels back up and ends the string. Output stays in the buffer until
 * Win_Refresh, which Win_ScrollUp and Win_Explode call themselves.
 */
#include "base/fatal.h"
#include "base/result.h"
#include "base/str.h"
#include "base/text.h"
#include "platform/platform.h"
#include "screen/cells.h"
#include "screen/video.h"
#include "screen/win.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int Tab = 9, LineFeed = 10, Return = 13, Backspace = 8;

// Border glyphs of code page 437: single vertical sides, double horizontal ones.
constexpr uint8_t SideV = 179, SideH = 205;
constexpr uint8_t CornerTL = 213, CornerTR = 184, CornerBL = 212, CornerBR = 190;

// The cell at window position (r, c), or null outside the buffer.
Cell* CellAt(Window* w, int r, int c) {
    int i = Cells_Index(w, r, c);
    return i >= 0 && i < Cells_Total() ? w->cells + i : nullptr;
}

// Puts a cell, blanking the other half of a double-width character it lands
// on, so that no half is left without its pair inside the window.
void Place(Window* w, int r, int c, const Cell& cell) {
    Cell* at = CellAt(w, r, c);
    if (at == nullptr) return;
    if ((at->flags & Cell_RightHalf) != 0 && c > 0) {
        Cell* left = CellAt(w, r, c - 1);
        if (left != nullptr && (left->flags & Cell_Wide) != 0) *left = Cells_Make(' ', left->attr);
    }
    if ((at->flags & Cell_Wide) != 0 && c + 1 < w->cols) {
        Cell* right = CellAt(w, r, c + 1);
        if (right != nullptr && (right->flags & Cell_RightHalf) != 0)
            *right = Cells_Make(' ', right->attr);
    }
    *at = cell;
}

// Leaves the cursor where it is; a count of 0 or less writes nothing.
void Blanks(Window* w, int n) {
    Cells_Fill(w->cells, Cells_Index(w, w->curRow, w->curCol), n, ' ', w->fillAttr);
}

void CopyRow(Window* w, int fromRow, int toRow) {
    Cells_Copy(w->cells, Cells_Index(w, fromRow, 0), w->cells, Cells_Index(w, toRow, 0), w->cols);
}

void BlankRow(Window* w, int row) {
    Cells_Fill(w->cells, Cells_Index(w, row, 0), w->cols, ' ', w->fillAttr);
}

// The column is reset after Win_NewLine, which blanks from the cursor to the row's end; resetting
// it first would erase the whole row. It is reset even when scrolling is refused.
int NewLineAtColumn0(Window* w) {
    int result = Win_NewLine(w);
    w->curCol = 0;
    return result;
}

// Tab stops are counted from the screen's left edge, not the window's. A tab that would reach the
// right edge moves to the next line instead: in 40 columns, column 36 with 4 to go wraps.
int PutTab(Window* w) {
    int n = Str_ToTabStop(w->left + w->curCol);
    if (w->curCol + n < w->cols) {
        Blanks(w, n);
        w->curCol = static_cast<int16_t>(w->curCol + n);
        return Scr_Done;
    }
    if (NewLineAtColumn0(w) == Scr_Refused) return Scr_Refused;
    n = Str_ToTabStop(w->left);
    // A full tab width means the window's left edge is itself on a stop, so column 0 is already
    // right.
    if (n == Str_TabWidth) return Scr_Done;
    if (n >= w->cols) return Scr_Refused;
    Blanks(w, n);
    w->curCol = static_cast<int16_t>(n);
    return Scr_Done;
}

int PutBackspace(Window* w) {
    if (w->curCol == 0) return Scr_Done;
    --w->curCol;
    Blanks(w, 1);
    return Scr_Done;
}

// Wrapping happens as soon as the last column is filled, not at the next character. In a window
// that does not scroll, filling the bottom right cell therefore returns Scr_Refused although the
// character was stored.
int Advance(Window* w, int cells) {
    w->curCol = static_cast<int16_t>(w->curCol + cells);
    if (w->curCol >= w->cols) return NewLineAtColumn0(w);
    return Scr_Done;
}

int PutNarrow(Window* w, char32_t ch) {
    Place(w, w->curRow, w->curCol, Cells_Make(ch, w->textAttr));
    return Advance(w, 1);
}

// A character cut in two at the right edge would show half of itself.
int PutWide(Window* w, char32_t ch) {
    // At column 79 of 80 only one cell is left, so a blank takes it and the character itself is
    // not carried to the next row.
    if (w->curCol + 2 > w->cols) return PutNarrow(w, ' ');
    Cell left = Cells_Make(ch, w->textAttr);
    left.flags = Cell_Wide;
    Cell right = Cells_Make(0, w->textAttr);
    right.flags = Cell_RightHalf;
    // The left half goes first: if an old wide character stood here, Place blanks its right half,
    // so the second call finds no old pair and leaves the new left half alone.
    Place(w, w->curRow, w->curCol, left);
    Place(w, w->curRow, w->curCol + 1, right);
    return Advance(w, 2);
}

// The mark joins the character left of the cursor; with none in the row
// (column 0) there is nothing to join, and a mark past the cell's room is
// dropped.
void JoinMark(Window* w, char32_t mark) {
    int col = w->curCol - 1;
    if (col < 0) return;
    Cell* base = CellAt(w, w->curRow, col);
    // After a double-width character the cell before the cursor is its right half, while the
    // character and its marks live one cell further left.
    if (base != nullptr && (base->flags & Cell_RightHalf) != 0 && col > 0)
        base = CellAt(w, w->curRow, col - 1);
    if (base == nullptr) return;
    for (char32_t& slot : base->marks) {
        if (slot == 0) {
            slot = mark;
            return;
        }
    }
}

void PutAt(Window* w, int row, int col, uint8_t code) {
    if (Win_Goto(w, row, col) == Scr_Done) Win_PutChar(w, Plat_Cp437Char(code));
}

int PutChars(Window* w, const char* s, bool expandTabs) {
    int result = Scr_Done;
    TextChars text = Win_TextChars(s, std::strlen(s));
    char32_t ch = 0;
    while (Win_NextChar(&text, &ch)) {
        if (expandTabs && ch == Tab) {
            // Here stops count from the window's own column 0, unlike PutTab, and the spaces take
            // the text attribute instead of the fill attribute.
            int n = Str_ToTabStop(w->curCol);
            for (int i = 0; i < n && result != Scr_Refused; ++i) result = Win_PutChar(w, ' ');
        } else {
            result = Win_PutChar(w, ch);
        }
        if (result == Scr_Refused) break;
    }
    return result;
}

} // namespace

int Win_Goto(Window* w, int row, int col) {
    if (row >= w->rows || col >= w->cols) return Scr_Refused;
    w->curRow = static_cast<int16_t>(row);
    w->curCol = static_cast<int16_t>(col);
    return Scr_Done;
}

// The result points into s, which must stay valid until the last Win_NextChar.
TextChars Win_TextChars(const char* s, size_t n) { return {s, s + n, !Plat_Utf8Valid(s, n)}; }

bool Win_NextChar(TextChars* t, char32_t* ch) {
    if (t->at >= t->end) return false;
    *ch = Plat_NextChar(&t->at, t->end, t->cp437);
    return true;
}

int Win_PutChar(Window* w, char32_t ch) {
    switch (ch) {
    case LineFeed: return NewLineAtColumn0(w);
    case Return: w->curCol = 0; return Scr_Done;
    case Tab: return PutTab(w);
    case Backspace: return PutBackspace(w);
    default: break;
    }
    // The four acting controls are handled above, before the rest are mapped to something visible.
    char32_t shown = Plat_ShownChar(ch);
    switch (Plat_CharShape(shown)) {
    case Char_Mark: JoinMark(w, shown); return Scr_Done;
    case Char_Hidden: return Scr_Done;
    case Char_Wide: return PutWide(w, shown);
    case Char_Narrow: break;
    }
    return PutNarrow(w, shown);
}

int Win_PutString(Window* w, const char* s) { return PutChars(w, s, false); }

int Win_PutText(Window* w, const char* s) { return PutChars(w, s, true); }

int Win_NewLine(Window* w) {
    // When Advance calls after a full row, curCol equals cols and this clears nothing, so the row
    // just written survives.
    Win_ClearEol(w);
    ++w->curRow;
    if (w->curRow < w->rows) return Scr_Done;
    // The cursor is pulled back inside the window before scrolling, so it stays valid even if the
    // scroll is refused.
    w->curRow = static_cast<int16_t>(w->rows - 1);
    return Win_ScrollUp(w);
}

int Win_ClearEol(Window* w) {
    Blanks(w, w->cols - w->curCol);
    return Scr_Done;
}

int Win_ScrollUp(Window* w) {
    if (w->scroll == 0) return Scr_Refused;
    // Shows the rows as they stand before the top one is lost. The scrolled contents appear only
    // at the next refresh.
    Win_Refresh(w);
    for (int r = 0; r + 1 < w->rows; ++r) CopyRow(w, r + 1, r);
    BlankRow(w, w->rows - 1);
    return Scr_Done;
}

int Win_DeleteLine(Window* w) {
    for (int r = w->curRow; r + 1 < w->rows; ++r) CopyRow(w, r + 1, r);
    BlankRow(w, w->rows - 1);
    return Scr_Done;
}

int Win_InsertLine(Window* w) {
    // Runs from the bottom up so that each row is read before it is overwritten; going down would
    // repeat the cursor row through the rest of the window.
    for (int r = w->rows - 1; r > w->curRow; --r) CopyRow(w, r - 1, r);
    BlankRow(w, w->curRow);
    return Scr_Done;
}

int Win_Border(Window* w, char32_t vch, char32_t hch) {
    if (w->rows <= 0 || w->cols <= 0) return Scr_Done; // no cells to draw on
    for (int r = 0; r < w->rows; ++r) {
        Place(w, r, 0, Cells_Make(vch, w->textAttr));
        Place(w, r, w->cols - 1, Cells_Make(vch, w->textAttr));
    }
    // Is 0 or -1 for windows of two columns or one, which Cells_Fill treats as nothing to draw.
    int inner = w->cols - 2;
    Cells_Fill(w->cells, Cells_Index(w, 0, 1), inner, hch, w->textAttr);
    Cells_Fill(w->cells, Cells_Index(w, w->rows - 1, 1), inner, hch, w->textAttr);
    return Scr_Done;
}

void Win_Frame(Window* w) {
    // Must come before the corners: writing the bottom right one advances past the last cell, and
    // a scrolling window would move the new frame up a row.
    w->scroll = 0;
    Win_Border(w, Plat_Cp437Char(SideV), Plat_Cp437Char(SideH));
    // Win_Goto accepts negative positions, so a window without cells would get
    // its corners outside it.
    if (w->rows <= 0 || w->cols <= 0) return;
    PutAt(w, 0, 0, CornerTL);
    PutAt(w, 0, w->cols - 1, CornerTR);
    PutAt(w, w->rows - 1, 0, CornerBL);
    PutAt(w, w->rows - 1, w->cols - 1, CornerBR);
}

int Win_Title(Window* w, const char* title) {
    if (title == nullptr) return -1;
    // Columns, not bytes: a title may hold accented or double-width characters.
    int len = Text_Width(title);
    // A title as wide as the window would wrap after its last character, so one column must stay
    // free: in 10 columns, 9 fit, starting at column 0.
    if (len > w->cols - 1) {
        std::string text = "Internal Window Error: Title is longer than window: \"";
        Report_Show((text + title + "\".").c_str());
        return -1;
    }
    // Refused only by a window without rows, which has nowhere to put it.
    if (Win_Goto(w, 0, (w->cols - len) / 2) == Scr_Done) Win_PutString(w, title);
    return 0;
}

int Win_SetColor(Window* w, int which, int colour, int blink) {
    return Scr_ApplyColor(&w->textAttr, &w->fillAttr, which, colour, blink);
}

int Win_Explode(Window* w) {
    // The size given here is only a start. The buffer covers the whole screen, so the loop can
    // change the rectangle without allocating again.
    Window* frame = Win_Open(1, 1, 0, 0);
    if (frame == nullptr) {
        Win_Refresh(w);
        return -1;
    }
    frame->textAttr = w->textAttr;
    frame->fillAttr = w->fillAttr;
    int cx = w->left + w->cols / 2;
    int cy = w->top + w->rows / 2;
    int x = cx, y = cy;
    // For left 20 and cols 40, cx is 40: x goes 38, 36 and so on, giving widths 4, 8 up to 40 at
    // step 10. Wider windows stop growing there and jump to full size at the final refresh.
    for (int step = 1; (x > w->left || y > w->top) && step <= 10; ++step) {
        if (x > w->left) x = std::max(x - 2, static_cast<int>(w->left));
        if (y > w->top) --y;
        frame->left = static_cast<int16_t>(x);
        frame->top = static_cast<int16_t>(y);
        frame->cols = static_cast<int16_t>((cx - x) * 2);
        frame->rows = static_cast<int16_t>((cy - y) * 2);
        Win_Clear(frame);
        Win_Frame(frame);
        Win_Refresh(frame);
    }
    Win_Free(frame);
    // No frame reaches outside w, so this covers all that the animation drew.
    Win_Refresh(w);
    return 0;
}
