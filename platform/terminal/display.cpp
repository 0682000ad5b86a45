// The video services. The page of cells is the truth; a flush compares it,
// cell by cell, with what the terminal shows and writes the difference in one
// write: rows that moved as a scroll, changed cells, and the cursor and the pen
// (colours and video attributes) only where the terminal's differ. curses
// takes and gives back the terminal and reports its size; the picture goes out
// here through the terminfo strings, because curses resets the pen and moves
// the cursor at the end of every update, which doubles what a one-line scroll
// costs.
#include "platform/terminal/term.h"

#include "platform/common/color.h"
#include "platform/common/cp437.h"
#include "platform/common/cursor.h"
#include "platform/common/glyph.h"
#include "platform/platform.h"

#include <ncursesw/curses.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A mode's own size; the core may make the page larger (Plat_SetPageSize).
constexpr int ModeRows = 25;
int ModeCols(int mode) { return mode == 0 || mode == 1 ? 40 : 80; }

// What a cell looks like on the terminal: the character and marks it shows,
// and its attribute and columns (2 a double-width character, 0 the right half
// it covers). A blank without reverse or underline shows only its
// background, so every such cell of one background is the same key; that is
// also what an erase or a scroll leaves behind.
constexpr uint32_t UnknownLook = 0xFFFFFFFFu;
constexpr uint32_t BlankBit = 0x40000000u;

struct Key {
    char32_t ch = 0;
    char32_t marks[Cell_MarkCount] = {0, 0};
    uint32_t look = UnknownLook;
    bool operator==(const Key&) const = default;
};

// Rows of keys are hashed as bytes: no padding may differ between equal keys.
static_assert(sizeof(Key) == 4 * sizeof(uint32_t));

constexpr Key UnknownKey{};

Key BlankKey(int bg) {
    Key k;
    k.look = BlankBit | static_cast<uint32_t>(bg + 1);
    return k;
}
bool IsBlankKey(const Key& key) { return key.look != UnknownLook && (key.look & BlankBit) != 0; }
int BlankBg(const Key& key) { return static_cast<int>(key.look & 0xFFFF) - 1; }
int KeyColumns(const Key& key) {
    return key.look == UnknownLook || IsBlankKey(key) ? 1 : static_cast<int>(key.look & 3);
}

// The colours and video attributes output is drawn with.
struct Pen {
    int fg = -1; // -1: the terminal's own colour
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool acs = false; // the alternate character set
    bool operator==(const Pen&) const = default;
};

// The terminfo strings the writer uses, padding removed (nothing here is
// slow enough to need it); empty when the terminal lacks one.
struct Caps {
    std::string cup, hpa, cuf, cr, home, clear, el, ech, csr, ind, indn, ri, rin;
    std::string sgr0, bold, blink, rev, smul, setaf, setab, setf, setb, op, smacs, rmacs;
    bool am = false, xenl = false, bce = false, msgr = false;
    bool sgr0EndsAcs = false;
    std::array<char, 128> acs{}; // the terminal's character for each VT100 letter
};

// The terminal as the writer last left it.
struct Screen {
    std::vector<Key> keys; // the logical screen's cells, as laid out in rows x cols
    bool valid = false;
    Pen pen;
    bool penKnown = false;
    int row = -1; // the cursor; -1: not known
    int col = -1;
    int regionTop = -1; // the scroll region; -1: not known
    int regionBottom = -1;
    int top = -1; // the layout the keys were drawn in
    int left = -1;
    int rows = 0;
    int cols = 0;
    bool tooSmall = false;
};

struct DisplayRecord {
    int mode = 3;
    int rows = ModeRows; // the page, and so the logical screen
    int cols = 80;
    std::vector<Cell> page;
    std::vector<CellShow> shown; // what each cell of the page shows
    std::vector<Key> want;       // what each cell should look like, built at each flush
    std::vector<Cell> drawn;     // the page as `shown` and `want` were last built from
    bool drawnValid = false;     // false: build every row again
    bool pageChanged = true;
    bool hardRepaint = true; // the terminal's picture is unknown: clear it
    int cursorRow = 0;
    int cursorCol = 0;
    CursorStyle cursor = CursorStyle::Normal;
    int shownCursorVisibility = -1;
    ColorScheme scheme = ColorScheme::Mono;
    std::array<CellLook, 256> looks{};
    std::vector<std::pair<int, int>> pairColors; // fg, bg of each pair
    int top = 0;                                 // where the logical screen starts on the terminal
    int left = 0;
    bool tooSmall = false;
    int startRows = 0; // the terminal's size when the screen was taken
    int startCols = 0;
};

