#include "ui/menu.h"

#include "base/fatal.h"
#include "base/result.h"
#include "base/text.h"

#include "platform/platform.h"
#include "screen/cells.h"
#include "screen/video.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "ui/key.h"
#include "ui/keyhelp.h"
#include "ui/msg.h"
#include "ui/show.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lengths beyond this are refused by the width check anyway; the cap keeps the
// arithmetic in range whatever a caller passes.
constexpr size_t LengthCap = 0x7FFF;
constexpr size_t NoHotKey = static_cast<size_t>(-1);

// An item's hot key in its own attribute, on the plain row and on the bar.
constexpr uint8_t ColourHotAttr = 0x1E;    // yellow on blue
constexpr uint8_t ColourBarHotAttr = 0x74; // red on light grey
constexpr uint8_t MonoHotAttr = 0x01;      // underlined
constexpr uint8_t MonoBarHotAttr = 0x78;   // reverse and bright

struct MenuState {
    Window* window;
    const char* const* items;
    bool anyScript;
    int width;
    int count;
    int visible;
    int selected;
    int first;
    int last;
    std::vector<size_t> hot; // each item's hot key as its byte, or NoHotKey
};

// The columns a title or item takes.
int CappedWidth(const char* s) {
    if (s == nullptr) return 0;
    return Text_Width(std::string_view(s, strnlen(s, LengthCap)));
}

// One item row: a blank, the text (at most width bytes of it), blanks up to
// column width + 2; the hot key at byte `hot` of the text in its attribute.
void DrawItem(Window* w, const char* item, int windowRow, int width, size_t hot = NoHotKey,
              bool bar = false) {
    Win_Goto(w, windowRow, 1);
    Win_PutChar(w, ' ');
    std::string_view text(item, strnlen(item, LengthCap));
    text = text.substr(0, Text_CutToColumns(text, width));
    Show_PutString(w, text);
    for (int col = Text_Width(text); col <= width; ++col) Win_PutChar(w, ' ');
    if (hot >= text.size()) return;
    int at = Cells_Index(w, windowRow, 2 + Text_Width(text.substr(0, hot)));
    if (at < 0 || at >= Cells_Total()) return;
    bool colour = Scr_ColoursApplied();
    w->cells[at].attr =
        bar ? (colour ? ColourBarHotAttr : MonoBarHotAttr) : (colour ? ColourHotAttr : MonoHotAttr);
}

