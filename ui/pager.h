// The text pager used for every help screen and the intro page.
#pragma once

// Pages through the lines in a frame of rows x cols (0 or too large: the
// screen's) until Enter, Space or Ctrl-J (Dialog_Ok) or Esc (Dialog_Esc).
int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows, int cols);
// Pager_Show opened on a search for `pattern` already made: its matches
// highlighted, the current one the first on or after `line` and on the page,
// n and N stepping from there.
// The keys ] [ ^ that close the next Pager_Show with Pager_Next, Pager_Prev or
// Pager_Up, each only when its flag is set; a page of an info manual offers
// them for the nodes its header names. Taken back by that Pager_Show.
constexpr int Pager_Next = 2;
constexpr int Pager_Prev = 3;
constexpr int Pager_Up = 4;
void Pager_OfferMoves(bool next, bool prev, bool up);
int Pager_ShowFound(const char* title, const char* const* lines, const char* footer, int rows,
                    int cols, const char* pattern, int line);
