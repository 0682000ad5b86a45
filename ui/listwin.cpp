/*
 * Runs a scrolling list in a framed window and turns keys and mouse events into a chosen index.
 * ListWin_Run opens its own windows and loops: bring the bar into range, draw, take one key.
 * ListWin_DrawIn and ListWin_KeyIn do the same steps singly in a caller's window. The key and
 * mouse handlers move `selected` and `first` without checking them, so Clamp has to run before the
 * next draw. Both fields live in the caller's ListWin and outlast the call.
 */
#include "ui/listwin.h"

#include "base/fatal.h"
#include "base/result.h"
#include "base/text.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"
#include "ui/key.h"
#include "ui/keyhelp.h"

#include <algorithm>

namespace {

// The list leaves the top screen row and the bottom one free, and two columns
// on either side, so the frame of what lies beneath still shows round it.
constexpr int TopRow = 1;
constexpr int SideCols = 2;

constexpr uint8_t ColourRowAttr = 0x17;  // light grey on blue
constexpr uint8_t ColourMarkAttr = 0x1E; // yellow on blue
constexpr uint8_t ColourBarMark = 0x74;  // red on light grey
constexpr uint8_t MonoMarkAttr = 0x0F;   // bright
constexpr uint8_t MonoBarMark = 0x70;
constexpr uint8_t ColourDimAttr = 0x18; // dark grey on blue
constexpr uint8_t ColourBarDim = 0x78;  // dark grey on light grey

struct Shown {
    ListWin* list;
    Window* window;
    int visible;
    // The window's columns less four: a frame column and a blank on either side.
    int width; // text cells of a row
};

uint8_t RowAttr(bool bar) {
    if (bar) return VideoState.highlightAttr;
    return Scr_ColoursApplied() ? ColourRowAttr : VideoState.textAttr;
}

uint8_t MarkAttr(bool bar) {
    if (Scr_ColoursApplied()) return bar ? ColourBarMark : ColourMarkAttr;
    return bar ? MonoBarMark : MonoMarkAttr;
}

void DrawRow(const Shown& s, int index, bool bar) {
    Window* w = s.window;
    int windowRow = index - s.list->first + 1;
    ListRow row;
    // A window taller than the list has rows past the last item; these skip the callback and come
    // out blank.
    if (index < s.list->count) s.list->row(s.list->context, index, &row);
    w->textAttr = RowAttr(bar);
    Win_Goto(w, windowRow, 1);
    Win_PutChar(w, ' ');
    int end = 1 + 1 + s.width;
    size_t pos = 0;
    const std::string& t = row.text;
    while (pos < t.size() && w->curCol < end) {
        char32_t ch = 0;
        size_t at = pos;
        pos += Text_Decode(t, pos, &ch);
        // Controls show as their glyphs, as on a page; a tab, which a page
        // expands, is a blank, and none may move the cursor.
        if (ch == '\t') {
            ch = ' ';
        } else if (ch < 32) {
            ch = Plat_Cp437Char(static_cast<uint8_t>(ch));
        }
        // Compares the byte where the character starts, so a character is marked whole or not at
        // all. A mark wins over dimming.
        bool marked =
            row.markBytes > 0 && at >= row.markStart && at < row.markStart + row.markBytes;
        bool dim = at >= row.dimFrom && Scr_ColoursApplied();
        w->textAttr = marked ? MarkAttr(bar)
                      : dim  ? (bar ? ColourBarDim : ColourDimAttr)
                             : RowAttr(bar);
        // A wide character with one cell left is dropped: at column 73 with `end` 74 it would need
        // 75. The blanks below fill the gap.
        if (Plat_CharShape(Plat_ShownChar(ch)) == Char_Wide && w->curCol + 2 > end) break;
        Win_PutChar(w, ch);
    }
    w->textAttr = RowAttr(bar);
    while (w->curCol < end + 1) Win_PutChar(w, ' ');
}

// Needs Clamp first: DrawRow checks an index only against `count`, so a negative `first` would
// reach the callback.
void DrawAll(const Shown& s) {
    for (int i = 0; i < s.visible; ++i) {
        int index = s.list->first + i;
        DrawRow(s, index, index == s.list->selected);
    }
    Win_Goto(s.window, s.list->selected - s.list->first + 1, 1);
    Win_Refresh(s.window);
}

// Keeps the bar on a row that exists and in view.
void Clamp(ListWin* l, int visible) {
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order.
    l->selected = std::clamp(l->selected, 0, std::max(l->count - 1, 0));
    if (l->selected < l->first) l->first = l->selected;
    if (l->selected > l->first + visible - 1) l->first = l->selected - visible + 1;
    // Leaves no blank rows below a long list. With 25 items, 10 visible, `selected` 20 and `first`
    // 15, PgDn gives 30 and 25; they end as 24 and 15.
    l->first = std::clamp(l->first, 0, std::max(l->count - visible, 0));
}

// Must differ from Dialog_Esc and from any index, since it alone keeps the loop going.
constexpr int StayOpen = -2;

int HandleMouse(Shown& s) {
    MouseEvent e = Key_LastMouse();
    ListWin* l = s.list;
    if (e.action == MouseAction::WheelUp) {
        --l->selected;
        return StayOpen;
    }
    if (e.action == MouseAction::WheelDown) {
        ++l->selected;
        return StayOpen;
    }
    // Row 0 and column 0 of the window are frame. With `top` 1 and `first` 10, a click on screen
    // row 4 is window row 3, item 12.
    int windowRow = e.row - s.window->top;
    int windowCol = e.col - s.window->left;
    if (windowRow < 1 || windowRow > s.visible || windowCol < 1 || windowCol > s.window->cols - 2)
        return StayOpen;
    int index = l->first + windowRow - 1;
    if (index >= l->count) return StayOpen;
    l->selected = index;
    return index;
}

int HandleKey(Shown& s, KeyCode key) {
    ListWin* l = s.list;
    switch (key) {
    case Key_Up: --l->selected; break;
    case Key_Down: ++l->selected; break;
    // Paging moves the view along with the bar, which so keeps its window row until an end is
    // reached.
    case Key_PgUp:
        l->selected -= s.visible;
        l->first -= s.visible;
        break;
    case Key_PgDn:
        l->selected += s.visible;
        l->first += s.visible;
        break;
    case Key_Home: l->selected = 0; break;
    case Key_End: l->selected = l->count - 1; break;
    case Key_Enter: return l->selected;
    case Key_Esc: return Dialog_Esc;
    case Key_Mouse: return HandleMouse(s);
    default:
        // F1 shares its code with the character 0x80: only the extended key is F1.
        if (key == '?' || (key == Key_F1 && Key_Extended == 1)) KeyHelp_Show(KeyHelpPlace::List);
        break;
    }
    return StayOpen;
}

} // namespace

