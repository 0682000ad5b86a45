#include "ui/pager.h"

#include "base/fatal.h"
#include "base/result.h"
#include "base/str.h"
#include "base/text.h"
#include "platform/platform.h"

#include "screen/cells.h"
#include "screen/video.h"
#include "screen/win.h"
#include "ui/key.h"
#include "ui/pagekeys.h"
#include "ui/show.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int WorkSize = 32;             // the page label, with its NUL
constexpr int MinSide = 3;               // a frame around at least one text cell
constexpr uint8_t FrameHorizontal = 205; // code page 437
// The last column of a line that goes on past the pane's right edge.
constexpr char32_t CutMark = 0x00BB;    // », code page 437 175
constexpr uint8_t CutMarkColour = 0x1E; // yellow on blue
constexpr uint8_t CutMarkMono = 0x0F;   // bright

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
    int shift;      // the line column on the pane's first column
    int longest;
    std::vector<int> widths; // each line's columns
    const PagerHooks* hooks;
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

// The columns of a line from `shift` on, `width` of them, a tab as the blanks
// it stands for; a character cut by either edge shows as blanks.
std::string SidewaysText(std::string_view text, int shift, int width) {
    std::string out;
    int end = shift + width;
    int col = 0;
    for (size_t pos = 0; pos < text.size() && col < end;) {
        TextCluster c = Text_NextCluster(text, pos);
        bool tab = c.ch == U'\t';
        int next = tab ? Str_NextColumn(col, '\t') : col + c.width;
        if (!tab && col >= shift && next <= end) {
            out.append(text.substr(pos, c.bytes));
        } else if (next > shift) {
            out.append(static_cast<size_t>(std::min(next, end) - std::max(col, shift)), ' ');
        }
        col = next;
        pos += c.bytes;
    }
    return out;
}

void DrawLine(Pager& p, int index) {
    int width = p.cols - 2;
    p.row = p.shift == 0 ? FitToPane(p.lines[index], width)
                         : SidewaysText(p.lines[index], p.shift, width);
}

// The mark over the last column of a line that the pane's edge cuts.
void MarkCut(Pager& p, int index) {
    int width = p.cols - 2;
    if (p.widths[static_cast<size_t>(index)] <= p.shift + width) return;
    int row = index - p.first;
    int at = Cells_Index(p.pane, row, width - 1);
    if (at < 0 || at >= Cells_Total()) return;
    // A double-width character whose right half the mark covers goes as a whole.
    if (width >= 2 && (p.pane->cells[at].flags & Cell_RightHalf) != 0) {
        Win_Goto(p.pane, row, width - 2);
        Win_PutChar(p.pane, ' ');
    }
    p.pane->cells[at] = Cell{};
    p.pane->cells[at].ch = CutMark;
    p.pane->cells[at].attr = Scr_ColoursApplied() ? CutMarkColour : CutMarkMono;
}

void RedrawPane(Pager& p) {
    for (int i = 0; i < p.pageSize && p.first + i < p.count; ++i) {
        DrawLine(p, p.first + i);
        Win_Goto(p.pane, i, 0);
        if (Win_PutText(p.pane, p.row.c_str()) == 1) Win_ClearEol(p.pane);
        MarkCut(p, p.first + i);
    }
}

PageView View(const Pager& p) {
    return {p.frame, p.pane, p.lines, p.count, p.pageSize, p.maxFirst, p.first, p.shift, p.longest};
}

