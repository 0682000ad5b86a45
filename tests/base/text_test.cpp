// Text in UTF-8: which part of a file is UTF-8, the code page 437 conversions
// both ways, what a cell shows, columns and cuts per script, case in every script.
#include "base/text.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// ---- Which text is UTF-8 ---------------------------------------------------

struct PartRow {
    const char* name;
    std::string_view bytes;
    // Handed over as a flag; the bytes of the rows that set it do not contain the mark themselves.
    bool bom;
    bool utf8;
};

// Plain ASCII without a mark answers false, since nothing in it needs UTF-8. One bad sequence
// turns the whole part down: CD BB passes alone, but in C9 CD BB the lead C9 is not followed by a
// continuation byte. A mark settles the answer as true even over an invalid FF.
TEST(TextPart, DecidedOnTheWholePart) {
    const PartRow rows[] = {
        {"empty", "", false, false},
        {"emptyBom", "", true, true},
        {"ascii", "Hello, world\n", false, false},
        {"asciiBom", "Hello", true, true},
        {"cp437Box", "\xC9\xCD\xCD\xCD\xBB\n\xBA x \xBA\n\xC8\xCD\xCD\xCD\xBC\n", false, false},
        {"cp437Rule", "\xDA\xC4\xC4\xBF", false, false},
        {"cp437BoxWithCorner", "\xC9\xCD\xBB\n\xBAx\xBA\n\xC8\xCD\xBC", false, false},
        // Alone, these CP437 corners are valid UTF-8: that is why a part decides whole.
        {"cornerAlone", "\xCD\xBB", false, true},
        {"ruleCornerAlone", "\xC4\xBF", false, true},
        {"cp437Cafe", "caf\x82", false, false},
        {"utf8Cafe", "café", false, true},
        {"greek", "Καλημέρα κόσμε", false, true},
        {"cyrillic", "Привет, мир", false, true},
        {"cjk", "中文テキスト", false, true},
        {"emoji", "ok 😀", false, true},
        {"utf8Box", "╔══╗", false, true},
        {"midBom",
         "a\xEF\xBB\xBF"
         "b",
         false, true},
        {"invalidFF", "caf\xFF", false, false},
        {"cutSequence", "ab\xE2\x94", false, false},
        {"loneContinuation",
         "a\x80"
         "b",
         false, false},
        {"overlong2", "\xC0\xAF", false, false},
        {"overlong3", "\xE0\x80\xAF", false, false},
        {"overlong4", "\xF0\x80\x80\xAF", false, false},
        {"surrogateHigh", "\xED\xA0\x80", false, false},
        {"surrogateLow", "\xED\xBF\xBF", false, false},
        {"pastMax", "\xF4\x90\x80\x80", false, false},
        {"fiveBytes", "\xF8\x88\x80\x80\x80", false, false},
        {"utf8ThenBroken", "café ok \xE9t\xE9", false, false},
        {"invalidUnderBom", "caf\xFF", true, true},
    };
    for (const PartRow& r : rows) {
        EXPECT_EQ(Text_PartIsUtf8(r.bytes.data(), r.bytes.size(), r.bom), r.utf8) << r.name;
    }
    // A null pointer is accepted with a length of zero.
    EXPECT_FALSE(Text_PartIsUtf8(nullptr, 0, false));
}

TEST(TextPart, ValidityOfTheLargestAndSmallestForms) {
    // The edges of the two- and three-byte forms: U+0080, U+07FF, U+0800, then U+D7FF and U+E000
    // on either side of the surrogates.
    EXPECT_TRUE(Text_IsValidUtf8("\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80"));
    // U+10000 and U+10FFFF, the first and last characters that take four bytes.
    EXPECT_TRUE(Text_IsValidUtf8("\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"));
    // The length is given because a view made from the bare literal would stop at the NUL, which
    // is itself a valid character.
    EXPECT_TRUE(Text_IsValidUtf8(std::string_view("a\0b", 3)));
    // C1 BF would spell U+007F in two bytes where one is enough, and F5 could only begin a value
    // past U+10FFFF.
    EXPECT_FALSE(Text_IsValidUtf8("\xC1\xBF"));
    EXPECT_FALSE(Text_IsValidUtf8("\xF5\x80\x80\x80"));
}

