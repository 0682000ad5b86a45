// The matcher every search uses: the pattern made ready once, its matches in
// a page's lines placed in the cells the pager shows, and case that counts
// only for a pattern with a capital letter unless folding is forced.
#include "base/match.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Match, InLinesPlacesEachMatchInCells) {
    const char* lines[] = {"a\tCaf\xC3\xA9", "\xE2\x95\x90 caf\xC3\xA9 caf\xC3\xA9", nullptr};
    EXPECT_TRUE(Find_InLinesPrepared(lines, Find_Prepare("CAF\xC3\x89")).empty())
        << "a capital makes case count";
    std::vector<FindMatch> m = Find_InLinesPrepared(lines, Find_Prepare("caf\xC3\xA9"));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].line, 0);
    EXPECT_EQ(m[0].col, 8) << "after the tab";
    EXPECT_EQ(m[0].cols, 4);
    EXPECT_EQ(m[1].line, 1);
    EXPECT_EQ(m[1].col, 2);
    EXPECT_EQ(m[2].col, 7);
}

// What is matched is the prepared pattern, not its text made ready anew: a
// pattern folded on purpose keeps ignoring case wherever it is handed.
TEST(Match, ThePreparedPatternIsWhatMatches) {
    const char* lines[] = {"an apple", nullptr};
    FindPattern p = Find_Prepare("APPLE");
    EXPECT_TRUE(Find_InLinesPrepared(lines, p).empty());
    Find_FoldAlways(&p);
    EXPECT_EQ(p.text, "APPLE");
    EXPECT_EQ(Find_InLinesPrepared(lines, p).size(), 1u);
    int64_t before = Find_Preparations();
    Find_InLinesPrepared(lines, p);
    EXPECT_EQ(Find_Preparations(), before) << "matching makes nothing ready";
    Find_Prepare("x");
    EXPECT_EQ(Find_Preparations(), before + 1);
}

} // namespace
