// The video services over curses. The 4000-byte page is the truth; a flush
// copies the rows that changed into curses and lets one doupdate work out the
// least output, so an unchanged screen costs nothing.
#include "platform/terminal/term.h"

#include "platform/common/color.h"
#include "platform/common/cp437.h"
#include "platform/common/cursor.h"
#include "platform/platform.h"

#include <ncursesw/curses.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int LogicalRows = 25;

struct DisplayRecord {
    int mode = 3;
    std::array<uint8_t, Plat_PageBytes> page{};
    std::array<uint8_t, Plat_PageBytes> shown{}; // what curses holds
    bool shownValid = false;
    bool pageChanged = true;
    bool hardRepaint = true; // the terminal's picture is unknown: clear it
    int cursorRow = 0;
    int cursorCol = 0;
    CursorStyle cursor = CursorStyle::Normal;
    bool cursorChanged = true;
    int shownCursorVisibility = -1;
    ColorScheme scheme = ColorScheme::Mono;
    std::array<CellLook, 256> looks{};
    int top = 0; // where the logical screen starts on the terminal
    int left = 0;
    bool tooSmall = false;
};

DisplayRecord D;

int LogicalCols() { return D.mode == 0 || D.mode == 1 ? 40 : 80; }

void ClearPage() {
    for (size_t i = 0; i < D.page.size(); i += 2) {
        D.page[i] = ' ';
        D.page[i + 1] = 0x07;
    }
}

// Pair 0 is grey on black in the colour looks (the PC's normal cell), the
// terminal's own colours in the monochrome look.
void ApplyScheme() {
    D.scheme = Color_SchemeFor(Term.scheme, D.mode);
    for (int a = 0; a < 256; ++a)
        D.looks[static_cast<size_t>(a)] = Color_Look(D.scheme, static_cast<uint8_t>(a));
    if (Term.scheme == ColorScheme::Mono) return;
    if (D.scheme == ColorScheme::Mono)
        assume_default_colors(-1, -1);
    else
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
}

void InitPairs() {
    for (const PairColors& p : Color_Pairs(Term.scheme)) {
        if (p.pair != 0)
            init_pair(static_cast<short>(p.pair), static_cast<short>(p.fg),
                      static_cast<short>(p.bg));
    }
}

attr_t VideoAttrs(const CellLook& look) {
    attr_t a = A_NORMAL;
    if (look.bold) a |= A_BOLD;
    if (look.blink) a |= A_BLINK;
    if (look.reverse) a |= A_REVERSE;
    if (look.underline) a |= A_UNDERLINE;
    return a;
}

void DrawRowWide(int row) {
    int cols = LogicalCols();
    std::array<cchar_t, 80> cells{};
    const uint8_t* src = D.page.data() + row * cols * 2;
    for (int c = 0; c < cols; ++c) {
        const CellLook& look = D.looks[src[2 * c + 1]];
        wchar_t text[2] = {look.invisible ? L' ' : static_cast<wchar_t>(Cp437_Glyph(src[2 * c])),
                           L'\0'};
        setcchar(&cells[static_cast<size_t>(c)], text, VideoAttrs(look),
                 static_cast<short>(look.pair), nullptr);
    }
    mvwadd_wchnstr(stdscr, D.top + row, D.left, cells.data(), cols);
}

void DrawRowNarrow(int row) {
    int cols = LogicalCols();
    std::array<chtype, 81> cells{};
    const uint8_t* src = D.page.data() + row * cols * 2;
    for (int c = 0; c < cols; ++c) {
        const CellLook& look = D.looks[src[2 * c + 1]];
        Cp437Fallback f = Cp437_Fallback(src[2 * c]);
        chtype ch = look.invisible ? ' '
                    : f.acs != 0   ? NCURSES_ACS(f.acs)
                                   : static_cast<chtype>(f.ascii);
        cells[static_cast<size_t>(c)] =
            ch | VideoAttrs(look) | static_cast<chtype>(COLOR_PAIR(look.pair));
    }
    mvwaddchnstr(stdscr, D.top + row, D.left, cells.data(), cols);
}

// Copies the rows that differ from what curses holds; true when any did.
bool CopyRows() {
    int rowBytes = LogicalCols() * 2;
    bool any = false;
    for (int r = 0; r < LogicalRows; ++r) {
        size_t at = static_cast<size_t>(r * rowBytes);
        if (D.shownValid && std::memcmp(D.page.data() + at, D.shown.data() + at,
                                        static_cast<size_t>(rowBytes)) == 0) {
            continue;
        }
        if (Term.utf8)
            DrawRowWide(r);
        else
            DrawRowNarrow(r);
        std::memcpy(D.shown.data() + at, D.page.data() + at, static_cast<size_t>(rowBytes));
        any = true;
    }
    D.shownValid = true;
    return any;
}