// Where the item's hot key stands: its first capital or digit that the hot-key
// rule finds it by (an earlier item holding the same one takes it), as a byte
// of the item; NoHotKey when every one is taken.
size_t HotByte(const char* const* items, int index, bool anyScript) {
    std::string_view item(items[index], strnlen(items[index], LengthCap));
    for (size_t pos = 0; pos < item.size();) {
        char32_t ch = 0;
        size_t at = pos;
        pos += anyScript ? Text_Decode(item, pos, &ch) : 1;
        if (!anyScript) ch = static_cast<unsigned char>(item[at]);
        bool eligible = anyScript ? Text_IsUpper(ch) || Text_IsDigit(ch)
                                  : (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (eligible && Menu_FindHotChar(items, ch, anyScript) == index) return at;
    }
    return NoHotKey;
}

// With -V the menu keeps the classic look cell for cell.
bool ShowsHotKeys() { return VideoState.requestedMode == Mode_Unset; }

bool CheckCall(const char* title, const char* const* items, int row, int col) {
    if (title == nullptr || items == nullptr || items[0] == nullptr || col < 0 || row < 0) {
        Msg_Show("Internal Menu Error: title or text is null; col or row < 0.");
        return false;
    }
    return true;
}

bool CheckPlace(const MenuState& m, int initial, int row, int col) {
    if (!Menu_FitsRight(m.width, col, VideoState.cols)) {
        Msg_Show("Internal Menu Error: (Menu_width + start_pos) > screen_width.");
        return false;
    }
    if (!Menu_FitsBelow(row, VideoState.rows)) {
        Msg_Show("Internal Menu Error: row > screen rows - 3; no room for an item.");
        return false;
    }
    if (initial < 0 || initial >= m.count) {
        Msg_Show("Internal Menu Error: initial item %d is not in 0 to %d.", initial, m.count - 1);
        return false;
    }
    return true;
}

void NormalColours(Window* w) {
    if (Scr_ColoursApplied()) {
        Win_SetColor(w, Colour_Background, Colour_Blue, Blink_Off);
        Win_SetColor(w, Colour_Foreground, Colour_LightGrey, Blink_Off);
    } else {
        w->textAttr = VideoState.textAttr;
    }
}

void BarColours(Window* w) {
    if (Scr_ColoursApplied()) {
        Win_SetColor(w, Colour_Background, Colour_LightGrey, Blink_Off);
        Win_SetColor(w, Colour_Foreground, Colour_Black, Blink_Off);
    } else {
        w->textAttr = VideoState.highlightAttr;
    }
}

size_t HotOf(const MenuState& m, int index) {
    return m.hot.empty() ? NoHotKey : m.hot[static_cast<size_t>(index)];
}

void RedrawItems(const MenuState& m) {
    for (int i = m.first; i <= m.last && m.items[i] != nullptr; ++i)
        DrawItem(m.window, m.items[i], i - m.first + 1, m.width, HotOf(m, i));
}

// The bar reaches the screen with the refresh; the cells keep the plain row, so
// the next refresh after a move removes the old bar by itself.
void ShowBar(const MenuState& m) {
    int windowRow = m.selected - m.first + 1;
    BarColours(m.window);
    DrawItem(m.window, m.items[m.selected], windowRow, m.width, HotOf(m, m.selected), true);
    Win_Goto(m.window, windowRow, 1);
    Win_Refresh(m.window);
    NormalColours(m.window);
    DrawItem(m.window, m.items[m.selected], windowRow, m.width, HotOf(m, m.selected));
}

// An item chosen by its hot key or a click takes the bar, in view, so the menu
// left on the screen behind what it opens shows which one it was.
void ChooseItem(MenuState& m, int index) {
    if (index == m.selected) return;
    m.selected = index;
    if (index < m.first || index > m.last) {
        m.first = std::clamp(index - m.visible + 1, 0, std::max(m.count - m.visible, 0));
        if (index < m.first) m.first = index;
        m.last = m.first + m.visible - 1;
        RedrawItems(m);
    }
    ShowBar(m);
}

void GoHome(MenuState& m) {
    m.selected = 0;
    if (m.first > 0) {
        m.first = 0;
        m.last = m.visible - 1;
        RedrawItems(m);
    }
}

void GoEnd(MenuState& m) {
    m.selected = m.count - 1;
    if (m.last < m.count - 1) {
        m.last = m.count - 1;
        m.first = m.count - m.visible;
        RedrawItems(m);
    }
}

// Wrapping past either end happens only when the whole list is visible.
void GoUp(MenuState& m) {
    if (m.selected == 0) {
        if (m.count <= m.visible) GoEnd(m);
        return;
    }
    --m.selected;
    if (m.selected < m.first) {
        --m.first;
        --m.last;
        RedrawItems(m);
    }
}

void GoDown(MenuState& m) {
    if (m.selected == m.count - 1) {
        if (m.count <= m.visible) GoHome(m);
        return;
    }
    ++m.selected;
    if (m.selected > m.last) {
        ++m.first;
        ++m.last;
        RedrawItems(m);
    }
}

// Acts on one key; returns the menu's result, or -2 while it stays open.
constexpr int StayOpen = -2;

constexpr KeyCode Key_F7 = Key_Code(0x86);
constexpr int ClosedElsewhere = -3;

struct MenuInput {
    const MenuHooks* hooks;
    MenuPlace place;
    int clickRow;
    int clickCol;
};

// The wheel stops at the ends: a storm of turns never spins the bar round.
int HandleMouse(MenuState& m, MenuInput& in) {
    MouseEvent e = Key_LastMouse();
    if (e.action == MouseAction::WheelUp) {
        if (m.selected > 0) GoUp(m);
        return StayOpen;
    }
    if (e.action == MouseAction::WheelDown) {
        if (m.selected < m.count - 1) GoDown(m);
        return StayOpen;
    }
    in.place.first = m.first;
    int item = Menu_ItemAt(in.place, e.row, e.col);
    if (item >= 0) {
        ChooseItem(m, item);
        return item;
    }
    bool inside = e.row >= in.place.row && e.row < in.place.row + in.place.rows &&
                  e.col >= in.place.col && e.col < in.place.col + in.place.cols;
    const MenuHooks* h = in.hooks;
    if (!inside && h != nullptr && h->takesClick != nullptr &&
        h->takesClick(h->context, e.row, e.col)) {
        in.clickRow = e.row;
        in.clickCol = e.col;
        return ClosedElsewhere;
    }
    return StayOpen;
}

int HandleKey(MenuState& m, KeyCode key, MenuInput& in) {
    if (key == Key_Mouse) return HandleMouse(m, in);
    if (in.hooks != nullptr && in.hooks->key != nullptr && in.hooks->key(in.hooks->context, key))
        return StayOpen;
    if ((key == '/' || (key == Key_F7 && Key_Extended == 1)) && in.hooks != nullptr &&
        in.hooks->find != nullptr) {
        in.hooks->find(in.hooks->context);
        return StayOpen;
    }
    switch (key) {
    case Key_Home: GoHome(m); return StayOpen;
    case Key_End: GoEnd(m); return StayOpen;
    case Key_Up: GoUp(m); return StayOpen;
    case Key_Down: GoDown(m); return StayOpen;
    case Key_Enter: return m.selected;
    case Key_Esc: return Dialog_Esc;
    default: {
        // F1 shares its code with the character 0x80: only the extended key is F1.
        if (key == '?' || (key == Key_F1 && Key_Extended == 1)) {
            KeyHelp_Show(KeyHelpPlace::Menu);
            return StayOpen;
        }
        char32_t ch = key == Key_Char ? Key_LastChar() : Menu_KeyChar(key);
        int hot = m.anyScript       ? Menu_FindHotChar(m.items, ch, true)
                  : key == Key_Char ? -1
                                    : Menu_FindHotKey(m.items, key);
        if (hot < 0) return StayOpen;
        ChooseItem(m, hot);
        return hot;
    }
    }
}

Window* OpenMenu(const char* title, const MenuState& m, int rows, int row, int col,
                 Window** saved) {
    *saved = Win_OpenOver(rows, m.width + 4, row, col);
    if (*saved == nullptr) Fatal_Exit();
    Window* w = Win_OpenColored(rows, m.width + 4, row, col, Colour_Yellow, Colour_Blue);
    if (w == nullptr) {
        Win_Close(*saved);
        Fatal_Exit();
    }
    Win_Frame(w);
    Show_Title(w, title);
    NormalColours(w);
    return w;
}

} // namespace