DisplayRecord D;
Caps C;
Screen S;
std::string Out; // the bytes of the flush being built

int LogicalRows() { return D.rows; }
int LogicalCols() { return D.cols; }

void ClearPage() {
    auto cells = static_cast<size_t>(D.rows * D.cols);
    D.page.assign(cells, Cell{U' ', {0, 0}, 0x07, 0, 0});
    D.shown.assign(cells, CellShow{});
    D.want.assign(cells, Key{});
    D.drawn.assign(cells, Cell{});
    D.drawnValid = false;
}

// ---- Terminfo ---------------------------------------------------------------

std::string WithoutPadding(const char* s) {
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string Cap(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return WithoutPadding(s);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string Param(const std::string& cap, int a, int b = 0) {
    if (cap.empty()) return {};
    const char* s = tiparm(cap.c_str(), a, b);
    return s == nullptr ? std::string() : WithoutPadding(s);
}

void LoadCaps() {
    C = Caps{};
    C.cup = Cap("cup");
    C.hpa = Cap("hpa");
    C.cuf = Cap("cuf");
    C.cr = Cap("cr");
    C.home = Cap("home");
    C.clear = Cap("clear");
    C.el = Cap("el");
    C.ech = Cap("ech");
    C.csr = Cap("csr");
    C.ind = Cap("ind");
    C.indn = Cap("indn");
    C.ri = Cap("ri");
    C.rin = Cap("rin");
    C.sgr0 = Cap("sgr0");
    C.bold = Cap("bold");
    C.blink = Cap("blink");
    C.rev = Cap("rev");
    C.smul = Cap("smul");
    C.setaf = Cap("setaf");
    C.setab = Cap("setab");
    C.setf = Cap("setf");
    C.setb = Cap("setb");
    C.op = Cap("op");
    C.smacs = Cap("smacs");
    C.rmacs = Cap("rmacs");
    C.am = Flag("am");
    C.xenl = Flag("xenl");
    C.bce = Flag("bce");
    C.msgr = Flag("msgr");
    C.sgr0EndsAcs = !C.rmacs.empty() && C.sgr0.find(C.rmacs) != std::string::npos;
    std::string acsc = Cap("acsc");
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        auto letter = static_cast<unsigned char>(acsc[i]);
        if (letter < C.acs.size()) C.acs[letter] = acsc[i + 1];
    }
}

// Pair 0 is grey on black in the colour looks (the PC's normal cell), the
// terminal's own colours in the monochrome look.
void ApplyScheme() {
    D.drawnValid = false; // every key names a look
    D.scheme = Color_SchemeFor(Term.scheme, D.mode);
    for (int a = 0; a < 256; ++a)
        D.looks[static_cast<size_t>(a)] = Color_Look(D.scheme, static_cast<uint8_t>(a));
    D.pairColors.assign(256, {COLOR_WHITE, COLOR_BLACK});
    for (const PairColors& p : Color_Pairs(Term.scheme)) {
        if (p.pair >= 0 && p.pair < 256) D.pairColors[static_cast<size_t>(p.pair)] = {p.fg, p.bg};
    }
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

// ---- The pen and the cursor --------------------------------------------------------

std::pair<int, int> ColorsOf(int pair) {
    if (Term.scheme == ColorScheme::Mono || D.scheme == ColorScheme::Mono) return {-1, -1};
    if (pair < 0 || static_cast<size_t>(pair) >= D.pairColors.size())
        return {COLOR_WHITE, COLOR_BLACK};
    return D.pairColors[static_cast<size_t>(pair)];
}

Pen PenFor(const CellLook& look, bool acs) {
    Pen p;
    std::tie(p.fg, p.bg) = ColorsOf(look.pair);
    p.bold = look.bold;
    p.blink = look.blink;
    p.reverse = look.reverse;
    p.underline = look.underline;
    p.acs = acs;
    return p;
}

// setf and setb number the colours the PC way.
std::string ColorString(bool foreground, int color) {
    const std::string& ansi = foreground ? C.setaf : C.setab;
    if (!ansi.empty()) return Param(ansi, color);
    return Param(foreground ? C.setf : C.setb, Color_Curses(color));
}

void ResetPen() {
    Out += C.sgr0;
    S.pen = Pen{};
    if (!C.sgr0EndsAcs) Out += C.rmacs;
    S.penKnown = true;
}

void SetPen(const Pen& want) {
    if (S.penKnown && S.pen == want) return;
    const Pen& cur = S.pen;
    if (!S.penKnown || (cur.bold && !want.bold) || (cur.blink && !want.blink) ||
        (cur.reverse && !want.reverse) || (cur.underline && !want.underline)) {
        ResetPen();
    }
    if (want.bold && !S.pen.bold) Out += C.bold;
    if (want.blink && !S.pen.blink) Out += C.blink;
    if (want.reverse && !S.pen.reverse) Out += C.rev;
    if (want.underline && !S.pen.underline) Out += C.smul;
    if ((want.fg < 0 && S.pen.fg >= 0) || (want.bg < 0 && S.pen.bg >= 0)) {
        Out += C.op;
        S.pen.fg = S.pen.bg = -1;
    }
    if (want.fg >= 0 && want.fg != S.pen.fg) Out += ColorString(true, want.fg);
    if (want.bg >= 0 && want.bg != S.pen.bg) Out += ColorString(false, want.bg);
    if (want.acs != S.pen.acs) Out += want.acs ? C.smacs : C.rmacs;
    S.pen = want;
}

bool PenHasVideo() { return S.pen.bold || S.pen.blink || S.pen.reverse || S.pen.underline; }

// The shortest way from where the cursor is; empty when it is there.
std::string MoveString(int row, int col) {
    if (S.row == row && S.col == col) return {};
    std::string best = Param(C.cup, row, col);
    auto consider = [&](std::string s) {
        if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
    };
    if (row == 0 && col == 0) consider(C.home);
    if (S.row == row && S.col >= 0) {
        if (col == 0) consider(C.cr);
        consider(Param(C.hpa, col));
        if (col > S.col) consider(Param(C.cuf, col - S.col));
    }
    return best;
}

void MoveTo(int row, int col) {
    std::string move = MoveString(row, col);
    if (move.empty()) return;
    // Without msgr a move in standout mode is not safe.
    if (!C.msgr && S.penKnown && PenHasVideo()) ResetPen();
    Out += move;
    S.row = row;
    S.col = col;
}

// The cursor after characters ending in the terminal's last column waits for
// a wrap, which relative moves would not take into account.
void Advance(int count) {
    S.col += count;
    if (S.col >= COLS) S.row = S.col = -1;
}

void SetRegion(int top, int bottom) {
    if (S.regionTop == top && S.regionBottom == bottom) return;
    Out += Param(C.csr, top, bottom);
    S.regionTop = top;
    S.regionBottom = bottom;
    S.row = S.col = -1;
}

// ---- Cells -----------------------------------------------------------------------

Key CellKey(const CellShow& shown, uint8_t attr) {
    const CellLook& look = D.looks[attr];
    bool blank = look.invisible || (shown.columns == 1 && shown.ch == U' ' && shown.marks[0] == 0);
    if (blank && !look.reverse && !look.underline) return BlankKey(ColorsOf(look.pair).second);
    Key k;
    k.look = (static_cast<uint32_t>(attr) << 8) |
             static_cast<uint32_t>(look.invisible ? 1 : shown.columns);
    if (look.invisible) {
        k.ch = U' ';
    } else {
        k.ch = shown.ch;
        std::copy(std::begin(shown.marks), std::end(shown.marks), std::begin(k.marks));
    }
    return k;
}

// The bytes a cell shows as, and whether they are in the alternate set: in a
// UTF-8 locale the character and its marks; elsewhere the code page 437
// characters as the terminal's line drawing or an ASCII look-alike, anything
// else `?` for each column. Nothing of a right half, which its character
// covers.
std::string CellBytes(const CellShow& shown, const CellLook& look, bool* acs) {
    *acs = false;
    if (shown.columns == 0) return {};
    if (look.invisible) return std::string(static_cast<size_t>(shown.columns), ' ');
    std::string out;
    if (Term.utf8) {
        Glyph_AppendUtf8(&out, shown);
        return out;
    }
    int code = Cp437_FromUnicode(shown.ch);
    if (code < 0) return std::string(static_cast<size_t>(shown.columns), '?');
    Cp437Fallback f = Cp437_Fallback(static_cast<uint8_t>(code));
    auto letter = static_cast<unsigned char>(f.acs);
    if (letter != 0 && letter < C.acs.size() && C.acs[letter] != 0 && !C.smacs.empty()) {
        *acs = true;
        out += C.acs[letter];
    } else {
        out += f.ascii;
    }
    return out;
}

// The bytes of the cells [from, to) of a row written as they are, or empty
// when one of them needs another pen or the run starts or ends inside a
// double-width character.
std::string PlainRun(int row, int from, int to) {
    int cols = LogicalCols();
    const Cell* src = D.page.data() + row * cols;
    const CellShow* shown = D.shown.data() + row * cols;
    if (from >= to || shown[from].columns == 0 || shown[to - 1].columns == 2) return {};
    std::string out;
    for (int c = from; c < to; ++c) {
        bool acs = false;
        const CellLook& look = D.looks[src[c].attr];
        std::string g = CellBytes(shown[c], look, &acs);
        if (shown[c].columns != 0 && !(PenFor(look, acs) == S.pen)) return {};
        out += g;
    }
    return out;
}

// Writes the cell and returns the columns it took.
int PutCell(int row, int col, int r, int c) {
    int cols = LogicalCols();
    const Cell& cell = D.page[static_cast<size_t>(r * cols + c)];
    CellShow shown = D.shown[static_cast<size_t>(r * cols + c)];
    if (shown.columns == 0)
        shown = CellShow{U' ', {0, 0}, 1}; // a right half cut from its character
    const CellLook& look = D.looks[cell.attr];
    bool acs = false;
    std::string g = CellBytes(shown, look, &acs);
    MoveTo(row, col);
    SetPen(PenFor(look, acs));
    Out += g;
    Advance(shown.columns);
    return shown.columns;
}

// Erases `count` cells from (row, col) to the background `bg` when that is
// shorter than writing blanks; true when it did.
bool TryErase(int row, int col, int count, int bg, bool toLineEnd) {
    if (bg >= 0 && !C.bce) return false;
    std::string erase = toLineEnd && !C.el.empty() ? C.el : Param(C.ech, count);
    if (erase.empty()) return false;
    // Writing on after the erase needs a move past it.
    size_t after = toLineEnd ? 0 : 5;
    if (erase.size() + after >= static_cast<size_t>(count)) return false;
    MoveTo(row, col);
    Pen want = S.penKnown ? S.pen : Pen{};
    want.reverse = want.underline = false;
    want.acs = S.pen.acs && S.penKnown;
    want.bg = bg;
    if (bg < 0) want.fg = -1;
    SetPen(want);
    Out += erase;
    return true;
}

bool IsRightHalfKey(const Key& key) { return KeyColumns(key) == 0; }

void DrawRow(int r, const Key* want) {
    int cols = LogicalCols();
    int y = D.top + r;
    Key* have = S.keys.data() + r * cols;
    int floor = 0; // no cell left of here is written again
    for (int c = 0; c < cols;) {
        if (want[c] == have[c]) {
            ++c;
            continue;
        }
        // A double-width character is written from its left half, and
        // writing over the right half of one on the terminal erases it all.
        int start = c;
        if (start > floor && (IsRightHalfKey(want[start]) || IsRightHalfKey(have[start]))) --start;
        int x = D.left + start;
        int width = std::max(KeyColumns(want[start]), 1);
        // Writing there would scroll the whole screen.
        if (C.am && !C.xenl && y == LINES - 1 && x + width - 1 >= COLS - 1) break;
        if (start == c && IsBlankKey(want[c])) {
            int end = c;
            while (end < cols && want[end] == want[c]) ++end;
            int last = end;
            while (last > c && have[last - 1] == want[c]) --last;
            bool toLineEnd = end == cols && D.left + cols == COLS;
            if (last - c >= 2 && TryErase(y, x, last - c, BlankBg(want[c]), toLineEnd)) {
                if (last < cols && IsRightHalfKey(have[last])) have[last] = UnknownKey;
                std::fill(have + c, have + last, want[c]);
                c = last;
                floor = c;
                continue;
            }
        }
        // A short stretch of unchanged cells is cheaper to write again than to
        // move over.
        if (S.row == y && S.col >= x - 8 && S.col < x) {
            std::string run = PlainRun(r, S.col - D.left, start);
            if (!run.empty() && run.size() < MoveString(y, x).size()) {
                Out += run;
                Advance(x - S.col);
            }
        }
        Key old = have[start];
        Key oldNext = start + 1 < cols ? have[start + 1] : UnknownKey;
        int took = PutCell(y, x, r, start);
        have[start] = want[start];
        if (took == 2) {
            have[start + 1] = want[start + 1];
            if (KeyColumns(oldNext) == 2 && start + 2 < cols) have[start + 2] = UnknownKey;
        } else if (KeyColumns(old) == 2 && start + 1 < cols) {
            have[start + 1] = UnknownKey;
        }
        c = start + std::max(took, 1);
        floor = c;
    }
}

bool RowsEqual(const Key* a, const Key* b, int cols) { return std::equal(a, a + cols, b); }

// Numbers the rows of both pictures by their contents, equal rows alike, so
// that finding moved rows compares numbers: on a large screen of many blank
// rows, comparing the rows themselves for every shift costs more than the
// scroll saves.
void NumberRows(const Key* want, const Key* have, int rows, int cols, std::vector<int>* wantIds,
                std::vector<int>* haveIds) {
    std::unordered_map<uint64_t, std::vector<std::pair<const Key*, int>>> seen;
    int next = 0;
    auto number = [&](const Key* row) {
        uint64_t h = 1469598103934665603ull;
        const auto* bytes = reinterpret_cast<const unsigned char*>(row);
        for (size_t i = 0; i < static_cast<size_t>(cols) * sizeof(Key); ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        auto& same = seen[h];
        for (const auto& [first, id] : same) {
            if (RowsEqual(first, row, cols)) return id;
        }
        same.emplace_back(row, next);
        return next++;
    };
    wantIds->resize(static_cast<size_t>(rows));
    haveIds->resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        (*wantIds)[static_cast<size_t>(r)] = number(want + r * cols);
        (*haveIds)[static_cast<size_t>(r)] = number(have + r * cols);
    }
}

// About the bytes each row costs as it stands (`stay`), and when a scroll
// brings it in blank (`fresh`): a cell each, and a move to each stretch of
// cells to write.
void RowCosts(const Key* want, const Key* have, int rows, int cols, std::vector<int>* stay,
              std::vector<int>* fresh) {
    constexpr int MoveCost = 6;
    stay->assign(static_cast<size_t>(rows), 0);
    fresh->assign(static_cast<size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
        const Key* w = want + r * cols;
        const Key* h = have + r * cols;
        bool inStay = false, inFresh = false;
        for (int c = 0; c < cols; ++c) {
            bool writeStay = w[c] != h[c];
            bool writeFresh = !IsBlankKey(w[c]);
            if (writeStay) (*stay)[static_cast<size_t>(r)] += inStay ? 1 : 1 + MoveCost;
            if (writeFresh) (*fresh)[static_cast<size_t>(r)] += inFresh ? 1 : 1 + MoveCost;
            inStay = writeStay;
            inFresh = writeFresh;
        }
    }
}

// A block of rows to scroll: new row r shows old row r + shift, for r from
// first to last; gain is the bytes it saves.
struct RowScroll {
    int gain = 0;
    int shift = 0;
    int first = 0;
    int last = 0;
};

// What scrolling rows first..last by `shift` saves: the rows it moves need no
// writing, the rows it exposes come in blank, less the scroll's own cost.
int ScrollGain(const std::vector<int>& stay, const std::vector<int>& fresh, int shift, int first,
               int last) {
    constexpr int ScrollCost = 16; // the region, a move and the line feeds
    int k = std::abs(shift);
    int exposed = shift > 0 ? last + 1 : first - k;
    int gain = -ScrollCost;
    for (int m = first; m <= last; ++m) gain += stay[static_cast<size_t>(m)];
    for (int m = exposed; m < exposed + k; ++m)
        gain += stay[static_cast<size_t>(m)] - fresh[static_cast<size_t>(m)];
    return gain;
}

// The scroll that saves the most bytes over every shift and every run of rows
// that agree at it; shift 0 when none saves any.
RowScroll BestScroll(const std::vector<int>& wantIds, const std::vector<int>& haveIds,
                     const std::vector<int>& stay, const std::vector<int>& fresh, int rows) {
    RowScroll best;
    for (int k = 1; k < rows; ++k) {
        for (int shift : {k, -k}) {
            int first = -1;
            for (int r = 0; r <= rows; ++r) {
                int old = r + shift;
                if (r < rows && old >= 0 && old < rows &&
                    wantIds[static_cast<size_t>(r)] == haveIds[static_cast<size_t>(old)]) {
                    if (first < 0) first = r;
                    continue;
                }
                if (first < 0) continue;
                int gain = ScrollGain(stay, fresh, shift, first, r - 1);
                if (gain > best.gain) best = {gain, shift, first, r - 1};
                first = -1;
            }
        }
    }
    return best;
}

// The lines a scroll brings in take the pen's background on a bce terminal:
// the pen is set to the one most of their blanks need.
void PenForExposedRows(const Key* want, int exposedFirst, int k, int cols) {
    std::vector<std::pair<int, int>> counts;
    for (int r = exposedFirst; r < exposedFirst + k; ++r) {
        for (int c = 0; c < cols; ++c) {
            const Key& key = want[r * cols + c];
            if (!IsBlankKey(key)) continue;
            auto it = std::find_if(counts.begin(), counts.end(),
                                   [&](const auto& e) { return e.first == BlankBg(key); });
            if (it == counts.end())
                counts.push_back({BlankBg(key), 1});
            else
                ++it->second;
        }
    }
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most != counts.end() && (!S.penKnown || S.pen.bg != most->first)) {
        Pen p = S.penKnown ? S.pen : Pen{};
        p.reverse = p.underline = false;
        p.bg = most->first;
        if (p.bg < 0) p.fg = -1;
        SetPen(p);
    }
}

// `k` line feeds (or reverse ones) at `row`: the counted form where the
// terminal has one and it is shorter.
void SendLineFeeds(int row, int k, const std::string& one, const std::string& counted) {
    MoveTo(row, 0);
    std::string many = k > 1 ? Param(counted, k) : std::string();
    if (!many.empty() && many.size() < one.size() * static_cast<size_t>(k))
        Out += many;
    else
        for (int i = 0; i < k; ++i) Out += one;
}

// The rows the terminal now shows after scrolling rows top..bottom by `shift`:
// the moved ones copied, the exposed ones blank.
void ShiftShownRows(int top, int bottom, int shift, int exposedFirst, int cols) {
    int k = std::abs(shift);
    Key* keys = S.keys.data();
    size_t moved = static_cast<size_t>(bottom - top + 1 - k) * static_cast<size_t>(cols);
    if (shift > 0)
        std::copy_n(keys + (top + k) * cols, moved, keys + top * cols);
    else
        std::copy_backward(keys + top * cols,
                           keys + top * cols + static_cast<std::ptrdiff_t>(moved),
                           keys + (top + k) * cols + static_cast<std::ptrdiff_t>(moved));
    Key blank = BlankKey(C.bce ? S.pen.bg : -1);
    std::fill(keys + exposedFirst * cols, keys + (exposedFirst + k) * cols, blank);
}

// Rows that moved up or down as a block are scrolled on the terminal instead
// of written again. Only where the logical screen spans the terminal's width,
// as a scroll moves whole lines.
void ScrollRows(const Key* want) {
    int cols = LogicalCols();
    if (C.csr.empty() || D.left != 0 || cols != COLS) return;
    const Key* have = S.keys.data();
    int rows = LogicalRows();
    std::vector<int> stay, fresh;
    RowCosts(want, have, rows, cols, &stay, &fresh);
    std::vector<int> wantIds, haveIds;
    NumberRows(want, have, rows, cols, &wantIds, &haveIds);
    RowScroll best = BestScroll(wantIds, haveIds, stay, fresh, rows);
    if (best.shift == 0) return;
    int k = std::abs(best.shift);
    bool up = best.shift > 0;
    if ((up ? C.ind : C.ri).empty()) return;
    // The region holds the moved rows and the ones they leave for new text.
    int top = up ? best.first : best.first - k;
    int bottom = up ? best.last + k : best.last;
    int exposedFirst = up ? best.last + 1 : top;
    if (C.bce) PenForExposedRows(want, exposedFirst, k, cols);
    if (!S.penKnown) ResetPen();
    SetRegion(D.top + top, D.top + bottom);
    if (up)
        SendLineFeeds(D.top + bottom, k, C.ind, C.indn);
    else
        SendLineFeeds(D.top + top, k, C.ri, C.rin);
    ShiftShownRows(top, bottom, best.shift, exposedFirst, cols);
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
        {"Tavrino needs " + std::to_string(LogicalCols()) + "x" + std::to_string(LogicalRows()) +
             ";",
         "this terminal is " + sizes + "."},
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
        MoveTo(top + static_cast<int>(i), std::max(0, (COLS - width) / 2));
        SetPen(Pen{});
        Out += lines[i];
        Advance(width);
    }
}

