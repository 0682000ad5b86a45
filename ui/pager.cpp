#include "ui/pager.h"

#include "base/fatal.h"
#include "base/result.h"
#include "base/str.h"
#include "base/text.h"
#include "platform/platform.h"

#include "screen/video.h"
#include "screen/win.h"
#include "ui/key.h"
#include "ui/pagekeys.h"
#include "ui/show.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int WorkSize = 32;             // the page label, with its NUL
constexpr int MinSide = 3;               // a frame around at least one text cell
constexpr uint8_t FrameHorizontal = 205; // code page 437

struct Pager {
    Window* saved;
    Window* frame;
    Window* pane;
    const char* const* lines;
    int rows;
    int cols;
    int pageSize;
    int count;
    int maxFirst;
    int first;
    int shownPage;  // 0: no label written yet
    int labelStart; // columns of the label on the top frame row
    int labelEnd;   // one past its last column
    bool fullRedraw;
    int lineToDraw; // -1: none
    char work[WorkSize];
    std::string row; // a line as the pane shows it
    PageAids aids;
    const std::vector<PageLink>* links; // never null
    int selected;                       // the link selected, -1 none
    bool back;                          // Backspace and Alt-Left lead somewhere
    bool forward;
};

const std::vector<PageLink> NoLinks;

// Text_FitColumns keeps a tab that starts inside the width even when it reaches
// past it; on a pane row that would spill blanks onto the row below, so such a
// tab becomes the blanks up to the edge.
std::string FitToPane(std::string_view text, int width) {
    std::string fitted(text.substr(0, Text_FitColumns(text, width)));
    int col = 0;
    for (size_t pos = 0; pos < fitted.size();) {
        TextCluster c = Text_NextCluster(fitted, pos);
        int next = c.ch == U'\t' ? Str_NextColumn(col, '\t') : col + c.width;
        if (next > width) {
            fitted.resize(pos);
            fitted.append(static_cast<size_t>(width - col), ' ');
            break;
        }
        col = next;
        pos += c.bytes;
    }
    return fitted;
}

int Fit(int value, int screen) {
    if (value > screen || value <= 0) return screen;
    return value < MinSide ? MinSide : value;
}

void OpenWindows(Pager& p, int top, int left) {
    p.saved = Win_OpenOver(p.rows, p.cols, top, left);
    if (p.saved == nullptr) Fatal_Exit();
    p.frame = Win_OpenColored(p.rows, p.cols, top, left, Colour_LightGrey, Colour_Blue);
    if (p.frame == nullptr) {
        Win_Close(p.saved);
        Fatal_Exit();
    }
    p.pane = Win_OpenView(p.frame, p.rows - 2, p.cols - 2, top + 1, left + 1);
    if (p.pane == nullptr) {
        Win_Free(p.frame);
        Win_Close(p.saved);
        Fatal_Exit();
    }
    p.frame->scroll = 0;
    p.pane->scroll = 0;
}

// Where Back leads, at the left of the top frame row, cut to the room before
// the title and the page label; left out when not even a little of it fits.
void DrawBack(Pager& p, const char* title, const char* back) {
    constexpr int From = 2;
    constexpr int LeastCols = 4;
    int titleCols = title != nullptr ? Text_Width(title) : 0;
    int end = titleCols > 0 && titleCols <= p.cols - 1 ? (p.cols - titleCols) / 2 - 1 : p.cols - 6;
    std::string label = std::string(" ") + back;
    int room = end - From - 1; // a blank after it
    if (room < LeastCols) return;
    label.resize(Text_CutToColumns(label, room));
    label += ' ';
    if (Win_Goto(p.frame, 0, From)) Show_PutString(p.frame, label);
}

void DrawFrame(Pager& p, const char* title, const char* footer, const char* back) {
    if (Scr_ColoursApplied()) {
        Win_SetColor(p.frame, Colour_Background, Colour_Blue, Blink_Off);
        Win_SetColor(p.frame, Colour_Foreground, Colour_Yellow, Blink_Off);
    }
    Win_Frame(p.frame);
    Show_Title(p.frame, title);
    if (back != nullptr) DrawBack(p, title, back);
    if (footer == nullptr) return;
    std::string_view text(footer);
    text = text.substr(0, Text_FitColumns(text, p.cols - 6));
    Win_Goto(p.frame, p.rows - 1, 2);
    Win_PutChar(p.frame, ' ');
    Show_PutText(p.frame, text);
    Win_PutChar(p.frame, ' ');
}