// The mark counts only when all three bytes are there and stand first.
TEST(TextPart, ByteOrderMark) {
    EXPECT_TRUE(Text_HasBom("\xEF\xBB\xBFtext"));
    EXPECT_TRUE(Text_HasBom("\xEF\xBB\xBF"));
    EXPECT_FALSE(Text_HasBom("\xEF\xBB"));
    EXPECT_FALSE(Text_HasBom("text\xEF\xBB\xBF"));
}

// ---- Decoding and conversion --------------------------------------------------

TEST(TextConvert, PartsToUtf8) {
    struct Row {
        const char* name;
        std::string_view bytes;
        // The decision already taken for the part. It picks the reading of the same bytes: CD BB
        // gives two box characters under false and the single letter U+037B under true.
        bool utf8;
        std::string_view text;
    } rows[] = {
        {"cp437Cafe", "caf\x82", false, "café"},
        {"cp437Box", "\xC9\xCD\xBB\xC4\xBF", false, "╔═╗─┐"},
        {"cp437Greek", "\xE0\xE1\xE2", false, "αßΓ"},
        {"controlsStay", "\t\x01\x1B\x7F\n", false, "\t\x01\x1B\x7F\n"},
        {"nulStays", std::string_view("a\0b", 3), false, std::string_view("a\0b", 3)},
        {"utf8Kept", "Καλημέρα 中文 😀", true, "Καλημέρα 中文 😀"},
        // Invalid bytes of a UTF-8 part show as the CP437 glyphs of their bytes.
        {"invalidAsGlyphs", "caf\xC3\xA9 \xFF\xE2\x94", true, "café \u00A0Γö"},
        {"overlongAsGlyphs", "\xC0\xAF", true, "└»"},
        {"surrogateAsGlyphs", "\xED\xA0\x80", true, "φáÇ"},
        {"cornerUnderBom", "\xCD\xBB", true, "ͻ"},
    };
    for (const auto& r : rows) {
        std::string got = Text_FromPart(r.bytes, r.utf8);
        EXPECT_EQ(got, r.text) << r.name;
        // Whatever bytes went in, the result must be valid UTF-8, because bad bytes are replaced
        // and not passed through.
        EXPECT_TRUE(Text_IsValidUtf8(got)) << r.name;
    }
}

// Control codes stay control characters in the text, so code 1 becomes U+0001 and comes back as 1;
// the smiley is put in its place only when a cell is drawn.
TEST(TextConvert, EveryCp437CodeRoundTrips) {
    std::string all;
    for (int code = 0; code < 256; ++code) {
        std::string byte(1, static_cast<char>(code));
        std::string text = Text_FromPart(byte, false);
        EXPECT_TRUE(Text_IsValidUtf8(text)) << "code " << code;
        std::string back;
        EXPECT_TRUE(Text_AppendAsCp437(&back, text)) << "code " << code;
        EXPECT_EQ(back, byte) << "code " << code;
        all += byte;
    }
    std::string back;
    // All 256 codes in one string: each byte must convert by itself, whatever its neighbours are.
    EXPECT_TRUE(Text_AppendAsCp437(&back, Text_FromPart(all, false)));
    EXPECT_EQ(back, all);
}

TEST(TextConvert, Utf8ToCp437) {
    struct Row {
        const char* name;
        std::string_view text;
        std::string_view bytes;
        // False as soon as one character has no CP437 code. The conversion still runs to the end
        // with a question mark for each such character, so "a中b" gives "a?b".
        bool whole;
    } rows[] = {
        {"ascii", "Index 1\n", "Index 1\n", true}, {"accented", "café Ä", "caf\x82 \x8E", true},
        {"box", "╔═╗", "\xC9\xCD\xBB", true},      {"glyphToCode", "☺←", "\x01\x1B", true},
        {"euroLacking", "5€", "5?", false},        {"cjkLacking", "a中b", "a?b", false},
        {"emojiLacking", "😀", "?", false},
    };
    for (const auto& r : rows) {
        // The conversion appends to its target, so each row needs an empty string of its own.
        std::string got;
        EXPECT_EQ(Text_AppendAsCp437(&got, r.text), r.whole) << r.name;
        EXPECT_EQ(got, r.bytes) << r.name;
    }
}

