// The display path on the headless page. The input is a small program of
// window operations (open, colour, write, frame, title, scroll, cursor shape)
// in a video mode of its choosing; after each refresh every cell of the page is
// taken through the tables the terminal backend draws with (colour pairs and
// the monochrome rules, code page 437 glyphs and their narrow fallbacks, the
// cursor style), and each must give what its rule says. The terminal's own
// drawing calls need curses, so the fuzzing stops at these shared tables.
#include "platform/common/color.h"
#include "platform/common/cp437.h"
#include "platform/common/cursor.h"
#include "platform/common/glyph.h"
#include "platform/headless/headless.h"
#include "screen/video.h"
#include "screen/win.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Aborts at the first broken rule, which the fuzzer takes as a crash; `value` (an attribute, code,
// column or mode) goes to stderr to tell which case failed.
void Check(bool ok, const char* what, int value) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_display: %s (%d)\n", what, value);
        std::abort();
    }
}

// Turns the input into operands. Past the end Byte gives 0, so an operation cut short still gets
// all its numbers and `at` never passes `size`.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int Small() { return static_cast<int>(Byte() % 90) - 4; } // -4 .. 85
    // At most 99 bytes, fewer when the input runs out. The callers pass it on as a C string, so a
    // zero byte ends the text early.
    std::string Text() {
        size_t n = Byte() % 100;
        std::string s;
        while (n-- > 0 && More()) s += static_cast<char>(Byte());
        return s;
    }
};

void CheckLook(ColorScheme scheme, uint8_t attr) {
    CellLook look = Color_Look(scheme, attr);
    switch (scheme) {
    case ColorScheme::Pairs128:
        // Sixteen foregrounds on eight backgrounds need all 128 pairs, numbered from 1. Brightness
        // is then part of the pair, hence no bold below.
        Check(look.pair >= 1 && look.pair <= 128, "pair of the 128-pair look", attr);
        Check(!look.bold && !look.reverse && !look.underline && !look.invisible, "128 attributes",
              attr);
        break;
    case ColorScheme::Pairs64:
        Check(look.pair >= 0 && look.pair < 64, "pair of the 64-pair look", attr);
        Check(look.bold == ((attr & 0x08) != 0), "bright as bold", attr);
        // Holds one way only: pair 0 may stand for 0x07, or for 0x0F and 0x87 with bold or blink
        // added, but for no other colours.
        Check(look.pair != 0 || (attr & 0x77) == 0x07, "pair 0 is grey on black", attr);
        break;
    case ColorScheme::Mono: {
        Check(look.pair == 0, "mono uses the terminal's colours", attr);
        // Black on black, whatever the bright and blink bits: 0x00, 0x08, 0x80 and 0x88. The break
        // below skips the reverse, underline and bold rules for these.
        bool blank = (attr & 0x77) == 0;
        Check(look.invisible == blank, "mono invisible", attr);
        if (blank) {
            Check(!look.blink, "an invisible cell does not blink", attr);
            break;
        }
        Check(look.reverse == ((attr & 0x77) == 0x70), "mono reverse", attr);
        // 0x70 is reversed and not underlined; 0x71 is underlined and not reversed, since only an
        // exact 0x70 under the mask reverses.
        Check(look.underline == (!look.reverse && (attr & 0x07) == 0x01), "mono underline", attr);
        Check(look.bold == ((attr & 0x08) != 0), "mono bold", attr);
        break;
    }
    }
    Check(look.blink == ((attr & 0x80) != 0 && !look.invisible), "blink bit", attr);
}

// The list of pairs to set up and the look of an attribute must fit together: all 256 attributes
// are tried, and pair 0 has to be listed too if a colour look uses it.
void CheckPairs(ColorScheme scheme) {
    std::vector<PairColors> pairs = Color_Pairs(scheme);
    std::set<int> numbers;
    for (const PairColors& p : pairs) {
        Check(numbers.insert(p.pair).second, "pair set up twice", p.pair);
        Check(p.fg >= 0 && p.fg < 16 && p.bg >= 0 && p.bg < 8, "pair colours", p.pair);
    }
    for (int a = 0; a < 256; ++a) {
        CellLook look = Color_Look(scheme, static_cast<uint8_t>(a));
        Check(scheme == ColorScheme::Mono || numbers.count(look.pair) == 1,
              "look uses a pair never set up", a);
    }
}

void CheckCell(ColorScheme scheme, uint8_t code, uint8_t attr) {
    CheckLook(scheme, attr);
    char32_t glyph = Cp437_Glyph(code);
    // Codes 0 and 0x20 share the blank glyph, so the way back can give only one of them, and code
    // 0 returns as a space.
    Check(Cp437_FromUnicode(glyph) == (code == 0 ? 0x20 : code), "glyph round trip", code);
    std::string utf8;
    Utf8_Append(&utf8, glyph);
    Check(!utf8.empty() && utf8.size() <= 3, "UTF-8 length of a glyph", code);
    Cp437Fallback f = Cp437_Fallback(code);
    Check(f.ascii >= 0x20 && f.ascii < 0x7F, "narrow fallback is printable ASCII", code);
    Check(f.acs == 0 || (f.acs >= 0x20 && f.acs < 0x7F), "alternate-set letter", code);
}