void Layout() {
    int cols = LogicalCols();
    D.tooSmall = LINES < LogicalRows() || COLS < cols;
    D.top = D.tooSmall ? 0 : (LINES - LogicalRows()) / 2;
    D.left = D.tooSmall ? 0 : (COLS - cols) / 2;
}

// Clears the terminal in its own colours with the whole screen as the scroll
// region.
void ClearAll() {
    ResetPen();
    SetRegion(0, LINES - 1);
    auto cells = static_cast<size_t>(LogicalRows() * LogicalCols());
    if (C.clear.empty()) {
        S.keys.assign(cells, UnknownKey);
    } else {
        Out += C.clear;
        S.row = S.col = 0;
        S.keys.assign(cells, BlankKey(-1));
    }
    S.valid = true;
}

void Repaint() {
    Layout();
    bool sameLayout = S.valid && S.top == D.top && S.left == D.left && S.rows == LogicalRows() &&
                      S.cols == LogicalCols() && !S.tooSmall && !D.tooSmall;
    if (D.hardRepaint || !sameLayout) ClearAll();
    D.hardRepaint = false;
    S.top = D.top;
    S.left = D.left;
    S.rows = LogicalRows();
    S.cols = LogicalCols();
    S.tooSmall = D.tooSmall;
    if (D.tooSmall) DrawRequest();
}