// A surrogate or a value above U+10FFFF has no UTF-8 form; each one is written as U+FFFD, so the
// output remains valid.
TEST(TextConvert, EncodesOnlyScalarValues) {
    std::string out;
    Text_AppendUtf8(&out, U'\U0010FFFF');
    EXPECT_EQ(out, "\xF4\x8F\xBF\xBF");
    out.clear();
    // The casts are needed because a character literal cannot name a surrogate or a value past the
    // maximum.
    Text_AppendUtf8(&out, static_cast<char32_t>(0xD800));
    Text_AppendUtf8(&out, static_cast<char32_t>(0x110000));
    EXPECT_EQ(out, "\uFFFD\uFFFD");
}

TEST(TextConvert, DecodesInvalidBytesOneByOne) {
    // The literal is split before the "a" because a hex escape takes every hex digit that follows,
    // and "\x94a" would be read as one escape.
    std::string_view s = "\xE2\x94\x80\xE2\x94"
                         "a";
    char32_t ch = 0;
    EXPECT_EQ(Text_Decode(s, 0, &ch), 3u);
    EXPECT_EQ(ch, U'─');
    // E2 94 lacks its third byte here, so just one byte is consumed and shown as its CP437 glyph.
    // The next call starts at 94 and does the same, which leaves the "a" after them intact.
    EXPECT_EQ(Text_Decode(s, 3, &ch), 1u);
    EXPECT_EQ(ch, U'Γ');
    EXPECT_EQ(Text_Decode(s, 4, &ch), 1u);
    EXPECT_EQ(ch, U'ö');
    EXPECT_EQ(Text_Decode(s, 5, &ch), 1u);
    EXPECT_EQ(ch, U'a');
}

// ---- Cutting in pieces --------------------------------------------------------

TEST(TextSafeCut, NeverInsideACharacter) {
    struct Row {
        const char* name;
        std::string_view bytes;
        // How many of the bytes can be used now. Only an unfinished sequence that further bytes
        // could still complete is held back: "ab" E2 94 gives 2. ED A0 can no longer become valid,
        // so waiting would not help and all 3 bytes are used. A buffer holding nothing but a start
        // gives 0.
        size_t cut;
    } rows[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"whole2", "a\xC3\xA9", 3},
        {"cut2", "a\xC3", 1},
        {"whole3", "ab\xE2\x94\x80", 5},
        {"cut3of1", "ab\xE2", 2},
        {"cut3of2", "ab\xE2\x94", 2},
        {"whole4", "a\xF0\x9F\x98\x80", 5},
        {"cut4of3", "a\xF0\x9F\x98", 1},
        {"onlyAStart", "\xF0\x9F\x98", 0},
        {"loneContinuation", "a\x80", 2},
        {"continuationRun", "a\x80\x80\x80", 4},
        {"overlongStart", "a\xE0\x80", 3},
        {"surrogateStart", "a\xED\xA0", 3},
        {"pastMaxStart", "a\xF4\x90", 3},
        {"noLead", "a\xFF", 2},
        {"leadThenAscii",
         "a\xE2"
         "b",
         3},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Text_SafeCut(r.bytes.data(), r.bytes.size()), r.cut) << r.name;
    EXPECT_EQ(Text_SafeCut(nullptr, 0), 0u);
}

TEST(TextSafeCut, PiecesOfALongLineJoinBack) {
    std::string line;
    // Each round adds 12 bytes, in characters of 2, 3, 4, 2 and 1 bytes, 480 in all.
    for (int i = 0; i < 40; ++i) line += "Ж中😀é-";
    // 253 takes 21 rounds and the first byte of the next character, so the cut falls back to 252,
    // while 254 ends exactly on a character. 4 is the smallest size that is sure to hold a whole
    // character, and so to make progress.
    for (size_t piece : {253u, 254u, 7u, 4u}) {
        std::string joined;
        for (size_t pos = 0; pos < line.size();) {
            size_t n = std::min(piece, line.size() - pos);
            size_t cut = Text_SafeCut(line.data() + pos, n);
            // This has to stop the test, because a cut of 0 would leave pos where it is and the
            // loop would not end.
            ASSERT_GT(cut, 0u) << "piece " << piece;
            std::string_view part(line.data() + pos, cut);
            EXPECT_TRUE(Text_IsValidUtf8(part)) << "piece " << piece << " at " << pos;
            joined += part;
            pos += cut;
        }
        EXPECT_EQ(joined, line) << "piece " << piece;
    }
}

