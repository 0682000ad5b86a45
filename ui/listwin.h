// A framed list of rows that scrolls: one row under a bar, moved by the cursor
// keys and the wheel, chosen with Enter or a click. The rows are drawn on
// demand, so a list of any length costs only its visible rows.
#pragma once

#include <string>

struct Window;

// One row's text (UTF-8) and the bytes of it shown in the match attribute.
struct ListRow {
    std::string text;
    size_t markStart = 0;
    size_t markBytes = 0;
    size_t dimFrom = std::string::npos; // the bytes from here on are dimmed
};

struct ListWin {
    int count = 0;
    int selected = 0; // kept between runs, so the list opens where it was left
    int first = 0;
    void (*row)(void* context, int index, ListRow* out) = nullptr;
    void* context = nullptr;
};

// The number of rows the list shows on the screen as it is.
int ListWin_Visible(const ListWin& list);
// Shows the list, titled, over the screen until Enter or a click on a row
// (the index chosen) or Esc (-1), then restores what it covered.
int ListWin_Run(ListWin* list, const char* title);

// The list as a part of a dialog of the caller's: drawn into the framed window
// `w` on its rows 1 to `visible`, and driven a key at a time.
constexpr int ListWin_Stay = -2;
void ListWin_DrawIn(ListWin* list, Window* w, int visible);
// Up, Down, PgUp, PgDn, Home, End and the wheel move the bar; Enter or a click
// on a row gives the index chosen, Esc Dialog_Esc, any other key ListWin_Stay.
int ListWin_KeyIn(ListWin* list, Window* w, int visible, int key);
