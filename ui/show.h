// Text on its way into window cells. Text inside the program is UTF-8; the
// window output of this build still takes one byte per cell, code page 437, so
// everything the UI writes into a window passes through Show_Cells, the one
// place that changes when cells take characters.
#pragma once

#include <string>
#include <string_view>

// The bytes a window is handed for UTF-8 text: each character the code page
// holds as its code (tabs and the other controls as they are, invalid bytes as
// the code page 437 bytes they are), any other character as one '?' per
// column it takes, so the columns of the result are those of the text.
std::string Show_Cells(std::string_view text);
// Show_Cells through Win_PutString and Win_PutText.
struct Window;
int Show_PutString(Window* w, std::string_view text);
int Show_PutText(Window* w, std::string_view text);
int Show_Title(Window* w, std::string_view title);