// ---- Cells and columns --------------------------------------------------------

TEST(TextGlyph, WhatACellShows) {
    struct Row {
        const char* name;
        char32_t ch;
        // Zero means that nothing is drawn. A combining mark is different: it has width 0 too, but
        // keeps its own character so that it can be drawn over its base.
        char32_t shown;
        int width;
    } rows[] = {
        {"nul", 0x00, U' ', 1},
        {"smiley", 0x01, U'☺', 1},
        {"tab", 0x09, U'○', 1},
        {"escape", 0x1B, U'←', 1},
        {"unit", 0x1F, U'▼', 1},
        {"delete", 0x7F, U'⌂', 1},
        {"letter", U'A', U'A', 1},
        {"c1First", 0x80, Text_Substitute, 1},
        {"c1Csi", 0x9B, Text_Substitute, 1},
        {"c1Osc", 0x9D, Text_Substitute, 1},
        {"c1Last", 0x9F, Text_Substitute, 1},
        {"lineSeparator", 0x2028, Text_Substitute, 1},
        {"paragraphSeparator", 0x2029, Text_Substitute, 1},
        {"unassigned", 0x0378, Text_Substitute, 1},
        {"nonCharacter", 0xFFFF, Text_Substitute, 1},
        {"surrogate", 0xD800, Text_Substitute, 1},
        {"pastMax", 0x110000, Text_Substitute, 1},
        {"zeroWidthSpace", 0x200B, 0, 0},
        {"rightToLeftOverride", 0x202E, 0, 0},
        {"byteOrderMark", 0xFEFF, 0, 0},
        {"softHyphen", 0xAD, 0xAD, 1},
        {"acute", 0x0301, 0x0301, 0},
        {"accented", U'é', U'é', 1},
        {"noBreakSpace", 0xA0, 0xA0, 1},
        {"boxCorner", U'╗', U'╗', 1},
        {"cjk", U'中', U'中', 2},
        {"ideographicSpace", 0x3000, 0x3000, 2},
        {"fullwidthA", U'Ａ', U'Ａ', 2},
        {"halfwidthKana", U'ｱ', U'ｱ', 1},
        {"emoji", U'😀', U'😀', 2},
        {"privateUse", 0xE000, 0xE000, 1},
    };
    for (const auto& r : rows) {
        TextGlyph g = Text_Glyph(r.ch);
        EXPECT_EQ(static_cast<uint32_t>(g.shown), static_cast<uint32_t>(r.shown)) << r.name;
        EXPECT_EQ(g.width, r.width) << r.name;
    }
}

TEST(TextGlyph, NoCharacterReachesTheTerminalAsAControl) {
    // The loop covers every value up to U+10FFFF, surrogates and unassigned ones included. The
    // checks inside are ASSERTs so that a broken rule reports its first character and not
    // thousands.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        TextGlyph g = Text_Glyph(c);
        ASSERT_TRUE(g.width >= 0 && g.width <= 2) << std::hex << static_cast<uint32_t>(c);
        if (g.shown == 0) {
            ASSERT_EQ(g.width, 0) << std::hex << static_cast<uint32_t>(c);
            continue;
        }
        // What a terminal could act on or could not encode: the C0 controls, DEL with the C1
        // controls, the line and paragraph separators, and the surrogates.
        bool control = g.shown < 0x20 || (g.shown >= 0x7F && g.shown <= 0x9F) ||
                       g.shown == 0x2028 || g.shown == 0x2029 ||
                       (g.shown >= 0xD800 && g.shown <= 0xDFFF);
        ASSERT_FALSE(control) << "U+" << std::hex << static_cast<uint32_t>(c) << " shows as U+"
                              << static_cast<uint32_t>(g.shown);
    }
}

// This ties three steps together: the byte becomes text, the text decodes as exactly one
// character, and that character's cell shows the code page's glyph. For code 1 the text is U+0001
// and Text_Glyph supplies the smiley.
TEST(TextGlyph, EveryCp437CodeShowsAsItsGlyph) {
    for (int code = 0; code < 256; ++code) {
        std::string text = Text_FromPart(std::string(1, static_cast<char>(code)), false);
        char32_t ch = 0;
        ASSERT_EQ(Text_Decode(text, 0, &ch), text.size()) << "code " << code;
        TextGlyph g = Text_Glyph(ch);
        // Code 0 is compared with a space, since a NUL is drawn as a blank cell.
        char32_t glyph = code == 0 ? U' ' : Plat_Cp437Char(static_cast<uint8_t>(code));
        EXPECT_EQ(g.shown, glyph) << "code " << code;
        EXPECT_EQ(g.width, 1) << "code " << code;
        EXPECT_EQ(Text_Width(text), 1) << "code " << code;
    }
}

