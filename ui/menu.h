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
// Items of UTF-8 text hold hot keys in every script when `anyScript` is set
// (a capital of any script or a digit, typed in either case); otherwise only
// A-Z and 0-9 count, as in text read as code page 437.
MenuChoice Menu_Open(const char* title, const char* const* items, int initial, int row, int col,
                     bool anyScript = false);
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
