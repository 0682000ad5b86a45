// The text pager used for every help screen and the intro page.
#pragma once

// Pages through the lines in a frame of rows x cols (0 or too large: the
// screen's) until Enter, Space or Ctrl-J (Dialog_Ok) or Esc (Dialog_Esc).
int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows, int cols);
