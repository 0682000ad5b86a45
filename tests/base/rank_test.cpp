// The ranking of names against a typed text: each rank from a table, the order
// of the list (rank, then the names' own order), and a text that grows or
// shrinks giving what a fresh filter gives.
#include "base/rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name and the text are both folded before Rank_Classify sees them, so the table can mix cases
// freely. A name gets the best rank that fits: "bc" sits inside "abcabc" first, but the later
// "x-bc" lifts it to WordStart. InOrder needs just the letters in sequence, as s, t, u in "Setting
// up".
TEST(Rank, EachNameInItsRank) {
    const struct {
        const char* name;
        const char* text;
        RankClass want;
    } cases[] = {
        {"Screens", "screens", RankClass::Equal},
        {"SCREENS", "Screens", RankClass::Equal},
        {"Screens", "scr", RankClass::Prefix},
        {"Writing screens", "scr", RankClass::WordStart},
        {"sort-invocation", "inv", RankClass::WordStart},
        {"Files (and screens)", "scr", RankClass::WordStart},
        {"Subscreens", "scr", RankClass::Anywhere},
        {"abcabc x-bc", "bc", RankClass::WordStart}, // a later place starts a word
        {"Setting up", "stu", RankClass::InOrder},
        {"sort invocation", "sinv", RankClass::InOrder},
        {"Screens", "sx", RankClass::None},
        {"Sc", "scr", RankClass::None},
        {"Caf\xC3\xA9 au lait", "CAF\xC3\x89", RankClass::Prefix},
        {"\xCE\x9F\xCE\xB8\xCF\x8C\xCE\xBD\xCE\xB7", "\xCE\xB8\xCE\xBD", RankClass::InOrder},
        {"\xCE\xB1\xCE\xB2", "\xCE\xB1\xCE\xB3", RankClass::None},
        {"x\xC3\xA9y", "\xC3\xA9", RankClass::Anywhere}, // é inside a word
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rank_Classify(Rank_Fold(c.name), Rank_Fold(c.text)), c.want)
            << c.name << " / " << c.text;
        // Rank_ClassifyAscii takes the name unfolded, so it is held to the same answer only where
        // name and text are both plain ASCII; one byte with the high bit set rules the row out.
        bool ascii = true;
        for (const char* p = c.name; *p != '\0'; ++p) ascii = ascii && (*p & 0x80) == 0;
        for (const char* p = c.text; *p != '\0'; ++p) ascii = ascii && (*p & 0x80) == 0;
        if (ascii) {
            EXPECT_EQ(Rank_ClassifyAscii(c.name, Rank_Fold(c.text)), c.want)
                << "unfolded: " << c.name << " / " << c.text;
        }
    }
}

// The ranked entries are positions in the order of adding, so the vector given here must be the
// one the list was filled from.
std::vector<std::string> Names(const RankList& list, const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (uint32_t i : list.ranked) out.push_back(all[i]);
    return out;
}

TEST(Rank, ListedByRankThenInTheirOrder) {
    std::vector<std::string> all = {"Subscreens", "Screens two", "Sorting", "Writing screens",
                                    "screens",    "Screens one", "Hex",     "S c r"};
    RankList list;
    for (const std::string& n : all) Rank_Add(&list, n);
    Rank_Filter(&list, "Screens");
    EXPECT_EQ(Names(list, all), (std::vector<std::string>{"screens", "Screens two", "Screens one",
                                                          "Writing screens", "Subscreens"}));
    // "screens" was Equal to the longer text and came first; for "scr" it is a mere Prefix and
    // falls back to its own place between the names at 1 and 5.
    Rank_Filter(&list, "scr");
    EXPECT_EQ(Names(list, all),
              (std::vector<std::string>{"Screens two", "screens", "Screens one", "Writing screens",
                                        "Subscreens", "S c r"}));
    Rank_Filter(&list, "");
    EXPECT_EQ(Names(list, all), all) << "no text lists every name in order";
    EXPECT_EQ(Rank_Count(list), 8);
}

// Typing on, deleting and typing something else all give what a fresh list gives.
TEST(Rank, GrowingAndShrinkingTextsAgreeWithAFreshFilter) {
    std::vector<std::string> all;
    for (int i = 0; i < 300; ++i)
        all.push_back((i % 3 == 0   ? "Alpha "
                       : i % 3 == 1 ? "beta-al "
                                    : "gamma") +
                      std::to_string(i));
    RankList typed;
    for (const std::string& n : all) Rank_Add(&typed, n);
    // The steps grow a text, shorten it, replace it and end empty; "g5" matches names such as
    // "gamma5" by InOrder alone.
    const char* texts[] = {"a", "al", "alp", "al", "a", "b", "be", "bet", "1", "12", "g5", ""};
    for (const char* t : texts) {
        Rank_Filter(&typed, t);
        // The typed list carries its state from step to step while this one is filled anew, so a
        // name wrongly dropped or kept by an earlier text shows up as a difference.
        RankList fresh;
        for (const std::string& n : all) Rank_Add(&fresh, n);
        Rank_Filter(&fresh, t);
        EXPECT_EQ(typed.ranked, fresh.ranked) << t;
    }
}

} // namespace