// Builds what the row's cells show and how they should look; what a cell
// shows depends on its neighbours in the row only.
void BuildRow(int r) {
    int cols = LogicalCols();
    const Cell* row = D.page.data() + r * cols;
    for (int c = 0; c < cols; ++c) {
        auto at = static_cast<size_t>(r * cols + c);
        D.shown[at] = Glyph_Shown(row, cols, c);
        D.want[at] = CellKey(D.shown[at], row[c].attr);
        if (D.shown[at].columns == 0) D.want[at].ch = row[c - 1].ch; // changes with its character
    }
    std::copy_n(row, cols, D.drawn.data() + r * cols);
}

static_assert(sizeof(Cell) == 4 * sizeof(uint32_t), "cells are compared as bytes");

// Every refresh is shown, so a flush often follows a change of a few cells:
// only rows whose cells changed are built again.
void DrawPage() {
    int rows = LogicalRows();
    int cols = LogicalCols();
    std::vector<Key>& want = D.want;
    auto rowBytes = static_cast<size_t>(cols) * sizeof(Cell);
    for (int r = 0; r < rows; ++r) {
        size_t first = static_cast<size_t>(r * cols);
        if (!D.drawnValid ||
            std::memcmp(D.page.data() + first, D.drawn.data() + first, rowBytes) != 0)
            BuildRow(r);
    }
    D.drawnValid = true;
    if (RowsEqual(want.data(), S.keys.data(), rows * cols)) return;
    ScrollRows(want.data());
    for (int r = 0; r < rows; ++r) {
        const Key* w = want.data() + r * cols;
        if (!RowsEqual(w, S.keys.data() + r * cols, cols)) DrawRow(r, w);
    }
}

