// How attribute bytes and cursor shapes show on a terminal: the colour pairs of
// each look, the monochrome rules, the cursor-shape rule.
#include "platform/common/color.h"
#include "platform/common/cursor.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// curses numbers its colours black 0, red 1, green 2, yellow 3, blue 4,
// magenta 5, cyan 6, white 7, and 8 to 15 the bright ones.
TEST(ColorTable, PcColoursInCursesOrder) {
    // The two orders swap the bits for red and blue: PC blue 1 is curses 4, and PC cyan 3 (blue
    // and green) is 6. Bright colours keep their 8, so 9 becomes 12.
    const std::pair<int, int> rows[] = {
        {0, 0}, {1, 4},  {2, 2},   {3, 6},   {4, 1},  {5, 5},   {6, 3},   {7, 7},
        {8, 8}, {9, 12}, {10, 10}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15},
    };
    for (auto [pc, curses] : rows) EXPECT_EQ(Color_Curses(pc), curses) << "PC colour " << pc;
}

TEST(ColorTable, SchemeFollowsTheTerminalsColoursAndPairs) {
    struct Row {
        int colors, pairs;
        ColorScheme want;
    };
    // The 128 colour pairs are numbered from 1, so with pair 0 the terminal must offer 129; one
    // fewer falls back to 64 pairs, and fewer than 64 to monochrome.
    const Row rows[] = {
        {256, 65536, ColorScheme::Pairs128}, {16, 129, ColorScheme::Pairs128},
        {16, 128, ColorScheme::Pairs64},     {8, 64, ColorScheme::Pairs64},
        {8, 63, ColorScheme::Mono},          {0, 0, ColorScheme::Mono},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Color_Scheme(r.colors, r.pairs), r.want) << r.colors << "/" << r.pairs;
    // These video modes force monochrome whatever the terminal can do; modes 1 and 3 keep the
    // terminal's scheme but cannot add colour to a monochrome one.
    for (int mode : {0, 2, 7})
        EXPECT_EQ(Color_SchemeFor(ColorScheme::Pairs128, mode), ColorScheme::Mono) << mode;
    for (int mode : {1, 3})
        EXPECT_EQ(Color_SchemeFor(ColorScheme::Pairs64, mode), ColorScheme::Pairs64) << mode;
    EXPECT_EQ(Color_SchemeFor(ColorScheme::Mono, 3), ColorScheme::Mono);
}

// Every attribute byte lands on a pair that is set up with its colours, bright
// foregrounds as bold only where the terminal has 8 colours.
TEST(ColorTable, EveryAttributeLandsOnAnInitialisedPair) {
    for (ColorScheme scheme : {ColorScheme::Pairs128, ColorScheme::Pairs64}) {
        bool eight = scheme == ColorScheme::Pairs64;
        std::map<int, std::pair<int, int>> pairs;
        for (const PairColors& p : Color_Pairs(scheme)) {
            EXPECT_TRUE(pairs.emplace(p.pair, std::make_pair(p.fg, p.bg)).second)
                << "pair " << p.pair << " twice";
        }
        // Eight backgrounds times 16 foregrounds, or times 8 where brightness is left to bold.
        EXPECT_EQ(pairs.size(), eight ? 64u : 128u);
        for (int a = 0; a < 256; ++a) {
            CellLook look = Color_Look(scheme, static_cast<uint8_t>(a));
            auto it = pairs.find(look.pair);
            // The iterator is dereferenced below, so a missing pair has to end the test here.
            ASSERT_NE(it, pairs.end()) << "attribute " << a << " uses pair " << look.pair;
            // Bits 0 to 3 are the foreground, 4 to 6 the background and 7 the blink. For 0x9E that
            // is 14 on 1, blinking; with eight colours the foreground becomes 14 & 7 = 6, curses
            // 3, shown bold.
            int fg = a & 15;
            int bg = (a >> 4) & 7;
            EXPECT_EQ(it->second.first, Color_Curses(eight ? fg & 7 : fg)) << "attribute " << a;
            EXPECT_EQ(it->second.second, Color_Curses(bg)) << "attribute " << a;
            EXPECT_EQ(look.bold, eight && (a & 8) != 0) << "attribute " << a;
            EXPECT_EQ(look.blink, (a & 0x80) != 0) << "attribute " << a;
            EXPECT_FALSE(look.reverse || look.underline || look.invisible) << "attribute " << a;
            if (!eight) {
                EXPECT_GE(look.pair, 1) << "pair 0 is the terminal's default colours";
                EXPECT_LE(look.pair, 128) << "must fit 129 pairs";
            } else {
                EXPECT_LT(look.pair, 64);
            }
        }
    }
}