struct WidthRow {
    const char* name;
    std::string_view text;
    int width;
};

// Text_Width does not know the starting column, so a tab counts as the one cell of its glyph:
// "a\tb" is 3. An escape is a glyph too, which makes ESC[31m five cells. Marks without a base
// share one cell between them, while hidden characters alone take none.
TEST(TextWidth, ColumnsPerScript) {
    const WidthRow rows[] = {
        {"empty", "", 0},
        {"ascii", "Hello", 5},
        {"latinComposed", "café", 4},
        {"latinDecomposed", "cafe\u0301", 4},
        {"twoMarks", "e\u0301\u0323x", 2},
        {"greek", "Καλημέρα", 8},
        {"cyrillic", "Привет", 6},
        {"boxDrawing", "╔══╗", 4},
        {"cjk", "日本語テキスト", 14},
        {"hangul", "한국어", 6},
        {"halfwidthKana", "ｱｲｳ", 3},
        {"emoji", "😀!", 3},
        {"emojiWithSelector", "☺\uFE0F", 1},
        {"tabIsAGlyph", "a\tb", 3},
        {"markAlone", "\u0301", 1},
        {"marksAlone", "\u0301\u0302\u0303", 1},
        {"hiddenAlone", "\u200B\u200E", 0},
        {"hiddenInside", "a\u200Bb", 2},
        {"escapeSequence", "\x1B[31m", 5},
        {"c1Csi",
         "\xC2\x9B"
         "31m",
         4},
        {"invalidByte",
         "a\xFF"
         "b",
         3},
    };
    for (const WidthRow& r : rows) EXPECT_EQ(Text_Width(r.text), r.width) << r.name;
}

TEST(TextWidth, TabsGoToTheNextStop) {
    struct Row {
        const char* name;
        std::string_view text;
        // Both numbers are absolute columns: where the text begins and where it ends, not how wide
        // it is.
        int from;
        int to;
    } rows[] = {
        {"asciiTab", "a\tb", 0, 9},
        {"tabFromThree", "\t", 3, 8},
        {"tabAtStop", "\t", 8, 16},
        {"cjkBeforeTab", "日本語\tx", 0, 9},
        {"accentsBeforeTab", "ééééééé\tx", 0, 9},
        {"wideAcrossStop", "1234567中", 0, 9},
        {"leftOfScreen", "\tx", -3, 1},
    };
    // Here tabs run to the next multiple of 8. Three wide characters reach 6, the tab moves on to
    // 8 and the x ends at 9. A start left of the screen follows the same stops: from -3 the tab
    // reaches 0 and the x ends at 1.
    for (const auto& r : rows) EXPECT_EQ(Text_ColumnsFrom(r.text, r.from), r.to) << r.name;
}

// Shared by the two cutting tests, which differ in how a tab counts.
struct CutRow {
    const char* name;
    std::string_view text;
    int cols;
    std::string_view kept;
};

// A character is kept only when all its columns fit: three columns hold one wide character, as a
// second would end at 4. Marks and hidden characters add no width, so they stay with the character
// before them even when the columns are used up.
TEST(TextCut, AtColumnsNeverInsideACharacter) {
    const CutRow rows[] = {
        {"ascii", "Hello", 3, "Hel"},
        {"zero", "ab", 0, ""},
        {"wider", "ab", 9, "ab"},
        {"cjkOdd", "中文字", 3, "中"},
        {"cjkEven", "中文字", 4, "中文"},
        {"emojiHalfIn", "😀x", 1, ""},
        {"markStays", "cafe\u0301!", 4, "cafe\u0301"},
        {"marksStay", "e\u0301\u0302x", 1, "e\u0301\u0302"},
        {"hiddenStays",
         "a\u200B"
         "b",
         1, "a\u200B"},
        {"greek", "Καλημέρα", 2, "Κα"},
        {"cyrillic", "Привет", 3, "При"},
        {"tabIsOne", "\tab", 2, "\ta"},
        {"invalidByte",
         "\xFF\xFE"
         "a",
         1, "\xFF"},
    };
    for (const CutRow& r : rows) {
        // The result is a count of bytes, not of columns, and so can be used directly as a length.
        size_t n = Text_CutToColumns(r.text, r.cols);
        EXPECT_EQ(r.text.substr(0, n), r.kept) << r.name;
    }
}