// The cursor goes where the core put it, also while hidden: screen readers
// follow it.
int PlaceCursor() {
    if (D.tooSmall) return 0;
    int row = std::clamp(D.cursorRow, 0, LogicalRows() - 1);
    int col = std::clamp(D.cursorCol, 0, LogicalCols() - 1);
    MoveTo(D.top + row, D.left + col);
    return D.cursor == CursorStyle::Hidden ? 0 : D.cursor == CursorStyle::Normal ? 1 : 2;
}

void SetVisibility(int visibility) {
    if (visibility == D.shownCursorVisibility) return;
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    D.shownCursorVisibility = visibility;
}

void WriteOut() {
    std::fflush(nullptr); // what curses holds goes first
    const char* p = Out.data();
    size_t n = Out.size();
    while (n > 0) {
        ssize_t put = write(Term.outFd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        p += put;
        n -= static_cast<size_t>(put);
    }
    Out.clear();
}

bool NeedsRepaint = true;

} // namespace

void Display_Start() {
    D.mode = Term.startMode;
    D.rows = ModeRows;
    D.cols = ModeCols(D.mode);
    D.startRows = LINES;
    D.startCols = COLS;
    ClearPage();
    LoadCaps();
    InitPairs();
    ApplyScheme();
    S = Screen{};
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
    if (NeedsRepaint) {
        Repaint();
        NeedsRepaint = false;
        D.pageChanged = true;
    }
    if (D.pageChanged && !D.tooSmall) DrawPage();
    D.pageChanged = false;
    int visibility = PlaceCursor();
    // Hidden before the picture changes, shown after it is complete.
    if (visibility == 0) SetVisibility(visibility);
    if (!Out.empty()) WriteOut();
    SetVisibility(visibility);
}