// Pair 0 is what the terminal sets up with assume_default_colors: grey on
// black must be that pair, or such cells would come out black on black.
TEST(ColorTable, GreyOnBlackIsPairZeroWithEightColours) {
    CellLook look = Color_Look(ColorScheme::Pairs64, 0x07);
    EXPECT_EQ(look.pair, 0);
    EXPECT_FALSE(look.bold);
    for (const PairColors& p : Color_Pairs(ColorScheme::Pairs64)) {
        // Were pair 0 not in the list, this loop would check nothing; the test above covers that,
        // since attribute 0x07 must find its pair there.
        if (p.pair == 0) {
            EXPECT_EQ(std::make_pair(p.fg, p.bg), std::make_pair(7, 0));
        }
    }
    // 0x1E and 0x16 differ in the bright bit alone, so with eight colours they share a pair and
    // bold tells them apart, while the larger scheme gives them separate pairs.
    CellLook bright = Color_Look(ColorScheme::Pairs64, 0x1E); // yellow on blue
    EXPECT_EQ(bright.pair, Color_Look(ColorScheme::Pairs64, 0x16).pair);
    EXPECT_TRUE(bright.bold);
    EXPECT_NE(Color_Look(ColorScheme::Pairs128, 0x1E).pair,
              Color_Look(ColorScheme::Pairs128, 0x16).pair);
}

TEST(ColorTable, MonochromeRows) {
    struct Row {
        uint8_t attr;
        bool invisible, underline, bold, reverse, blink;
    };
    // Black on black hides the text and drops the other effects, so 0x08 is not bold and 0x80 does
    // not blink. Foreground 1 underlines, and 0x70 reverses. Other colours show as plain text, as
    // 0x17 does.
    const Row rows[] = {
        {0x00, true, false, false, false, false},  {0x01, false, true, false, false, false},
        {0x07, false, false, false, false, false}, {0x09, false, true, true, false, false},
        {0x0F, false, false, true, false, false},  {0x70, false, false, false, true, false},
        {0x87, false, false, false, false, true},  {0x78, false, false, true, true, false},
        {0x08, true, false, false, false, false},  {0x80, true, false, false, false, false},
        {0xF0, false, false, false, true, true},   {0x17, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        CellLook look = Color_Look(ColorScheme::Mono, r.attr);
        // The trace names the attribute in whichever of the checks below fails.
        SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{r.attr});
        EXPECT_EQ(look.pair, 0);
        EXPECT_EQ(look.invisible, r.invisible);
        EXPECT_EQ(look.underline, r.underline);
        EXPECT_EQ(look.bold, r.bold);
        EXPECT_EQ(look.reverse, r.reverse);
        EXPECT_EQ(look.blink, r.blink);
    }
}

TEST(CursorShape, Rule) {
    struct Row {
        int mode;
        uint8_t start, end;
        CursorStyle want;
    };
    const Row rows[] = {
        {3, 6, 7, CursorStyle::Normal},    {7, 11, 12, CursorStyle::Normal},
        {7, 6, 7, CursorStyle::Normal},    {3, 8, 8, CursorStyle::Hidden},
        {7, 15, 15, CursorStyle::Hidden},  {7, 14, 14, CursorStyle::Hidden},
        {7, 8, 8, CursorStyle::Block},     {7, 13, 13, CursorStyle::Block},
        {3, 11, 12, CursorStyle::Hidden},  {3, 7, 6, CursorStyle::Hidden},
        {3, 0x20, 7, CursorStyle::Hidden}, {3, 0x26, 0x27, CursorStyle::Hidden},
        {3, 0, 7, CursorStyle::Block},     {3, 0, 0, CursorStyle::Block},
        {3, 7, 7, CursorStyle::Block},     {2, 6, 7, CursorStyle::Normal},
        {3, 6, 0x27, CursorStyle::Normal},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Cursor_Style(r.mode, r.start, r.end), r.want)
            << "mode " << r.mode << " shape (" << int{r.start} << "," << int{r.end} << ")";
    }
}

} // namespace
