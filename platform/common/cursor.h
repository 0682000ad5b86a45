// The hardware cursor shape (start and end scan line) as a terminal can show it.
#pragma once

#include <cstdint>

enum class CursorStyle : uint8_t { Hidden, Normal, Block };

// Hidden when start > end, when start is at or past the cell's height (8 scan
// lines, 14 in mode 7), or when bit 5 of start is set; the two-line underline
// (6, 7) or (11, 12) is the normal cursor; any other shape a block.
CursorStyle Cursor_Style(int mode, uint8_t start, uint8_t end);
