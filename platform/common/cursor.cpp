#include "platform/common/cursor.h"

CursorStyle Cursor_Style(int mode, uint8_t start, uint8_t end) {
    if ((start & 0x20) != 0) return CursorStyle::Hidden;
    // The adapter reads five bits of each scan line number.
    int first = start & 0x1F;
    int last = end & 0x1F;
    int height = mode == 7 ? 14 : 8;
    if (first > last || first >= height) return CursorStyle::Hidden;
    if ((first == 6 && last == 7) || (first == 11 && last == 12)) return CursorStyle::Normal;
    return CursorStyle::Block;
}