// The label ends before the top-right corner however many digits it has; the
// frame is put back where a longer earlier label stood.
void ShowPageLabel(Pager& p) {
    int page = p.first / p.pageSize + 1;
    if (page == p.shownPage) return;
    std::snprintf(p.work, sizeof p.work, " %d ", page);
    int len = static_cast<int>(std::strlen(p.work));
    int start = p.cols - 5;
    if (start + len > p.cols - 1) start = p.cols - 1 - len;
    if (start < 1) return;
    for (int c = p.labelStart; c < p.labelEnd; ++c) {
        if ((c < start || c >= start + len) && Win_Goto(p.frame, 0, c))
            Win_PutChar(p.frame, Plat_Cp437Char(FrameHorizontal));
    }
    if (Win_Goto(p.frame, 0, start)) Win_PutString(p.frame, p.work);
    p.labelStart = start;
    p.labelEnd = start + len;
    p.shownPage = page;
}

void DrawLine(Pager& p, int index) { p.row = FitToPane(p.lines[index], p.cols - 2); }

void RedrawPane(Pager& p) {
    for (int i = 0; i < p.pageSize && p.first + i < p.count; ++i) {
        DrawLine(p, p.first + i);
        Win_Goto(p.pane, i, 0);
        if (Win_PutText(p.pane, p.row.c_str()) == 1) Win_ClearEol(p.pane);
    }
}

PageView View(const Pager& p) {
    return {p.frame, p.pane, p.lines, p.count, p.pageSize, p.maxFirst, p.first};
}

// A screen reader follows the terminal's cursor: it sits on the selected link
// when one is in view, else on the first text cell of the top line. While the
// prompt is open it stays where the prompt left it, after the typed text.
void PlaceCursor(Pager& p) {
    if (PageKeys_Prompting(p.aids)) return;
    int row = 0, col = 0;
    if (p.selected >= 0) {
        const PageLink& l = (*p.links)[static_cast<size_t>(p.selected)];
        if (l.line >= p.first && l.line < p.first + p.pageSize && l.col < p.cols - 2) {
            row = l.line - p.first;
            col = l.col;
        }
    }
    p.frame->curRow = static_cast<int16_t>(row + 1);
    p.frame->curCol = static_cast<int16_t>(col + 1);
}

void Show(Pager& p) {
    if (p.count > p.pageSize) ShowPageLabel(p);
    if (p.fullRedraw) RedrawPane(p);
    if (p.lineToDraw >= 0) {
        DrawLine(p, p.lineToDraw);
        Win_PutText(p.pane, p.row.c_str());
    }
    PageLinks_Paint(*p.links, p.selected, View(p));
    PageKeys_Paint(p.aids, View(p));
    PlaceCursor(p);
    Win_Refresh(p.frame);
    p.fullRedraw = false;
    p.lineToDraw = -1;
}

void LineDown(Pager& p) {
    if (p.first >= p.maxFirst) return;
    ++p.first;
    Win_Goto(p.pane, 0, 0);
    Win_DeleteLine(p.pane);
    Win_Goto(p.pane, p.pageSize - 1, 0);
    p.lineToDraw = p.first + p.pageSize - 1;
}

void LineUp(Pager& p) {
    if (p.first <= 0) return;
    --p.first;
    Win_Goto(p.pane, 0, 0);
    Win_InsertLine(p.pane);
    Win_Goto(p.pane, 0, 0);
    p.lineToDraw = p.first;
}

void MoveTo(Pager& p, int first) {
    if (first > p.maxFirst) first = p.maxFirst;
    if (first < 0) first = 0;
    if (first == p.first) return;
    p.first = first;
    p.fullRedraw = true;
}

// Acts on one key; returns the pager's result, or 1 while it stays open.
// Whole key codes are compared, so accented characters never navigate.
constexpr int StayOpen = 1;

int Apply(Pager& p, PageStep step) {
    if (step.close) return step.result;
    MoveTo(p, step.first);
    if (step.redraw) p.fullRedraw = true;
    return StayOpen;
}

void SelectLink(Pager& p, bool forward) {
    int next = PageLinks_Step(*p.links, p.selected, forward, View(p));
    if (next < 0) return;
    p.selected = next;
    MoveTo(p, PageLinks_TopFor((*p.links)[static_cast<size_t>(next)], View(p)));
}

