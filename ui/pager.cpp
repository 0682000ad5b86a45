#include "ui/pager.h"

int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows, int cols) {
    (void)title;
    (void)lines;
    (void)footer;
    (void)rows;
    (void)cols;
    return -1;
}

void Str_FitWidth(char* text, int width) {
    (void)text;
    (void)width;
}
