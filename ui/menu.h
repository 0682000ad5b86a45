// The cascading pop-up menu: stays on screen after it returns and hands its
// save-under window to the pop-up stack.
#pragma once

struct Window;

int Menu_Popup(const char* title, const char* const* items, int initial, int row, int col);
void Menu_Measure(const char* title, const char* const* items, int* width, int* last);
void Menu_DrawItems(Window* w, const char* const* items, int first, int last, int width);
int Menu_FindHotKey(const char* const* items, int key);