// Text_FitColumns keeps a tab that starts inside the width even though it runs past it: with one
// column, the first of two tabs is kept and the second, starting at 8, is not. Other characters
// must end within the width. After a tab to 8, one wide character ends at 10 and fills ten
// columns.
TEST(TextCut, FitsAsTheTabRuleDoes) {
    const CutRow rows[] = {
        {"ascii", "Hello", 3, "Hel"},          {"tabStartingInside", "a\tbc", 3, "a\t"},
        {"tabThenMore", "\t\t", 1, "\t"},      {"wideWouldPass", "ab中", 3, "ab"},
        {"wideFits", "ab中", 4, "ab中"},       {"markStays", "e\u0301x", 1, "e\u0301"},
        {"cjkAfterTab", "\t中文", 10, "\t中"},
    };
    for (const CutRow& r : rows) {
        size_t n = Text_FitColumns(r.text, r.cols);
        EXPECT_EQ(r.text.substr(0, n), r.kept) << r.name;
    }
}

TEST(TextCut, EveryCutIsWholeClustersWithinTheWidth) {
    const std::string_view texts[] = {
        "Καλημέρα κόσμε", "Привет, мир",    "日本語テキスト",        "e\u0301\u0302a😀b\u200B中",
        "╔══╗ ║x║",       "\u0301\u0301ab", "a\xFF\xC3\xA9\xE2\x94",
    };
    for (std::string_view text : texts) {
        int width = Text_Width(text);
        // From no columns to one more than the text needs, so that a width with room to spare is
        // tried as well.
        for (int cols = 0; cols <= width + 1; ++cols) {
            size_t n = Text_CutToColumns(text, cols);
            std::string_view kept = text.substr(0, n);
            EXPECT_LE(Text_Width(kept), cols) << text << " at " << cols;
            if (n < text.size()) {
                // Staying within the width is not enough, as keeping nothing would do that; the
                // next cluster must really be too wide for what is left.
                TextCluster next = Text_NextCluster(text, n);
                EXPECT_GT(Text_Width(kept) + next.width, cols) << text << " at " << cols;
            }
            // The rest starts a cluster of its own: cutting there split nothing.
            EXPECT_EQ(Text_Width(kept) + Text_Width(text.substr(n)), width)
                << text << " at " << cols;
        }
    }
}

TEST(TextCluster, BaseWithItsMarks) {
    std::string_view s = "e\u0301\u0302\u200B中\u0301";
    TextCluster c = Text_NextCluster(s, 0);
    EXPECT_EQ(c.ch, U'e');
    EXPECT_EQ(c.width, 1);
    // The e, two accents of two bytes each and the zero-width space of three: a hidden character
    // joins the cluster before it.
    EXPECT_EQ(c.bytes, 1u + 2 + 2 + 3);
    c = Text_NextCluster(s, c.bytes);
    EXPECT_EQ(c.ch, U'中');
    EXPECT_EQ(c.width, 2);
    EXPECT_EQ(c.bytes, 5u);
    // No base comes before the x, so the mark is given a space to stand on. The cluster covers the
    // 3 + 2 bytes and leaves the x for the next call.
    c = Text_NextCluster("\u200B\u0301x", 0);
    EXPECT_EQ(c.ch, U' ');
    EXPECT_EQ(c.width, 1);
    EXPECT_EQ(c.bytes, 5u);
    // Hidden characters with no mark draw nothing, but the bytes are still counted, so a loop over
    // clusters moves on.
    c = Text_NextCluster("\u200B\u2060", 0);
    EXPECT_EQ(c.ch, 0u);
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(c.bytes, 6u);
}

// ---- Case ---------------------------------------------------------------------

