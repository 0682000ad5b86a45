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
// The widest of the title and the items, and the index of the last item.
void Menu_Measure(const char* title, const char* const* items, int* width, int* last);
// Draws items first to last on their rows of the menu window.
void Menu_DrawItems(Window* w, const char* const* items, int first, int last, int width);
// The first item holding the key as a capital letter or digit; -1 for none.
int Menu_FindHotKey(const char* const* items, int key);