// The link under a left click on the pane, or -1.
int ClickedLink(const Pager& p) {
    MouseEvent e = Key_LastMouse();
    if (e.action != MouseAction::LeftClick) return -1;
    int row = e.row - p.pane->top;
    int col = e.col - p.pane->left;
    if (row < 0 || row >= p.pageSize || col < 0 || col >= p.pane->cols) return -1;
    return PageLinks_At(*p.links, p.first + row, col);
}

constexpr int NotLinkKey = -100; // no result the pager gives

// The keys of the links; NotLinkKey for any other key, which then means what
// it meant before (Enter closes the page while no link is selected).
int LinkKey(Pager& p, KeyCode key) {
    bool extended = Key_Extended != 0;
    if (key == Key_Tab && !extended) {
        SelectLink(p, true);
        return StayOpen;
    }
    if (key == Key_ShiftTab && extended) {
        SelectLink(p, false);
        return StayOpen;
    }
    if (key == Key_Enter && p.selected >= 0) return Pager_Follow;
    if ((key == Key_Backspace && !extended) || (key == Key_AltLeft && extended))
        return p.back ? Pager_Back : StayOpen;
    if (key == Key_AltRight && extended) return p.forward ? Pager_Forward : StayOpen;
    if (key == Key_Mouse) {
        int clicked = ClickedLink(p);
        if (clicked < 0) return NotLinkKey;
        p.selected = clicked;
        return Pager_Follow;
    }
    return NotLinkKey;
}

int HandleKey(Pager& p, KeyCode key) {
    if (PageKeys_Prompting(p.aids)) return Apply(p, PageKeys_Handle(&p.aids, key, View(p)));
    if (int r = LinkKey(p, key); r != NotLinkKey) return r;
    switch (key) {
    case Key_Down:
        if (Key_Extended == 0) return Dialog_Ok; // Ctrl-J, Ctrl-Enter
        LineDown(p);
        return StayOpen;
    case Key_Up: LineUp(p); return StayOpen;
    case Key_PgDn: MoveTo(p, p.first + p.pageSize); return StayOpen;
    case Key_PgUp: MoveTo(p, p.first - p.pageSize); return StayOpen;
    case Key_Home: MoveTo(p, 0); return StayOpen;
    case Key_End: MoveTo(p, p.maxFirst); return StayOpen;
    case Key_Enter:
    case Key_Space: return Dialog_Ok;
    case Key_Esc: return Dialog_Esc;
    default: return Apply(p, PageKeys_Handle(&p.aids, key, View(p)));
    }
}

int CountLines(const char* const* lines) {
    int n = 0;
    while (lines != nullptr && lines[n] != nullptr) ++n;
    return n;
}

} // namespace

int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows,
               int cols) {
    return Pager_Run(title, lines, footer, rows, cols, PagerOpen{}).result;
}

int Pager_ShowFound(const char* title, const char* const* lines, const char* footer, int rows,
                    int cols, const char* pattern, int line) {
    PagerOpen open;
    open.pattern = pattern;
    open.line = line;
    return Pager_Run(title, lines, footer, rows, cols, open).result;
}

PagerClosed Pager_Run(const char* title, const char* const* lines, const char* footer, int rows,
                      int cols, const PagerOpen& open) {
    Pager p{};
    p.rows = Fit(rows, VideoState.rows);
    p.cols = Fit(cols, VideoState.cols);
    int top = 2 * ((VideoState.rows - p.rows) / 3);
    int left = (VideoState.cols - p.cols) / 2;
    OpenWindows(p, top, left);
    DrawFrame(p, title, footer, open.back);

    p.lines = lines;
    p.count = CountLines(lines);
    p.pageSize = p.rows - 2;
    p.maxFirst = p.count >= p.pageSize ? p.count - p.pageSize : 0;
    p.fullRedraw = true;
    p.lineToDraw = -1;
    p.links = open.links != nullptr ? open.links : &NoLinks;
    p.selected = open.selected >= 0 && open.selected < static_cast<int>(p.links->size())
                     ? open.selected
                     : -1;
    p.back = open.back != nullptr;
    p.forward = open.forward;
    p.first = open.top < 0 ? 0 : open.top > p.maxFirst ? p.maxFirst : open.top;
    PageKeys_Open(&p.aids, View(p));
    if (open.pattern != nullptr)
        Apply(p, PageSearch_Start(&p.aids.search, open.pattern, open.line, View(p)));

    int result = StayOpen;
    while (result == StayOpen) {
        Show(p);
        result = HandleKey(p, Key_Get());
    }
    Win_Free(p.pane);
    Win_Free(p.frame);
    Win_Close(p.saved);
    return {result, p.first, p.selected};
}
