// Windows: rectangles with a screen-sized cell buffer addressed by absolute
// screen position, composed into the screen image and copied to the text page.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

struct Window {
    int16_t top;
    int16_t left;
    int16_t rows;
    int16_t cols;
    int16_t curRow;
    int16_t curCol;
    uint8_t scroll;
    uint8_t shared;
    uint8_t textAttr;
    uint8_t fillAttr;
    Cell* cells; // the whole screen's cells, row after row
};

// Windows (open, copy, show, free). Geometry is (rows, cols, top, left); a
// size of 0 or less reaches to the screen's edge.
// A blank window in the default attributes; null when memory is short.
Window* Win_Open(int rows, int cols, int top, int left);
// Win_Open with foreground fg and background bg where colours are applied.
Window* Win_OpenColored(int rows, int cols, int top, int left, int fg, int bg);
// Win_Open holding what the screen image shows beneath it: a save-under window.
Window* Win_OpenOver(int rows, int cols, int top, int left);
// A window over its parent's cells (freeing it leaves them); null when memory is short.
Window* Win_OpenView(Window* parent, int rows, int cols, int top, int left);
// Copies the cells the two windows share, and the cursor if it lies there; Scr_Done.
int Win_CopyInto(const Window* src, Window* dst);
// Composes the window into the screen image and shows it.
void Win_Refresh(Window* w);
// Shows the window, then frees it; Scr_Done.
int Win_Close(Window* w);
// Frees the window (and its cells unless shared); Scr_Done, also for null.
int Win_Free(Window* w);
// Fills the window with blanks in its fill attribute, cursor home; Scr_Done.
int Win_Clear(Window* w);

// Window output: Scr_Done, or Scr_Refused when the text ran out of room (a
// window that does not scroll) or the position lies past the last row or column.
int Win_Goto(Window* w, int row, int col);
// One character (a Unicode scalar value). Line feed, return, tab and backspace
// act as always; the other C0 controls and DEL show as their code page 437
// glyphs; a double-width character takes two cells (a blank where it would be
// cut at the right edge); a combining mark joins the cell before the cursor;
// characters of no width and no mark take no cell; every other control shows
// as a visible substitute. Nothing moves the cursor outside its window.
int Win_PutChar(Window* w, char32_t ch);
// UTF-8 text, one character at a time through Win_PutChar; a text that is not
// valid UTF-8 as a whole is code page 437, one character a byte.
int Win_PutString(Window* w, const char* s);
// Win_PutString with tabs expanded to the window's own tab stops.
int Win_PutText(Window* w, const char* s);

// The characters of a text in turn, decoded as Win_PutString decodes them.
struct TextChars {
    const char* at;
    const char* end;
    bool cp437;
};
TextChars Win_TextChars(const char* s, size_t n);
// The next character, or false at the end.
bool Win_NextChar(TextChars* t, char32_t* ch);

int Win_NewLine(Window* w);
int Win_ClearEol(Window* w);
// Scr_Refused for a window that does not scroll.
int Win_ScrollUp(Window* w);
int Win_DeleteLine(Window* w);
int Win_InsertLine(Window* w);
int Win_Border(Window* w, char32_t vch, char32_t hch);
// The single-line and double-line frame of code page 437; stops the scrolling.
void Win_Frame(Window* w);
// Centres the title on the top row; 0, or -1 for a null title or one wider
// than the window (reported as an internal error).
int Win_Title(Window* w, const char* title);
// The colour rule of Scr_SetDefaultColor on the window's attributes.
int Win_SetColor(Window* w, int which, int colour, int blink);
// Shows the window growing from its centre; 0, or -1 when memory is short
// (the window is then shown at once).
int Win_Explode(Window* w);
