// Windows: rectangles with a screen-sized cell buffer addressed by absolute
// screen position, composed into the screen image and copied to the text page.
#pragma once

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
    uint8_t* cells;
};

// Windows (open, copy, show, free)
Window* Win_Open(int rows, int cols, int top, int left);
Window* Win_OpenColored(int rows, int cols, int top, int left, int fg, int bg);
Window* Win_OpenOver(int rows, int cols, int top, int left);
Window* Win_OpenView(Window* parent, int rows, int cols, int top, int left);
int Win_CopyInto(const Window* src, Window* dst);
void Win_Refresh(Window* w);
int Win_Close(Window* w);
int Win_Free(Window* w);
int Win_Clear(Window* w);

// Window output
int Win_Goto(Window* w, int row, int col);
int Win_PutChar(Window* w, int ch);
int Win_PutString(Window* w, const char* s);
int Win_PutText(Window* w, const char* s);
int Win_NewLine(Window* w);
int Win_ClearEol(Window* w);
int Win_ScrollUp(Window* w);
int Win_DeleteLine(Window* w);
int Win_InsertLine(Window* w);
int Win_Border(Window* w, int vch, int hch);
void Win_Frame(Window* w);
int Win_Title(Window* w, const char* title);
int Win_SetColor(Window* w, int which, int colour, int blink);
int Win_Explode(Window* w);
