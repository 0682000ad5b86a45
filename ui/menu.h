// The cascading pop-up menu: stays on screen after it returns and hands its
// save-under window to the pop-up stack.
#pragma once

#include "ui/key.h"

struct Window;

// Shows the menu at (row, col) with item `initial` under the bar until Enter,
// a hot key or Esc; the index of the item chosen, or Dialog_Esc for Esc and
// for a call refused with an internal menu error (nothing is then pushed).
int Menu_Popup(const char* title, const char* const* items, int initial, int row, int col);

// What Menu_Open did: the item chosen (or Dialog_Esc), and whether it pushed
// its save-under window on the pop-up stack, which it does unless it refused
// the call.
struct MenuChoice {
    int item;
    bool pushed;
};
// Menu_Popup, telling also whether it pushed a window.
// Items of UTF-8 text hold hot keys in every script when `anyScript` is set
// (a capital of any script or a digit, typed in either case); otherwise only
// A-Z and 0-9 count, as in text read as code page 437.
MenuChoice Menu_Open(const char* title, const char* const* items, int initial, int row, int col,
                     bool anyScript = false);

// Where a menu was shown, for telling later which of its items a screen cell
// holds: the window's place and size and the first item it showed.
struct MenuPlace {
    int row;
    int col;
    int rows;
    int cols;
    int first;
    int count;
};
// The item whose row holds the cell (inside the frame), or -1.
int Menu_ItemAt(const MenuPlace& place, int row, int col);

// What a caller adds to a menu. `find` runs on '/' or F7 while the menu stays
// open; `takesClick` is asked about a click outside the menu and, when it
// answers true, the menu closes with `elsewhere` set; `chooseInitial` shows
// the menu and chooses its initial item at once, as Enter would.
struct MenuHooks {
    void (*find)(void* context) = nullptr;
    bool (*takesClick)(void* context, int row, int col) = nullptr;
    void* context = nullptr;
    bool chooseInitial = false;
    bool anyScript = false; // as for Menu_Open
    // Asked about each key before the menu's own; true when it took the key
    // (the menu stays open, its bar shown again).
    bool (*key)(void* context, KeyCode key) = nullptr;
};
struct MenuOutcome {
    MenuChoice choice;
    MenuPlace place;
    bool elsewhere; // closed by a click that `takesClick` took, at clickRow/clickCol
    int clickRow;
    int clickCol;
};
MenuOutcome Menu_OpenWith(const char* title, const char* const* items, int initial, int row,
                          int col, const MenuHooks& hooks);
// The columns a title or item takes in a menu.
int Menu_TextWidth(const char* text);
// Whether a menu of `width` columns opened at `col` keeps its frame and shadow
// on a screen `screenCols` wide, and whether one opened at `row` has room for
// an item on a screen of `screenRows`; a menu that does not is refused.
bool Menu_FitsRight(int width, int col, int screenCols);
bool Menu_FitsBelow(int row, int screenRows);
// The widest of the title and the items in columns, and the index of the last item.
void Menu_Measure(const char* title, const char* const* items, int* width, int* last);
// Draws items first to last on their rows of the menu window.
void Menu_DrawItems(Window* w, const char* const* items, int first, int last, int width);
// The first item holding the key as a capital letter or digit; -1 for none.
int Menu_FindHotKey(const char* const* items, int key);
// The item holding the typed character `key` as a hot key: with `anyScript`,
// the first item holding a capital letter of any script or a digit that
// matches it ignoring case; without, Menu_FindHotKey for an ASCII key.
int Menu_FindHotChar(const char* const* items, char32_t key, bool anyScript);
// The character a key code stands for: ASCII as it is, the code page 437 codes
// 0x80-0xFF as their characters, a code past 0xFF as that character (the entry
// for keys that type characters the code page lacks), a negative code 0.
char32_t Menu_KeyChar(int key);
