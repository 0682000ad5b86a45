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
};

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

void DrawFrame(Pager& p, const char* title, const char* footer) {
    if (Scr_ColoursApplied()) {
        Win_SetColor(p.frame, Colour_Background, Colour_Blue, Blink_Off);
        Win_SetColor(p.frame, Colour_Foreground, Colour_Yellow, Blink_Off);
    }
    Win_Frame(p.frame);
    Show_Title(p.frame, title);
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

void Show(Pager& p) {
    if (p.count > p.pageSize) ShowPageLabel(p);
    if (p.fullRedraw) RedrawPane(p);
    if (p.lineToDraw >= 0) {
        DrawLine(p, p.lineToDraw);
        Win_PutText(p.pane, p.row.c_str());
    }
    PageKeys_Paint(p.aids, View(p));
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

// What Pager_OfferMoves set for the next page.
struct Moves {
    bool next = false, prev = false, up = false;
};
Moves Offered;

int HandleKey(Pager& p, KeyCode key, const Moves& moves) {
    if (PageKeys_Prompting(p.aids)) return Apply(p, PageKeys_Handle(&p.aids, key, View(p)));
    if (key == ']' && moves.next) return Pager_Next;
    if (key == '[' && moves.prev) return Pager_Prev;
    if (key == '^' && moves.up) return Pager_Up;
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
    return Pager_ShowFound(title, lines, footer, rows, cols, nullptr, 0);
}

void Pager_OfferMoves(bool next, bool prev, bool up) { Offered = Moves{next, prev, up}; }

int Pager_ShowFound(const char* title, const char* const* lines, const char* footer, int rows,
                    int cols, const char* pattern, int line) {
    Moves moves = Offered;
    Offered = Moves{};
    Pager p{};
    p.rows = Fit(rows, VideoState.rows);
    p.cols = Fit(cols, VideoState.cols);
    int top = 2 * ((VideoState.rows - p.rows) / 3);
    int left = (VideoState.cols - p.cols) / 2;
    OpenWindows(p, top, left);
    DrawFrame(p, title, footer);

    p.lines = lines;
    p.count = CountLines(lines);
    p.pageSize = p.rows - 2;
    p.maxFirst = p.count >= p.pageSize ? p.count - p.pageSize : 0;
    p.fullRedraw = true;
    p.lineToDraw = -1;
    PageKeys_Open(&p.aids, View(p));
    if (pattern != nullptr) Apply(p, PageSearch_Start(&p.aids.search, pattern, line, View(p)));

    int result = StayOpen;
    while (result == StayOpen) {
        Show(p);
        result = HandleKey(p, Key_Get(), moves);
    }
    Win_Free(p.pane);
    Win_Free(p.frame);
    Win_Close(p.saved);
    return result;
}
