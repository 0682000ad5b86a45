// The text pager used for every help screen and the intro page.
#pragma once

#include "base/match.h"
#include "ui/key.h"
#include "ui/pagelinks.h"
#include "ui/pageview.h"

#include <string>
#include <vector>

// Pages through the lines in a frame of rows x cols (0 or too large: the
// screen's) until Enter, Space or Ctrl-J (Dialog_Ok) or Esc (Dialog_Esc).
int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows, int cols);
// Pager_Show opened on a search for `pattern` already made ready: its matches
// highlighted, the current one the first on or after `line` and on the page,
// n and N stepping from there.
int Pager_ShowFound(const char* title, const char* const* lines, const char* footer, int rows,
                    int cols, const FindPattern& pattern, int line);

// What a caller adds to a page: keys of its own, asked about every key the
// pager's own keys leave alone; true when taken, `*step` then saying what the
// pager does (PageStep_Close with Pager_Leave when the caller opens another
// page in place of this one).
struct PagerHooks {
    bool (*key)(void* context, KeyCode key, const PageView& v, PageStep* step) = nullptr;
    void* context = nullptr;
};
constexpr int Pager_Leave = 2;
// Results of a page with links: a link was chosen (PagerClosed::selected is
// the link), Back or Forward was asked for.
constexpr int Pager_Follow = 3;
constexpr int Pager_Back = 4;
constexpr int Pager_Forward = 5;

struct PagerOpen {
    const FindPattern* pattern = nullptr; // a search already made, as Pager_ShowFound
    int line = 0;
    int top = 0; // the line on the pane's first row, kept within the page
    const PagerHooks* hooks = nullptr;
    const std::vector<PageLink>* links = nullptr; // in line and column order
    int selected = -1;                            // the link selected, -1 none
    const char* back = nullptr; // where Back leads, for the top frame (null: nowhere)
    bool forward = false;       // Alt-Right leads somewhere
};
struct PagerClosed {
    int result; // Dialog_Ok, Dialog_Esc, Pager_Follow, Pager_Back, Pager_Forward or a hook's
    int top;    // the line on the pane's first row when it closed
    int selected = -1;
};
// Shows `text` on the bottom frame row of the page open now, until its next key.
void Pager_Notice(const std::string& text);
PagerClosed Pager_Run(const char* title, const char* const* lines, const char* footer, int rows,
                      int cols, const PagerOpen& open);
