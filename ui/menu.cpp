#include "ui/menu.h"

int Menu_Popup(const char* title, const char* const* items, int initial, int row, int col) {
    (void)title;
    (void)items;
    (void)initial;
    (void)row;
    (void)col;
    return -1;
}

void Menu_Measure(const char* title, const char* const* items, int* width, int* last) {
    (void)title;
    (void)items;
    *width = 0;
    *last = -1;
}

void Menu_DrawItems(Window* w, const char* const* items, int first, int last, int width) {
    (void)w;
    (void)items;
    (void)first;
    (void)last;
    (void)width;
}

int Menu_FindHotKey(const char* const* items, int key) {
    (void)items;
    (void)key;
    return -1;
}
