// The text pager used for every help screen and the intro page.
#pragma once

int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows, int cols);
// Cuts text in place before the first character that starts at display column
// width or later (TAB to the next multiple of 8).
