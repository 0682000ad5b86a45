/*
 * Decodes and checks UTF-8 text, and works out what each cell of a text row looks like on a
 * terminal. A cell's code is first swapped for a showable character, then sorted by shape, and the
 * result, with its marks and column count, can be appended as UTF-8. Neighbouring cells are
 * consulted to keep double-width pairs whole, so a cell is resolved from its full row. No state is
 * kept between calls.
 */
#include "platform/common/glyph.h"

#include "platform/common/cp437.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utf8proc.h>

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid sequence at p, or 0 when none starts there.
int SequenceAt(const unsigned char* p, const unsigned char* end, char32_t* cp) {
    unsigned char b = p[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    int len = b >= 0xC2 && b <= 0xDF   ? 2
              : b >= 0xE0 && b <= 0xEF ? 3
              : b >= 0xF0 && b <= 0xF4 ? 4
                                       : 0;
    if (len == 0 || end - p < len) return 0;
    // The shift leaves just the lead byte's payload bits: 1F, 0F or 07 for lengths 2, 3 and 4. C3
    // A9 gives 3, then (3 << 6) | 29h = E9h.
    char32_t value = b & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if (!IsContinuation(p[i])) return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Two-byte overlong forms need no test here, since leads C0 and C1 already got length 0.
    bool overlong = (len == 3 && value < 0x800) || (len == 4 && value < 0x10000);
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) return 0;
    *cp = value;
    return len;
}

// The length of the valid sequence at p, told by its first two bytes' ranges
// alone (no value built): 0 when none starts there.
int ValidLength(const unsigned char* p, const unsigned char* end) {
    unsigned char b = p[0];
    ptrdiff_t left = end - p;
    if (b >= 0xC2 && b <= 0xDF) return left >= 2 && IsContinuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        // E0 needs A0 and up (no overlong form), ED below A0 (no surrogate).
        unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        if (left < 3 || p[1] < lo || p[1] > hi || !IsContinuation(p[2])) return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // F0 needs 90 and up, F4 below 90 (nothing past U+10FFFF).
        unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
        if (left < 4 || p[1] < lo || p[1] > hi || !IsContinuation(p[2]) || !IsContinuation(p[3]))
            return 0;
        return 4;
    }
    return 0;
}

bool IsMark(char32_t ch) {
    utf8proc_category_t cat = utf8proc_category(static_cast<utf8proc_int32_t>(ch));
    return cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_MC ||
           cat == UTF8PROC_CATEGORY_ME;
}

} // namespace

bool Plat_Utf8Valid(const char* s, size_t n) {
    auto p = reinterpret_cast<const unsigned char*>(s);
    const unsigned char* end = p + n;
    while (p < end) {
        // Runs of ASCII, most of any text, go by eight bytes at a time.
        uint64_t word = 0;
        // Stops at the first block holding a byte with its top bit set; memcpy allows the read at
        // an unaligned address.
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0))
            p += 8;
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int len = ValidLength(p, end);
        if (len == 0) return false;
        p += len;
    }
    return true;
}

char32_t Plat_NextChar(const char** p, const char* end, bool cp437) {
    auto at = reinterpret_cast<const unsigned char*>(*p);
    char32_t cp = 0;
    // The first byte is read before end is looked at, so *p must be below end. Length 0 covers
    // both code page text and broken UTF-8: one byte is consumed and mapped through the table, so
    // a loop over the text still advances.
    int len = cp437 && at[0] >= 0x80
                  ? 0
                  : SequenceAt(at, reinterpret_cast<const unsigned char*>(end), &cp);
    if (len == 0) {
        *p += 1;
        return Cp437_Unicode[at[0]];
    }
    *p += len;
    return cp;
}

char32_t Plat_ShownChar(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F) return Cp437_Unicode[ch];
    if (ch > 0x10FFFF) return Plat_Substitute;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(ch))) {
    // Codes below 20h and 7Fh have already returned, which leaves 80h to 9Fh for this case.
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return Plat_Substitute;
    default: return ch;
    }
}

CharShape Plat_CharShape(char32_t ch) {
    if (ch < 0x80) return Char_Narrow;
    // Must come before the width test, or a zero-width mark would be classed as Char_Hidden.
    if (IsMark(ch)) return Char_Mark;
    int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
    if (width >= 2) return Char_Wide;
    return width == 0 ? Char_Hidden : Char_Narrow;
}

CellShow Glyph_Shown(const Cell* row, int cols, int col) {
    const Cell& cell = row[col];
    CellShow s{U' ', {0, 0}, 1};
    // Both halves of a pair rely on this one test, so their columns add up to 2 + 0 when it holds
    // and 1 + 1 when it fails. The bounds are checked before either cell is read.
    auto wideAt = [&](int c) {
        return c >= 0 && c + 1 < cols && (row[c].flags & Cell_Wide) != 0 &&
               (row[c + 1].flags & Cell_RightHalf) != 0 &&
               Plat_CharShape(Plat_ShownChar(row[c].ch)) == Char_Wide;
    };
    if ((cell.flags & Cell_RightHalf) != 0) {
        if (wideAt(col - 1)) s.columns = 0;
        return s;
    }
    char32_t ch = Plat_ShownChar(cell.ch);
    int mark = 0;
    switch (ch == 0 ? Char_Hidden : Plat_CharShape(ch)) {
    case Char_Narrow: s.ch = ch; break;
    case Char_Wide:
        // A cut character leaves as a one-column blank, without its marks.
        if (!wideAt(col)) return s;
        s.ch = ch;
        s.columns = 2;
        break;
    case Char_Mark:
        s.marks[mark++] = ch; // shown on a blank, as a mark without a base is
        break;
    case Char_Hidden: break;
    }
    // Accepted marks are packed from the front. If the cell's own character was a mark it holds
    // the first slot, so the last of a full set is dropped.
    for (char32_t m : cell.marks) {
        if (mark < Cell_MarkCount && m != 0 && Plat_ShownChar(m) == m &&
            Plat_CharShape(m) == Char_Mark)
            s.marks[mark++] = m;
    }
    return s;
}

void Glyph_AppendUtf8(std::string* out, const CellShow& shown) {
    // The right half carries a space in ch, which would otherwise follow the wide character as an
    // extra column.
    if (shown.columns == 0) return;
    Utf8_Append(out, shown.ch);
    for (char32_t m : shown.marks) {
        if (m != 0) Utf8_Append(out, m);
    }
}

std::string Glyph_RowText(const Cell* row, int cols, int from, int to) {
    std::string out;
    // Cells are resolved against the whole row, not the range: a range ending on a wide
    // character's left half still yields the character, and one starting on its right half yields
    // nothing for it.
    for (int c = std::max(from, 0); c < to && c < cols; ++c)
        Glyph_AppendUtf8(&out, Glyph_Shown(row, cols, c));
    return out;
}
