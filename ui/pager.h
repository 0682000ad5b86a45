// The text pager used for every help screen and the intro page.
#pragma once

int Pager_Show(const char* title, const char* const* lines, const char* footer, int rows, int cols);
