// The link markup of a line: what it shows, where each link lies in bytes and
// columns, and what it names.
#include "help/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Want {
    int col;
    int cols;
    const char* shownPart; // the link's own shown text
    const char* target;
};

TEST(LinkMarkup, Table) {
    struct Case {
        const char* what;
        std::string line;
        const char* shown;
        std::vector<Want> links;
        int unclosed;
    } const cases[] = {
        {"plain", "no markup here", "no markup here", {}, 0},
        {"name shown",
         "see {Finding things}.",
         "see Finding things.",
         {{4, 14, "Finding things", "Finding things"}},
         0},
        {"shown text",
         "{the keys|Keys} and {more|Other}",
         "the keys and more",
         {{0, 8, "the keys", "Keys"}, {13, 4, "more", "Other"}},
         0},
        {"a bar in the name", "{a|b|c}", "a", {{0, 1, "a", "b|c"}}, 0},
        {"empty shown text shows the name", "{|Keys}", "Keys", {{0, 4, "Keys", "Keys"}}, 0},
        {"double brace", "a {{ b {{x}", "a { b {x}", {}, 0},
        {"double brace before a link", "{{{Keys}", "{Keys", {{1, 4, "Keys", "Keys"}}, 0},
        {"unclosed", "set {x = 1", "set {x = 1", {}, 1},
        {"unclosed after a link", "{A} then {b", "A then {b", {{0, 1, "A", "A"}}, 1},
        {"closing brace alone", "a } b", "a } b", {}, 0},
        {"empty braces stand", "f() {}", "f() {}", {}, 0},
        {"empty target stands", "{text|}", "{text|}", {}, 0},
        {"UTF-8 before and in a link",
         "Ωμέγα {Καφές|Café} ☃",
         "Ωμέγα Καφές ☃",
         {{6, 5, "Καφές", "Café"}},
         0},
        {"wide characters count two columns", "日本 {語}", "日本 語", {{5, 2, "語", "語"}}, 0},
        {"a tab before the link", "a\t{B}", "a\tB", {{8, 1, "B", "B"}}, 0},
        {"a link to a missing screen is still markup",
         "{Nowhere}",
         "Nowhere",
         {{0, 7, "Nowhere", "Nowhere"}},
         0},
    };
    for (const Case& c : cases) {
        LinkLine out;
        Links_Parse(c.line, &out);
        EXPECT_EQ(out.shown, c.shown) << c.what;
        EXPECT_EQ(Links_Shown(c.line), c.shown) << c.what;
        EXPECT_EQ(out.unclosed, c.unclosed) << c.what;
        ASSERT_EQ(out.links.size(), c.links.size()) << c.what;
        for (size_t i = 0; i < c.links.size(); ++i) {
            const LinkSpan& got = out.links[i];
            EXPECT_EQ(got.col, c.links[i].col) << c.what << " link " << i;
            EXPECT_EQ(got.cols, c.links[i].cols) << c.what << " link " << i;
            EXPECT_EQ(
                out.shown.substr(static_cast<size_t>(got.byte), static_cast<size_t>(got.bytes)),
                c.links[i].shownPart)
                << c.what << " link " << i;
            EXPECT_EQ(got.target, c.links[i].target) << c.what << " link " << i;
        }
    }
}

// A line longer than a piece is read as pieces of 254 characters, and a link
// never spans two lines: the brace cut from its closing brace shows as it
// stands on the first piece, the rest on the second.
TEST(LinkMarkup, PieceBoundaryCutsTheLink) {
    std::string first = std::string(250, 'a') + "{Tar";
    std::string second = "get}";
    LinkLine a, b;
    Links_Parse(first, &a);
    Links_Parse(second, &b);
    EXPECT_EQ(a.shown, first);
    EXPECT_TRUE(a.links.empty());
    EXPECT_EQ(a.unclosed, 1);
    EXPECT_EQ(b.shown, second);
    EXPECT_TRUE(b.links.empty());
    // A link that ends right at the piece's end stays whole.
    std::string whole = std::string(246, 'a') + "{Target}";
    LinkLine c;
    Links_Parse(whole, &c);
    ASSERT_EQ(c.links.size(), 1u);
    EXPECT_EQ(c.links[0].col, 246);
    EXPECT_EQ(c.links[0].target, "Target");
}

} // namespace
