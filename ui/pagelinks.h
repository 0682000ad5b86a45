// The links on a page: where each lies, which one is selected, how they are
// drawn, and the texts the links add to a page.
#pragma once

#include "ui/pageview.h"

#include <cstdint>
#include <vector>

// A link in the page's lines: its line and the columns it covers, tabs
// expanded to 8-column stops.
struct PageLink {
    int line;
    int col;
    int cols;
};

// A link reads apart from the text in both looks: light cyan on the pager's
// blue, underlined where there is no colour. The selected one takes the
// selection attribute, as the bar of a menu does.
constexpr uint8_t PageLinks_ColourAttr = 0x1B;
constexpr uint8_t PageLinks_MonoAttr = 0x01;
uint8_t PageLinks_Attr();
uint8_t PageLinks_SelectedAttr();

// The link after `selected` (forward) or before it, wrapping at the ends; with
// none selected, the first link from the top of the view on (the last one up
// to its bottom going back). -1 when the page has no link.
int PageLinks_Step(const std::vector<PageLink>& links, int selected, bool forward,
                   const PageView& v);
// The top line that brings the link into view: `v.first` when it is in view.
int PageLinks_TopFor(const PageLink& link, const PageView& v);
// The link that covers that line and column, or -1.
int PageLinks_At(const std::vector<PageLink>& links, int line, int col);
// Draws the links on the rows in view in their attribute, the selected one in
// the selection attribute.
void PageLinks_Paint(const std::vector<PageLink>& links, int selected, const PageView& v);

// The texts of the links (MESSAGES 98 to 100), with built-in English.
enum LinkTextId : int {
    LinkText_Back,  // %s the screen Back leads to; on the top frame
    LinkText_Keys1, // the key help of a page: the link keys ("\n" between lines)
    LinkText_Keys2,
    LinkText_Count,
};
constexpr int LinkText_FirstMessage = 98;
const char* LinkText_Get(LinkTextId id);
// Keeps a copy; null or blank goes back to the built-in English.
void LinkText_Set(LinkTextId id, const char* text);
