// The one code page 437 table: glyphs in a UTF-8 locale, the way back from
// Unicode, and the look-alikes where the locale is not UTF-8.
#include "platform/common/cp437.h"
#include "platform/common/glyph.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <set>

namespace {

// The tests check the code page 437 table in both directions and then its substitutes for
// terminals that cannot show the glyphs. Loops over all 256 codes hold the general rules, such as
// width, uniqueness and printable range, and short tables of rows pin single codes. The width test
// changes the locale of the whole process, so it puts the old one back for the tests that follow.
TEST(Cp437Table, EveryGlyphIsOneColumnWide) {
    const char* saved = std::setlocale(LC_CTYPE, nullptr);
    // The text setlocale returns may be overwritten by the next call, so it is copied first.
    std::string restore = saved != nullptr ? saved : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int code = 0; code < 256; ++code) {
        auto wc = static_cast<wchar_t>(Cp437_Glyph(static_cast<uint8_t>(code)));
        // wcwidth gives -1 for a control and 0 for a combining mark, so this rules out both.
        EXPECT_EQ(wcwidth(wc), 1) << "code " << code << " U+" << std::hex
                                  << static_cast<unsigned>(wc);
    }
    std::setlocale(LC_CTYPE, restore.c_str());
}

TEST(Cp437Table, ReverseIsOneToOne) {
    std::set<char32_t> seen;
    for (int code = 0; code < 256; ++code) {
        char32_t cp = Cp437_Unicode[code];
        // Two codes sharing a character could not both survive the way back, which returns a
        // single code.
        EXPECT_TRUE(seen.insert(cp).second)
            << "U+" << std::hex << static_cast<unsigned>(cp) << " twice";
        EXPECT_EQ(Cp437_FromUnicode(cp), code);
    }
    EXPECT_EQ(Cp437_FromUnicode(U'\u20AC'), -1);
    EXPECT_EQ(Cp437_FromUnicode(U'\u00E8'), 0x8A);
}

TEST(Cp437Table, GlyphsWhereMistakesHide) {
    const std::pair<int, char32_t> rows[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x1F, U'\u25BC'}, {0x20, U' '},
        {0x7F, U'\u2302'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
        {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'},
        {0xFF, U'\u00A0'},
    };
    for (auto [code, cp] : rows)
        EXPECT_EQ(Cp437_Glyph(static_cast<uint8_t>(code)), cp) << "code " << code;
    // The cells differ in attribute, which must leave no trace in the row's text.
    Cell cells[] = {{Cp437_Glyph(0xC9), {0, 0}, 0x1F, 0, 0},
                    {U'A', {0, 0}, 0x07, 0, 0},
                    {Cp437_Glyph(0xCD), {0, 0}, 0x70, 0, 0}};
    EXPECT_EQ(Glyph_RowText(cells, 3, 0, 3), "\u2554A\u2550");
}

TEST(Cp437Fallback, EveryCodeHasAPrintableLookAlike) {
    for (int code = 0; code < 256; ++code) {
        Cp437Fallback f = Cp437_Fallback(static_cast<uint8_t>(code));
        EXPECT_GE(f.ascii, 0x20) << "code " << code;
        EXPECT_LE(f.ascii, 0x7E) << "code " << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(f.ascii, code);
        }
        // The half blocks 0xDC to 0xDF lie outside this range and must have no line-drawing
        // letter.
        bool drawing = code >= 0xB0 && code <= 0xDB;
        EXPECT_EQ(f.acs != 0, drawing) << "code " << code;
        if (code >= 0xB3 && code <= 0xDA) {
            // strchr also finds the terminator, so a zero would pass here; the check on acs above
            // is what catches it.
            EXPECT_NE(std::strchr("lkmjtuvwnqx", f.acs), nullptr) << "code " << code;
            EXPECT_NE(std::strchr("+-|=", f.ascii), nullptr) << "code " << code;
        }
    }
}

TEST(Cp437Fallback, LineDrawingAndLetters) {
    struct Row {
        int code;
        char acs, ascii;
    };
    // Single and double corners share a letter, as 0xDA and 0xC9 do, but '-' and '=' keep the
    // horizontals apart in ASCII.
    const Row rows[] = {
        {0xC9, 'l', '+'}, {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xBC, 'j', '+'}, {0xDA, 'l', '+'},
        {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xC5, 'n', '+'},
        {0xC3, 't', '+'}, {0xB4, 'u', '+'}, {0xC1, 'v', '+'}, {0xC2, 'w', '+'}, {0xB1, 'a', '#'},
        {0xDB, '0', '#'}, {0x00, 0, ' '},   {0x82, 0, 'e'},   {0x8E, 0, 'A'},   {0x9A, 0, 'U'},
        {0xA4, 0, 'n'},   {0xE1, 0, 'B'},   {0x10, 0, '>'},   {0x18, 0, '^'},   {0xFF, 0, ' '},
    };
    for (const Row& r : rows) {
        Cp437Fallback f = Cp437_Fallback(static_cast<uint8_t>(r.code));
        EXPECT_EQ(f.acs, r.acs) << "code " << r.code;
        EXPECT_EQ(f.ascii, r.ascii) << "code " << r.code;
    }
}

} // namespace
