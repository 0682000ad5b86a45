// Pictures for the dialog tests: a backdrop to draw over, and cells read from
// the text page or from a recorded refresh.
#pragma once

#include "base/fatal.h"
#include "platform/headless/headless.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using PagePicture = std::vector<Cell>;

// Fills the screen with a row-numbered pattern in mixed attributes and shows it,
// so that a dialog that fails to put back what it covered is seen.
void PaintBackdrop();
PagePicture CurrentPage();

// Item or line lists as the dialogs take them: pointers ended by null.
struct TextList {
    explicit TextList(std::vector<std::string> texts);
    std::vector<std::string> texts;
    std::vector<const char*> ptrs;
    const char* const* get() const { return ptrs.data(); }
};

// `n` numbered lines "line 0", "line 1", ...
TextList NumberedLines(int n, const std::string& prefix = "line ");

// Cells of a recorded refresh (80-column layout).
char32_t CharAt(const Headless::Snapshot& s, int row, int col);
uint8_t AttrAt(const Headless::Snapshot& s, int row, int col);
std::string TextAt(const Headless::Snapshot& s, int row, int col, int len);
// For death tests: makes Fatal_Exit report on standard error how many refreshes
// happened since this call, as "refreshes before the fatal exit: N", so a test
// sees whether a dialog took down the windows it had opened before it ended.
void ReportRefreshesAtFatalExit();

// The refresh shown while the dialog waited for its kth key counted from the
// last one it read (0: the last).
const Headless::Snapshot& Shown(int fromLast = 0);