// Whatever a cell holds, what it shows never reaches the terminal as a control.
void CheckShown(const Cell* row, int col) {
    CellShow s = Glyph_Shown(row, 80, col);
    Check(s.columns >= 0 && s.columns <= 2, "columns of a cell", col);
    std::string utf8;
    Glyph_AppendUtf8(&utf8, s);
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto b = static_cast<unsigned char>(utf8[i]);
        Check(b >= 0x20 && b != 0x7F, "a control byte sent", col);
        // U+0080 to U+009F are sent as C2 80 to C2 9F, which the byte test above lets through; C2
        // A0, the no-break space, is allowed.
        Check(!(b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0),
              "a C1 control sent", col);
    }
}

void CheckPage(ColorScheme scheme) {
    const Cell* page = Headless::Page();
    int cols = Headless::PageCols();
    for (int i = 0; i < Headless::PageRows() * cols; ++i) {
        CheckLook(scheme, page[i].attr);
        // Glyph_Shown gets the start of the row and a column: with 80 columns, cell 165 is column
        // 5 of the row starting at cell 160.
        CheckShown(page + (i - i % cols), i % cols);
        int code = Cp437_FromUnicode(page[i].ch);
        // A negative code means the character is not in code page 437, so the glyph tables have
        // nothing to check for it.
        if (code >= 0) CheckCell(scheme, static_cast<uint8_t>(code), page[i].attr);
    }
    std::string row = Headless::Row(24);
    Check(!row.empty(), "a row as UTF-8", 24);
}

void CheckCursor(int mode) {
    for (const auto& [start, end] : Headless::CursorShapes()) {
        auto s = static_cast<uint8_t>(start);
        auto e = static_cast<uint8_t>(end);
        CursorStyle style = Cursor_Style(mode, s, e);
        int first = s & 0x1F;
        int last = e & 0x1F;
        bool hidden = (s & 0x20) != 0 || first > last || first >= (mode == 7 ? 14 : 8);
        Check((style == CursorStyle::Hidden) == hidden, "cursor hidden rule", start);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    Reader in{data, size};
    int mode = in.Byte() % 8;
    Fuzz_SetMode(mode);
    int colors = in.Byte();
    int pairs = in.Byte() * 2;
    ColorScheme terminal = Color_Scheme(colors, pairs);
    ColorScheme scheme = Color_SchemeFor(terminal, mode);
    Check(scheme == ColorScheme::Mono || (mode != 0 && mode != 2 && mode != 7), "mono modes", mode);
    // Checked for the terminal's own scheme, since a monochrome mode can turn `scheme` into Mono
    // on a colour terminal.
    CheckPairs(terminal);
    for (int c = 0; c < 16; ++c) {
        // The mapping must be its own inverse, so one function converts in both directions.
        int curses = Color_Curses(c);
        Check(curses >= 0 && curses < 16 && Color_Curses(curses) == c, "colour order", c);
    }
    std::vector<Window*> open;
    // Each round reads at least one byte, so the loop ends; once twelve windows are open the rest
    // of the input is ignored.
    while (in.More() && open.size() < 12) {
        // Null until a window has opened. Operations that need one then do nothing and read no
        // operands.
        Window* w = open.empty() ? nullptr : open[in.Byte() % open.size()];
        switch (in.Byte() % 12) {
        case 0: {
            int rows = in.Small(), cols = in.Small(), top = in.Small(), left = in.Small();
            // Up to 19, so colours past the sixteen real ones are tried as well.
            int fg = in.Byte() % 20, bg = in.Byte() % 20;
            Window* made = Win_OpenColored(rows, cols, top, left, fg, bg);
            // The new window is not `w`, so it is refreshed only when a later round picks it.
            if (made != nullptr) open.push_back(made);
            break;
        }
        case 1:
            if (w != nullptr) Win_SetColor(w, in.Byte() & 1, in.Byte() % 20, in.Byte() & 1);
            break;
        case 2:
            if (w != nullptr) Win_PutText(w, in.Text().c_str());
            break;
        case 3:
            if (w != nullptr) Win_PutString(w, in.Text().c_str());
            break;
        case 4:
            if (w != nullptr) Win_Frame(w);
            break;
        case 5:
            if (w != nullptr) Win_Title(w, in.Text().c_str());
            break;
        case 6:
            if (w != nullptr) Win_Goto(w, in.Small(), in.Small());
            break;
        case 7:
            if (w != nullptr) Win_ScrollUp(w);
            break;
        case 8:
            if (w != nullptr) (in.Byte() & 1) != 0 ? Win_InsertLine(w) : Win_DeleteLine(w);
            break;
        // This and the next case need no window. The shapes set here are judged by CheckCursor
        // after the loop.
        case 9: Scr_CursorShape(in.Byte(), in.Byte()); break;
        case 10: Scr_SetDefaultColor(in.Byte() & 1, in.Byte() % 20, in.Byte() & 1); break;
        case 11:
            if (w != nullptr) Win_PutChar(w, in.Byte());
            break;
        }
        if (w != nullptr) Win_Refresh(w);
        CheckPage(scheme);
    }
    for (Window* w : open) Win_Free(w);
    CheckCursor(mode);
    // With the windows freed, the background is drawn once more and the page must still keep the
    // rules.
    Win_Refresh(VideoState.background);
    CheckPage(scheme);
    Headless::ClearRefreshes();
    return 0;
}
