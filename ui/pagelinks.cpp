/*
 * Finds, steps through and paints the links of a page, and keeps the texts that go with them.
 * Links are held in page lines and columns; the view's `first` and `shift` turn them into pane
 * cells. Lookups start with a binary search, so the list must be sorted by line. PageLinks_Paint
 * changes attributes only and belongs after the pane's text is drawn.
 */
#include "ui/pagelinks.h"

#include "base/str.h"
#include "screen/cells.h"
#include "screen/video.h"

#include <algorithm>
#include <string>

namespace {

bool InView(const PageLink& l, const PageView& v) {
    return l.line >= v.first && l.line < v.first + v.pageSize;
}

// The first link on or after the line.
size_t FirstOnOrAfter(const std::vector<PageLink>& links, int line) {
    auto at = std::lower_bound(links.begin(), links.end(), line,
                               [](const PageLink& l, int n) { return l.line < n; });
    return static_cast<size_t>(at - links.begin());
}

// clang-format off
const char* const English[LinkText_Count] = {
    "Alt-\xE2\x86\x90 %s",
    "Tab, Shift-Tab          the next, the previous link\n"
    "Enter, a click          open the link's screen",
    "Backspace, Alt-Left     back to the page before\n"
    "Alt-Right               forward again",
};
// clang-format on

std::string Set[LinkText_Count];
bool IsSet[LinkText_Count];

bool Valid(LinkTextId id) { return id >= 0 && id < LinkText_Count; }

} // namespace

uint8_t PageLinks_Attr() {
    return Scr_ColoursApplied() ? PageLinks_ColourAttr : PageLinks_MonoAttr;
}

uint8_t PageLinks_SelectedAttr() { return VideoState.highlightAttr; }

int PageLinks_Step(const std::vector<PageLink>& links, int selected, bool forward,
                   const PageView& v) {
    int n = static_cast<int>(links.size());
    if (n == 0) return -1;
    // Adding n - 1 keeps the remainder from going negative: back from link 0 of 3 is 2 % 3, the
    // last.
    if (selected >= 0 && selected < n) return forward ? (selected + 1) % n : (selected + n - 1) % n;
    if (forward) {
        auto at = static_cast<int>(FirstOnOrAfter(links, v.first));
        return at < n ? at : 0;
    }
    auto after = static_cast<int>(FirstOnOrAfter(links, v.first + v.pageSize));
    // `after` is the first link below the view, so the one before it is the last at or above the
    // bottom row.
    return after > 0 ? after - 1 : n - 1;
}

int PageLinks_TopFor(const PageLink& link, const PageView& v) {
    if (InView(link, v)) return v.first;
    if (link.line < v.first) return link.line;
    return link.line - v.pageSize + 1;
}

int PageLinks_At(const std::vector<PageLink>& links, int line, int col) {
    for (size_t i = FirstOnOrAfter(links, line); i < links.size() && links[i].line == line; ++i) {
        if (col >= links[i].col && col < links[i].col + links[i].cols) return static_cast<int>(i);
    }
    return -1;
}

void PageLinks_Paint(const std::vector<PageLink>& links, int selected, const PageView& v) {
    int total = Cells_Total();
    uint8_t plain = PageLinks_Attr();
    for (size_t i = FirstOnOrAfter(links, v.first); i < links.size(); ++i) {
        const PageLink& l = links[i];
        int row = l.line - v.first;
        if (row >= v.pageSize) break;
        uint8_t attr = static_cast<int>(i) == selected ? PageLinks_SelectedAttr() : plain;
        // A link at column 10, 8 wide, with `shift` 12 covers pane columns 0 to 5.
        int end = std::min(l.col + l.cols - v.shift, static_cast<int>(v.pane->cols));
        for (int c = std::max(l.col - v.shift, 0); c < end; ++c) {
            int at = Cells_Index(v.pane, row, c);
            if (at >= 0 && at < total) v.pane->cells[at].attr = attr;
        }
    }
}

const char* LinkText_Get(LinkTextId id) {
    if (!Valid(id)) return "";
    return IsSet[id] ? Set[id].c_str() : English[id];
}

void LinkText_Set(LinkTextId id, const char* text) {
    if (!Valid(id)) return;
    IsSet[id] = text != nullptr && !Str_IsBlank(text);
    // The flag is settled first, as a null text must not reach the string.
    Set[id] = IsSet[id] ? text : "";
}