// Joins phrases into lines of at most `width` columns, each phrase whole where
// it fits; a phrase wider than the line is broken between words, and a word
// wider than the line is cut.
std::vector<std::string> WrapPhrases(const std::vector<std::string>& phrases, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    auto add = [&](const std::string& piece) {
        if (!line.empty() && line.size() + 1 + piece.size() <= width) {
            line += ' ' + piece;
            return;
        }
        if (!line.empty()) lines.push_back(line);
        line = piece.substr(0, width);
    };
    for (const std::string& phrase : phrases) {
        if (phrase.size() <= width) {
            add(phrase);
            continue;
        }
        size_t at = 0;
        while (at < phrase.size()) {
            size_t end = phrase.find(' ', at);
            if (end == std::string::npos) end = phrase.size();
            add(phrase.substr(at, end - at));
            at = end + 1;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The sizes, then how to go on; each part on lines of its own, centred.
void DrawRequest() {
    std::string sizes = std::to_string(COLS) + "x" + std::to_string(LINES);
    std::vector<std::vector<std::string>> parts = {
        {"Tavrino needs " + std::to_string(LogicalCols()) + "x25;", "this terminal is " + sizes + "."},
        {"Enlarge the terminal,", "or press Esc to leave."},
    };
    std::vector<std::string> lines;
    for (const auto& part : parts) {
        for (std::string& line : WrapPhrases(part, static_cast<size_t>(std::max(COLS, 1))))
            lines.push_back(std::move(line));
    }
    int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
        int width = static_cast<int>(lines[i].size());
        mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (COLS - width) / 2),
                   lines[i].c_str(), width);
    }
}

void Layout() {
    int cols = LogicalCols();
    D.tooSmall = LINES < LogicalRows || COLS < cols;
    D.top = D.tooSmall ? 0 : (LINES - LogicalRows) / 2;
    D.left = D.tooSmall ? 0 : (COLS - cols) / 2;
}

void Repaint() {
    Layout();
    attrset(A_NORMAL);
    werase(stdscr);
    if (D.hardRepaint) clearok(curscr, TRUE);
    D.hardRepaint = false;
    D.shownValid = false;
    if (D.tooSmall) DrawRequest();
}

void PlaceCursor() {
    int visibility = 0;
    if (!D.tooSmall) {
        int row = std::clamp(D.cursorRow, 0, LogicalRows - 1);
        int col = std::clamp(D.cursorCol, 0, LogicalCols() - 1);
        wmove(stdscr, D.top + row, D.left + col);
        visibility = D.cursor == CursorStyle::Hidden ? 0 : D.cursor == CursorStyle::Normal ? 1 : 2;
    }
    if (visibility != D.shownCursorVisibility) {
        if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
        D.shownCursorVisibility = visibility;
    }
}

bool NeedsRepaint = true;

} // namespace

void Display_Start() {
    ClearPage();
    D.mode = Term.startMode;
    InitPairs();
    ApplyScheme();
    Display_Invalidate(true);
    Display_Flush();
}

void Display_Invalidate(bool hard) {
    NeedsRepaint = true;
    if (hard) D.hardRepaint = true;
}

void Display_Resize(int rows, int cols) {
    if (rows > 0 && cols > 0) resizeterm(rows, cols);
    Display_Invalidate(true);
}

void Display_Flush() {
    if (!Term.taken) return;
    bool changed = false;
    if (NeedsRepaint) {
        Repaint();
        NeedsRepaint = false;
        changed = true;
        D.pageChanged = true;
    }
    if (D.pageChanged && !D.tooSmall) changed = CopyRows() || changed;
    D.pageChanged = false;
    if (!changed && !D.cursorChanged) return;
    D.cursorChanged = false;
    PlaceCursor();
    wnoutrefresh(stdscr);
    doupdate();
}

// ---- The video services ----------------------------------------------------------

VideoModePage Plat_ReadMode() {
    Term_Open();
    return {D.mode, 0};
}

void Plat_SetMode(int mode) {
    Term_Open();
    D.mode = mode;
    ClearPage();
    if (Term.taken) ApplyScheme();
    Display_Invalidate(false);
}

void Plat_SetCursorShape(uint8_t start, uint8_t end) {
    Term_Open();
    D.cursor = Cursor_Style(D.mode, start, end);
    D.cursorChanged = true;
}

void Plat_SetCursorPos(int row, int col) {
    Term_Open();
    D.cursorRow = row;
    D.cursorCol = col;
    D.cursorChanged = true;
}

void Plat_SelectPage(int) { Term_Open(); }

uint8_t* Plat_VideoPage(unsigned) {
    Term_Open();
    return D.page.data();
}

void Plat_VideoUpdated() { D.pageChanged = true; }