bool Display_Origin(int* top, int* left) {
    *top = D.top;
    *left = D.left;
    return !D.tooSmall;
}

void Display_Release() {
    if (!Term.taken) return;
    if (!S.penKnown || !(S.pen == Pen{})) ResetPen();
    SetRegion(0, LINES - 1);
    MoveTo(LINES - 1, 0);
    WriteOut();
    // What curses left of its own picture is still what it believes: its
    // cursor is where the last update through it put it.
    S = Screen{};
    D.shownCursorVisibility = -1;
    Display_Invalidate(true);
}

// ---- The video services ----------------------------------------------------------

VideoModePage Plat_ReadMode() {
    Term_Open();
    return {D.mode, 0};
}

void Plat_SetMode(int mode) {
    Term_Open();
    D.mode = mode;
    D.rows = ModeRows;
    D.cols = ModeCols(mode);
    ClearPage();
    if (Term.taken) ApplyScheme();
    Display_Invalidate(false);
}

ScreenSize Plat_TerminalSize() {
    Term_Open();
    return {D.startRows, D.startCols};
}

void Plat_SetPageSize(int rows, int cols) {
    Term_Open();
    rows = std::clamp(rows, 1, Plat_MaxRows);
    cols = std::clamp(cols, 1, Plat_MaxCols);
    if (rows == D.rows && cols == D.cols) return;
    D.rows = rows;
    D.cols = cols;
    ClearPage();
    Display_Invalidate(false);
}

void Plat_SetCursorShape(uint8_t start, uint8_t end) {
    Term_Open();
    D.cursor = Cursor_Style(D.mode, start, end);
}

void Plat_SetCursorPos(int row, int col) {
    Term_Open();
    D.cursorRow = row;
    D.cursorCol = col;
}

void Plat_SelectPage(int) { Term_Open(); }

Cell* Plat_VideoPage(unsigned) {
    Term_Open();
    return D.page.data();
}

void Plat_VideoUpdated() { D.pageChanged = true; }

// A wait of no time: signals are acted on as at any wait (a resize lays the
// picture out again first), then what changed goes out.
void Plat_ShowPage() {
    Term_Open();
    Input_Wait(0, false);
}
