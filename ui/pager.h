// The text pager used for every help screen and the intro page.
#pragma once

#include "ui/pagelinks.h"

#include <vector>

// Pages through the lines in a frame of rows x cols (0 or too large: the
// screen's) until Enter, Space or Ctrl-J (Dialog_Ok) or Esc (Dialog_Esc).
int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows, int cols);
// Pager_Show opened on a search for `pattern` already made: its matches
// highlighted, the current one the first on or after `line` and on the page,
// n and N stepping from there.
int Pager_ShowFound(const char* title, const char* const* lines, const char* footer, int rows,
                    int cols, const char* pattern, int line);

// Results of a page with links, beside Dialog_Ok and Dialog_Esc: a link was
// chosen (PagerClosed::selected is the link), Back or Forward was asked for.
constexpr int Pager_Follow = 3;
constexpr int Pager_Back = 4;
constexpr int Pager_Forward = 5;

struct PagerOpen {
    const char* pattern = nullptr; // a search already made, as Pager_ShowFound
    int line = 0;
    int top = 0; // the line on the pane's first row, kept within the page
    const std::vector<PageLink>* links = nullptr; // in line and column order
    int selected = -1;                            // the link selected, -1 none
    const char* back = nullptr; // where Back leads, for the top frame (null: nowhere)
    bool forward = false;       // Alt-Right leads somewhere
};
struct PagerClosed {
    int result; // Dialog_Ok, Dialog_Esc, Pager_Follow, Pager_Back or Pager_Forward
    int top;    // the line on the pane's first row when it closed
    int selected;
};
PagerClosed Pager_Run(const char* title, const char* const* lines, const char* footer, int rows,
                      int cols, const PagerOpen& open);