// A screen reader follows the terminal's cursor: it sits on the selected link
// when one is in view, else on the first text cell of the top line. While the
// prompt is open it stays where the prompt left it, after the typed text.
void PlaceCursor(Pager& p) {
    if (PageKeys_Prompting(p.aids)) return;
    int row = 0, col = 0;
    if (p.selected >= 0) {
        const PageLink& l = (*p.links)[static_cast<size_t>(p.selected)];
        int at = l.col - p.shift;
        if (l.line >= p.first && l.line < p.first + p.pageSize && at >= 0 && at < p.cols - 2) {
            row = l.line - p.first;
            col = at;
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
        MarkCut(p, p.lineToDraw);
    }
    PageLinks_Paint(*p.links, p.selected, View(p));
    // The cut mark stays over a link that runs past the edge.
    if (!p.links->empty()) {
        for (int i = 0; i < p.pageSize && p.first + i < p.count; ++i) MarkCut(p, p.first + i);
    }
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

// Half a pane's width at a time, until the widest line's end is in view.
void Sideways(Pager& p, int direction) {
    int width = p.cols - 2;
    int step = std::max(width / 2, 1);
    int most = std::max(p.longest - width, 0);
    int shift = std::clamp(p.shift + direction * step, 0, most);
    if (shift == p.shift) return;
    p.shift = shift;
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

// A link beyond either side of the pane is brought into view sideways: the
// page goes back to its first column when that shows it whole.
void ShowColumns(Pager& p, const PageLink& l) {
    int width = p.cols - 2;
    if (l.col >= p.shift && l.col + l.cols <= p.shift + width) return;
    int most = std::max(p.longest - width, 0);
    int shift = l.col + l.cols <= width ? 0 : std::clamp(l.col - width / 2, 0, most);
    if (shift == p.shift) return;
    p.shift = shift;
    p.fullRedraw = true;
}

void SelectLink(Pager& p, bool forward) {
    int next = PageLinks_Step(*p.links, p.selected, forward, View(p));
    if (next < 0) return;
    p.selected = next;
    const PageLink& l = (*p.links)[static_cast<size_t>(next)];
    MoveTo(p, PageLinks_TopFor(l, View(p)));
    ShowColumns(p, l);
}

// The link under a left click on the pane, or -1.
int ClickedLink(const Pager& p) {
    MouseEvent e = Key_LastMouse();
    if (e.action != MouseAction::LeftClick) return -1;
    int row = e.row - p.pane->top;
    int col = e.col - p.pane->left;
    if (row < 0 || row >= p.pageSize || col < 0 || col >= p.pane->cols) return -1;
    return PageLinks_At(*p.links, p.first + row, p.shift + col);
}

constexpr int NotLinkKey = -100; // no result the pager gives

bool SelectedInView(const Pager& p) {
    if (p.selected < 0) return false;
    int line = (*p.links)[static_cast<size_t>(p.selected)].line;
    return line >= p.first && line < p.first + p.pageSize;
}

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
    // A selected link scrolled out of view is not what Enter is pressed for.
    if (key == Key_Enter && SelectedInView(p)) return Pager_Follow;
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
    PageKeys_Notice(&p.aids, "");
    if (int r = LinkKey(p, key); r != NotLinkKey) return r;
    switch (key) {
    case Key_Down:
        if (Key_Extended == 0) return Dialog_Ok; // Ctrl-J, Ctrl-Enter
        LineDown(p);
        return StayOpen;
    case Key_Up:
    case 'k': LineUp(p); return StayOpen;
    case 'j': LineDown(p); return StayOpen;
    case Key_Left: Sideways(p, -1); return StayOpen;
    case Key_Right: Sideways(p, 1); return StayOpen; // also Ctrl-L
    case Key_PgDn: MoveTo(p, p.first + p.pageSize); return StayOpen;
    case Key_PgUp: MoveTo(p, p.first - p.pageSize); return StayOpen;
    case Key_Home: MoveTo(p, 0); return StayOpen;
    case Key_End: MoveTo(p, p.maxFirst); return StayOpen;
    case Key_Enter:
    case Key_Space: return Dialog_Ok;
    case Key_Esc: return Dialog_Esc;
    default: {
        PageStep step{};
        if (p.hooks != nullptr && p.hooks->key != nullptr &&
            p.hooks->key(p.hooks->context, key, View(p), &step))
            return Apply(p, step);
        return Apply(p, PageKeys_Handle(&p.aids, key, View(p)));
    }
    }
}

// The pager open now, the innermost of those open, for Pager_Notice.
Pager* Running = nullptr;

// Makes a pager the one open while its loop runs and puts the outer one back
// after it, also when an exception leaves the loop, so no notice is ever
// written into a pager that is gone.
struct RunningPager {
    explicit RunningPager(Pager* p) : outer(Running) { Running = p; }
    ~RunningPager() { Running = outer; }
    RunningPager(const RunningPager&) = delete;
    RunningPager& operator=(const RunningPager&) = delete;
    Pager* outer;
};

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
                    int cols, const FindPattern& pattern, int line) {
    PagerOpen open;
    open.pattern = &pattern;
    open.line = line;
    return Pager_Run(title, lines, footer, rows, cols, open).result;
}

void Pager_Notice(const std::string& text) {
    if (Running != nullptr) PageKeys_Notice(&Running->aids, text);
}

PagerClosed Pager_Run(const char* title, const char* const* lines, const char* footer, int rows,
                      int cols, const PagerOpen& open) {
    Pager p{};
    RunningPager running(&p);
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
    p.hooks = open.hooks;
    p.widths.reserve(static_cast<size_t>(p.count));
    for (int i = 0; i < p.count; ++i) {
        p.widths.push_back(Text_ColumnsFrom(lines[i], 0));
        p.longest = std::max(p.longest, p.widths.back());
    }
    p.links = open.links != nullptr ? open.links : &NoLinks;
    p.selected = open.selected >= 0 && open.selected < static_cast<int>(p.links->size())
                     ? open.selected
                     : -1;
    p.back = open.back != nullptr;
    p.forward = open.forward;
    p.first = std::clamp(open.top, 0, p.maxFirst);
    PageKeys_Open(&p.aids, View(p));
    if (open.pattern != nullptr)
        Apply(p, PageSearch_Start(&p.aids.search, *open.pattern, open.line, View(p)));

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