TEST(TextCase, CapitalsOfEveryScript) {
    struct Row {
        const char* name;
        char32_t ch;
        // A titlecase letter such as ǅ counts as a capital; characters without case and values
        // that are no characters do not.
        bool upper;
    } rows[] = {
        {"latinA", U'A', true},       {"latinSmallA", U'a', false}, {"acuteE", U'É', true},
        {"smallAcuteE", U'é', false}, {"ringA", U'Å', true},        {"sigma", U'Σ', true},
        {"smallSigma", U'σ', false},  {"finalSigma", U'ς', false},  {"omega", U'Ω', true},
        {"zhe", U'Ж', true},          {"smallZhe", U'ж', false},    {"yo", U'Ё', true},
        {"titlecaseDz", U'ǅ', true},  {"sharpS", U'ß', false},      {"capitalSharpS", U'ẞ', true},
        {"digit", U'7', false},       {"cjk", U'中', false},        {"fullwidthA", U'Ａ', true},
        {"surrogate", 0xD800, false}, {"pastMax", 0x110000, false},
    };
    for (const auto& r : rows) EXPECT_EQ(Text_IsUpper(r.ch), r.upper) << r.name;
    EXPECT_TRUE(Text_IsDigit(U'0'));
    // Decimal digits of other scripts count, as the Arabic-Indic three does, but a fraction is a
    // number and not a digit.
    EXPECT_TRUE(Text_IsDigit(U'٣'));
    EXPECT_FALSE(Text_IsDigit(U'x'));
    EXPECT_FALSE(Text_IsDigit(U'½'));
}

TEST(TextCase, FoldsMatchEitherCase) {
    struct Row {
        const char* name;
        char32_t ch;
        // One character folds to one character, so the capital sharp S becomes ß and not "ss".
        // Both small sigmas meet in σ, and the Kelvin and Ohm signs fold to the letters they look
        // like.
        char32_t fold;
    } rows[] = {
        {"latinA", U'A', U'a'},      {"latinSmallA", U'a', U'a'},   {"acuteE", U'É', U'é'},
        {"cedilla", U'Ç', U'ç'},     {"sigma", U'Σ', U'σ'},         {"finalSigma", U'ς', U'σ'},
        {"accentedEta", U'Ή', U'ή'}, {"zhe", U'Ж', U'ж'},           {"yo", U'Ё', U'ё'},
        {"ukrainianYi", U'Ї', U'ї'}, {"capitalSharpS", U'ẞ', U'ß'}, {"sharpS", U'ß', U'ß'},
        {"kelvin", 0x212A, U'k'},    {"ohm", 0x2126, U'ω'},         {"digit", U'5', U'5'},
        {"cjk", U'中', U'中'},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(static_cast<uint32_t>(Text_Fold(r.ch)), static_cast<uint32_t>(r.fold)) << r.name;
    }
}

// Folding a whole string may change its length: ß and SS come out equal, which Text_Fold alone
// cannot achieve. An accent written as a separate mark equals the composed letter, so composition
// is evened out as well.
TEST(TextCase, FoldedStringsMatch) {
    const std::pair<std::string_view, std::string_view> same[] = {
        {"ΚΑΛΗΜΕΡΑ", "καλημερα"}, {"ΟΔΟΣ", "οδος"},       {"ПРИВЕТ", "привет"},
        {"Straße", "STRASSE"},    {"CAFÉ", "cafe\u0301"}, {"Ärger", "ärger"},
    };
    for (auto [a, b] : same) EXPECT_EQ(Text_FoldString(a), Text_FoldString(b)) << a << " / " << b;
    EXPECT_EQ(Text_FoldString("ПРИВЕТ"), "привет");
    // Words that differ in one letter must stay apart, or a fold that loses letters would pass the
    // pairs above.
    EXPECT_NE(Text_FoldString("ΚΑΛΗ"), Text_FoldString("ΚΑΛΟ"));
    EXPECT_EQ(Text_FoldString(""), "");
    // An invalid byte takes its CP437 glyph, here the no-break space of FF, just as in decoding.
    EXPECT_EQ(Text_FoldString("A\xFF"), "a\u00A0");
}

// A letter and its separate accent become the one composed character, and text that is composed
// already comes back unchanged.
TEST(TextCase, Normalised) {
    EXPECT_EQ(Text_Nfc("cafe\u0301"), "café");
    EXPECT_EQ(Text_Nfc("\u0391\u0301"), "Ά");
    EXPECT_EQ(Text_Nfc("already é"), "already é");
    EXPECT_EQ(Text_Nfc("\xFF"), "\u00A0");
}

} // namespace
