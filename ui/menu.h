// The cascading pop-up menu: stays on screen after it returns and hands its
// save-under window to the pop-up stack.
#pragma once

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
MenuChoice Menu_Open(const char* title, const char* const* items, int initial, int row, int col);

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
// The widest of the title and the items, and the index of the last item.
void Menu_Measure(const char* title, const char* const* items, int* width, int* last);
// Draws items first to last on their rows of the menu window.
void Menu_DrawItems(Window* w, const char* const* items, int first, int last, int width);
// The first item holding the key as a capital letter or digit; -1 for none.
int Menu_FindHotKey(const char* const* items, int key);
