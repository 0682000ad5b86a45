// Page cells read the way the tests over code page 437 files compare them: a
// cell's character as the code it stands for in the one table.
#pragma once

#include "platform/common/cp437.h"
#include "platform/platform.h"

#include <cstdint>

// '?' for a character code page 437 lacks, which no such test expects.
inline uint8_t CellCode(const Cell& cell) {
    int code = Cp437_FromUnicode(cell.ch);
    return static_cast<uint8_t>(code < 0 ? '?' : code);
}