int ListWin_Visible(const ListWin& list) {
    // Takes off the free rows and the two frame rows: 25 screen rows leave room for 21 items.
    int room = VideoState.rows - 2 * TopRow - 2;
    return std::max(1, std::min(room, std::max(list.count, 1)));
}

int ListWin_Run(ListWin* list, const char* title) {
    if (list->count <= 0 || list->row == nullptr) return Dialog_Esc;
    int visible = ListWin_Visible(*list);
    int rows = visible + 2;
    int cols = VideoState.cols - 2 * SideCols;
    // Opened before the list's window and closed after it, so that what lay beneath comes back
    // last.
    Window* saved = Win_OpenOver(rows, cols, TopRow, SideCols);
    if (saved == nullptr) Fatal_Exit();
    Window* w = Win_OpenColored(rows, cols, TopRow, SideCols, Colour_Yellow, Colour_Blue);
    if (w == nullptr) {
        Win_Close(saved);
        Fatal_Exit();
    }
    Win_Frame(w);
    Win_Title(w, title);
    Shown s{list, w, visible, cols - 4};
    int result = StayOpen;
    while (result == StayOpen) {
        Clamp(list, visible);
        DrawAll(s);
        result = HandleKey(s, Key_Get());
        if (result >= 0) Clamp(list, visible);
    }
    Win_Free(w);
    Win_Close(saved);
    return result;
}

void ListWin_DrawIn(ListWin* list, Window* w, int visible) {
    Clamp(list, visible);
    Shown s{list, w, visible, w->cols - 4};
    DrawAll(s);
}

int ListWin_KeyIn(ListWin* list, Window* w, int visible, int key) {
    // With no rows, Enter must not return index 0, so only Esc gets an answer.
    if (list->count <= 0) return key == Key_Esc ? Dialog_Esc : ListWin_Stay;
    Shown s{list, w, visible, w->cols - 4};
    int result = HandleKey(s, static_cast<KeyCode>(key));
    // Clamps after the key, so the caller finds `selected` in range even before it draws again.
    Clamp(list, visible);
    return result == StayOpen ? ListWin_Stay : result;
}
