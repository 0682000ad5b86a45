// The pager's keys beyond paging and closing: q, g, G, b, d, u, f, the key
// help, the mouse wheel, the page search and copying the text (y, Y); and what the bottom frame row
// shows of them: the prompt, the current match and the count, the position on a page longer than
// the pane.
#pragma once

#include "platform/platform.h"
#include "ui/key.h"
#include "ui/pagesearch.h"
#include "ui/pageview.h"

#include <string>
#include <vector>

constexpr int PageKeys_WheelLines = 3;

struct PageAids {
    PageSearch search;
    std::vector<Cell> bottom; // the bottom frame row as the pager drew it
    int copied = -1;          // lines the last key copied; -1: it copied none
    std::string notice;       // a word for the bottom row until the next key
};

// Takes note of the frame as drawn, before the first key.
void PageKeys_Open(PageAids* a, const PageView& v);
// True while the prompt takes every key.
bool PageKeys_Prompting(const PageAids& a);
// A key the pager's own table does not know, or any key while the prompt is open.
PageStep PageKeys_Handle(PageAids* a, KeyCode key, const PageView& v);
// Shows `text` on the bottom frame row until the next key.
void PageKeys_Notice(PageAids* a, const std::string& text);
// The text y copies of lines[from] to lines[to - 1]: each line with its tabs
// as blanks and its characters as the page shows them, a line feed after each.
std::string PageKeys_CopyText(const char* const* lines, int from, int to);
// Paints the matches on the pane and the bottom frame row, after the pane is drawn.
void PageKeys_Paint(const PageAids& a, const PageView& v);