int Menu_TextWidth(const char* text) { return CappedWidth(text); }

bool Menu_FitsRight(int width, int col, int screenCols) {
    return static_cast<long long>(width) + col + 4 <= screenCols;
}

bool Menu_FitsBelow(int row, int screenRows) { return row <= screenRows - 3; }

void Menu_Measure(const char* title, const char* const* items, int* width, int* last) {
    int w = CappedWidth(title);
    int n = 0;
    for (; items != nullptr && items[n] != nullptr; ++n) {
        int len = CappedWidth(items[n]);
        if (len > w) w = len;
    }
    *width = w;
    *last = n - 1;
}

void Menu_DrawItems(Window* w, const char* const* items, int first, int last, int width) {
    for (int i = first; i <= last && items[i] != nullptr; ++i)
        DrawItem(w, items[i], i - first + 1, width);
}

int Menu_FindHotKey(const char* const* items, int key) {
    if (key >= 'a' && key <= 'z') key -= 32;
    for (int i = 0; items[i] != nullptr; ++i) {
        for (const char* p = items[i]; *p != '\0'; ++p) {
            bool eligible = (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
            if (eligible && *p == key) return i;
        }
    }
    return -1;
}

char32_t Menu_KeyChar(int key) {
    if (key < 0x80 || key > 0xFF) return key < 0 ? 0 : static_cast<char32_t>(key);
    std::string utf8;
    Text_AppendCp437(&utf8, std::string(1, static_cast<char>(key)));
    char32_t ch = 0;
    Text_Decode(utf8, 0, &ch);
    return ch;
}

int Menu_FindHotChar(const char* const* items, char32_t key, bool anyScript) {
    if (!anyScript) return key < 0x80 ? Menu_FindHotKey(items, static_cast<int>(key)) : -1;
    char32_t folded = Text_Fold(key);
    for (int i = 0; items[i] != nullptr; ++i) {
        std::string_view item(items[i]);
        for (size_t pos = 0; pos < item.size();) {
            char32_t ch = 0;
            pos += Text_Decode(item, pos, &ch);
            bool eligible = Text_IsUpper(ch) || Text_IsDigit(ch);
            if (eligible && Text_Fold(ch) == folded) return i;
        }
    }
    return -1;
}

int Menu_Popup(const char* title, const char* const* items, int initial, int row, int col) {
    return Menu_Open(title, items, initial, row, col).item;
}

int Menu_ItemAt(const MenuPlace& place, int row, int col) {
    int windowRow = row - place.row;
    int windowCol = col - place.col;
    if (windowRow < 1 || windowRow > place.rows - 2 || windowCol < 1 || windowCol > place.cols - 2)
        return -1;
    int item = place.first + windowRow - 1;
    return item < place.count ? item : -1;
}

MenuChoice Menu_Open(const char* title, const char* const* items, int initial, int row, int col,
                     bool anyScript) {
    MenuHooks hooks;
    hooks.anyScript = anyScript;
    return Menu_OpenWith(title, items, initial, row, col, hooks).choice;
}

MenuOutcome Menu_OpenWith(const char* title, const char* const* items, int initial, int row,
                          int col, const MenuHooks& hooks) {
    MenuOutcome out{{Dialog_Esc, false}, {row, col, 0, 0, 0, 0}, false, -1, -1};
    if (!CheckCall(title, items, row, col)) return out;
    MenuState m{};
    int lastIndex = 0;
    Menu_Measure(title, items, &m.width, &lastIndex);
    m.count = lastIndex + 1;
    m.items = items;
    m.anyScript = hooks.anyScript;
    if (!CheckPlace(m, initial, row, col)) return out;
    if (ShowsHotKeys()) {
        for (int i = 0; i < m.count; ++i) m.hot.push_back(HotByte(items, i, m.anyScript));
    }

    int screenRows = VideoState.rows;
    int rows = row + m.count + 2 <= screenRows ? m.count + 2 : screenRows - row;
    m.visible = rows - 2;
    m.selected = initial;
    m.first = 0;
    m.last = m.visible - 1;
    if (initial > m.visible - 1) {
        m.last = initial;
        m.first = initial - m.visible + 1;
    }
    Window* saved = nullptr;
    m.window = OpenMenu(title, m, rows, row, col, &saved);
    RedrawItems(m);
    Win_Explode(m.window);

    MenuInput in{&hooks, {row, col, rows, m.width + 4, m.first, m.count}, -1, -1};
    int result = StayOpen;
    if (hooks.chooseInitial) {
        ShowBar(m);
        result = m.selected;
    }
    while (result == StayOpen) {
        ShowBar(m);
        result = HandleKey(m, Key_Get(), in);
    }
    Win_Free(m.window);
    Popup_Push(saved);
    in.place.first = m.first;
    out.place = in.place;
    out.elsewhere = result == ClosedElsewhere;
    out.clickRow = in.clickRow;
    out.clickCol = in.clickCol;
    out.choice = {out.elsewhere ? m.selected : result, true};
    return out;
}
