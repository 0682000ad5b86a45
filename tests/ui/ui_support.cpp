/*
 * Gives dialog tests a known screen to draw over and ways to read back what was drawn. A test can
 * copy the live page before and after a dialog and compare the two, or pick a recorded refresh
 * with Shown and read its cells. A fatal-exit hook reports refreshes counted from a stored
 * baseline.
 */
#include "ui/ui_support.h"
#include "base/fatal.h"

#include "platform/common/glyph.h"
#include "screen/win.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cstdio>

void PaintBackdrop() {
    Window* w = Win_Open(0, 0, 0, 0);
    ASSERT_NE(w, nullptr);
    for (int r = 0; r < 25; ++r) {
        w->textAttr = static_cast<uint8_t>(0x20 + r);
        Win_Goto(w, r, 0);
        std::string text = "row " + std::to_string(r) + " ";
        // After the label, column c holds 'a' + (c + r) % 26, so a shifted row shows up: column 6
        // is 'g' in row 0 and 'h' in row 1.
        while (text.size() < 80)
            text += static_cast<char>('a' + (text.size() + static_cast<size_t>(r)) % 26);
        for (int c = 0; c < 79; ++c)
            Win_PutChar(w, static_cast<unsigned char>(text[static_cast<size_t>(c)]));
    }
    Win_Refresh(w);
    Win_Free(w);
}

namespace {
size_t refreshesAtStart = 0;

void ReportRefreshes() {
    std::fprintf(stderr, "refreshes before the fatal exit: %zu\n",
                 Headless::Refreshes().size() - refreshesAtStart);
}
} // namespace

void ReportRefreshesAtFatalExit() {
    refreshesAtStart = Headless::Refreshes().size();
    FatalHook = ReportRefreshes;
}

PagePicture CurrentPage() {
    const Cell* src = Headless::Page();
    return PagePicture(src, src + Headless::PageRows() * Headless::PageCols());
}

// The pointers lead into the strings of texts, which must stay unchanged while ptrs is in use.
TextList::TextList(std::vector<std::string> t) : texts(std::move(t)) {
    for (const std::string& s : texts) ptrs.push_back(s.c_str());
    ptrs.push_back(nullptr);
}

TextList NumberedLines(int n, const std::string& prefix) {
    std::vector<std::string> t;
    for (int i = 0; i < n; ++i) t.push_back(prefix + std::to_string(i));
    return TextList(std::move(t));
}

char32_t CharAt(const Headless::Snapshot& s, int row, int col) {
    return Headless::CellOf(s, row, col).ch;
}

uint8_t AttrAt(const Headless::Snapshot& s, int row, int col) {
    return Headless::CellOf(s, row, col).attr;
}

std::string TextAt(const Headless::Snapshot& s, int row, int col, int len) {
    return Headless::TextOf(s, row, col, len);
}

const Headless::Snapshot& Shown(int fromLast) {
    const auto& all = Headless::Refreshes();
    static const Headless::Snapshot empty{};
    // Too few refreshes fail the test without ending it, so the caller still needs a valid
    // reference. With five recorded, fromLast 1 gives index 3.
    if (static_cast<int>(all.size()) <= fromLast) {
        ADD_FAILURE() << "only " << all.size() << " refreshes recorded";
        return empty;
    }
    return all[all.size() - 1 - static_cast<size_t>(fromLast)];
}
