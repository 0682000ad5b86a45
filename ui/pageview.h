// What the page keys and the page search see of an open pager, and what they
// ask of it in return.
#pragma once

#include "screen/win.h"

struct PageView {
    Window* frame;
    Window* pane;
    const char* const* lines;
    int count;    // lines in all
    int pageSize; // pane rows
    int maxFirst;
    int first;       // the line on the pane's first row
    int shift = 0;   // the column of each line on the pane's first column, from 0
    int longest = 0; // the widest line's columns
};

// Close with `result`, or stay with `first` on top (the pager keeps it within
// 0 to maxFirst), the pane redrawn whole when `redraw`.
struct PageStep {
    bool close;
    int result;
    int first;
    bool redraw;
};

inline PageStep PageStep_Stay(const PageView& v) { return {false, 0, v.first, false}; }
inline PageStep PageStep_MoveTo(int first) { return {false, 0, first, false}; }
inline PageStep PageStep_Redraw(int first) { return {false, 0, first, true}; }
inline PageStep PageStep_Close(int result) { return {true, result, 0, false}; }
