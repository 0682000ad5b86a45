// A translated help file against its original, by position: menus and their
// items are errors where they differ, screens' order and length warnings;
// each line names the original's file and line as well.
#include "help/reference.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Line numbers: Top 3, its items 4-6; Sub 8, its items 9-10; Alpha 12 (four
// lines); Beta 18 (two lines).
const std::string Original = "Title\n::MENU\nTop\nLeave\nAlpha\nSub\n::MENU\nSub\nBack\nBeta\n"
                             "::SCREEN\nAlpha\na1\na2\na3\na4\n::SCREEN\nBeta\nb1\nb2\n::END\n";

std::string Translation(const std::string& top = "Arxh\nFeugw\nAlfa\nYpo\n",
                        const std::string& sub = "Ypo\nPisw\nVita\n",
                        const std::string& screens = "::SCREEN\nAlfa\nA1\nA2\nA3\nA4\n"
                                                     "::SCREEN\nVita\nB1\nB2\n") {
    // The ::MENU lines are added here, so top and sub begin with the menu's title, while screens
    // brings its own ::SCREEN lines. A third menu can still be made by putting a ::MENU line
    // inside sub, as the row "a menu more" does.
    return "Titlos\n::MENU\n" + top + "::MENU\n" + sub + screens + "::END\n";
}

// Flattens the entries to "line: level: text" in list order, so that one vector comparison checks
// position, level, wording and order. Any level other than Error is written as a warning.
std::vector<std::string> Lines(const DiagList& d) {
    std::vector<std::string> out;
    for (const DiagEntry& e : d.entries) {
        out.push_back(std::to_string(e.line) +
                      (e.level == DiagLevel::Error ? ": error: " : ": warning: ") + e.text);
    }
    return out;
}

// One case: the translation's whole text and the complete list of messages it must give. An empty
// list means the comparison must stay silent.
struct RefRow {
    const char* what;
    std::string translation;
    std::vector<std::string> expected; // "@" is the original's path
};

class HelpRefTest : public HeadlessTest {
protected:
    // Puts the path held in original in place of each '@', because the temporary directory's path
    // is not known when the rows are written. The test must set original first, and a row cannot
    // hold a literal '@'.
    std::vector<std::string> Expected(const std::vector<std::string>& rows) {
        std::vector<std::string> out;
        for (const std::string& r : rows) {
            std::string line;
            for (char c : r) line += c == '@' ? original : std::string(1, c);
            out.push_back(line);
        }
        return out;
    }
    TempDir dir;
    // Empty until a test sets it. The same string goes to HelpRef_File and into the expected
    // messages, so the two paths agree exactly.
    std::string original;
};

TEST_F(HelpRefTest, TranslationComparedByPosition) {
    original = dir.File("tavrino.hlp");
    dir.Write("tavrino.hlp", Original);
    // Repeats the default screens of Translation, because the row "a screen more" has to append to
    // them and a default argument cannot be reached from here.
    const std::string faithfulScreens = "::SCREEN\nAlfa\nA1\nA2\nA3\nA4\n::SCREEN\nVita\nB1\nB2\n";
    const RefRow rows[] = {
        {"screen for screen", Translation(), {}},
        {"an item more",
         Translation("Arxh\nFeugw\nAlfa\nYpo\n", "Ypo\nPisw\nVita\nAlfa\n"),
         {"8: error: menu \"Ypo\" has 3 items where the original's \"Sub\" has 2 (@:8)"}},
        {"an item fewer",
         Translation("Arxh\nFeugw\nAlfa\n", "Ypo\nPisw\nVita\n"),
         {"3: error: menu \"Arxh\" has 2 items where the original's \"Top\" has 3 (@:3)"}},
        {"a screen where the original opens a menu",
         Translation("Arxh\nFeugw\nAlfa\nVita\n"),
         {"6: error: item \"Vita\" opens a screen where the original's \"Sub\" opens a menu "
          "(@:6)"}},
        {"a menu where the original opens a screen",
         Translation("Arxh\nFeugw\nYpo\nYpo\n"),
         {"5: error: item \"Ypo\" opens a menu where the original's \"Alpha\" opens a screen "
          "(@:5)"}},
        {"an item that opens nothing",
         Translation("Arxh\nFeugw\nAlfaa\nYpo\n"),
         {"5: error: item \"Alfaa\" opens nothing where the original's \"Alpha\" opens a screen "
          "(@:5)"}},
        {"screens in another order",
         Translation("Arxh\nFeugw\nAlfa\nYpo\n", "Ypo\nPisw\nVita\n",
                     "::SCREEN\nVita\nB1\nB2\n::SCREEN\nAlfa\nA1\nA2\nA3\nA4\n"),
         {"5: warning: item \"Alfa\" opens screen 2 of the file where the original's \"Alpha\" "
          "opens screen 1 (@:5)",
          "10: warning: item \"Vita\" opens screen 1 of the file where the original's \"Beta\" "
          "opens screen 2 (@:10)"}},
        {"a screen under half",
         Translation("Arxh\nFeugw\nAlfa\nYpo\n", "Ypo\nPisw\nVita\n",
                     "::SCREEN\nAlfa\nA1\n::SCREEN\nVita\nB1\nB2\n"),
         {"12: warning: screen \"Alfa\" has 1 lines, under half the 4 of the original's "
          "\"Alpha\" (@:12)"}},
        {"half is enough",
         Translation("Arxh\nFeugw\nAlfa\nYpo\n", "Ypo\nPisw\nVita\n",
                     "::SCREEN\nAlfa\nA1\nA2\n::SCREEN\nVita\nB1\nB2\n"),
         {}},
        {"a screen over twice",
         Translation("Arxh\nFeugw\nAlfa\nYpo\n", "Ypo\nPisw\nVita\n",
                     "::SCREEN\nAlfa\nA1\nA2\nA3\nA4\n::SCREEN\nVita\nB1\nB2\nB3\nB4\nB5\n"),
         {"18: warning: screen \"Vita\" has 5 lines, over twice the 2 of the original's \"Beta\" "
          "(@:18)"}},
        {"a screen more",
         Translation("Arxh\nFeugw\nAlfa\nYpo\n", "Ypo\nPisw\nVita\n",
                     faithfulScreens + "::SCREEN\nGamma\nG1\n"),
         {"22: warning: 3 screens where the original has 2 (@:18)"}},
        {"a menu more",
         Translation("Arxh\nFeugw\nAlfa\nYpo\n", "Ypo\nPisw\nVita\n::MENU\nAllo\nPisw\nAlfa\n"),
         {"12: error: 3 menus where the original has 2 (@:8)"}},
    };
    for (const RefRow& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row overwrites the same translation; the original, written once above, stays as it
        // is.
        dir.Write("tavrino.el.hlp", r.translation);
        // A new list for each row keeps its entries and counters apart from those of the row
        // before.
        DiagList diag;
        ASSERT_TRUE(HelpRef_File(original.c_str(), dir.File("tavrino.el.hlp").c_str(),
                                 HelpCheckOptions{}, &diag));
        // The whole lists are compared, so an unexpected extra message fails the row as surely as
        // a missing one.
        EXPECT_EQ(Lines(diag), Expected(r.expected));
        // The list's own counters are checked against the expected rows: those containing ":
        // error: " are errors and the rest warnings. The swapped screens, for example, must count
        // 0 errors and 2 warnings.
        long long errors = 0;
        for (const std::string& e : r.expected) errors += e.find(": error: ") != std::string::npos;
        EXPECT_EQ(diag.errors, errors);
        EXPECT_EQ(diag.warnings, static_cast<long long>(r.expected.size()) - errors);
    }
}

TEST_F(HelpRefTest, UnreadableFiles) {
    dir.Write("t.hlp", Translation());
    DiagList diag;
    // Only the path is made; nothing is written there, so opening it fails.
    std::string missing = dir.File("missing.hlp");
    EXPECT_TRUE(
        HelpRef_File(missing.c_str(), dir.File("t.hlp").c_str(), HelpCheckOptions{}, &diag));
    EXPECT_EQ(Lines(diag), std::vector<std::string>{"1: error: the original \"" + missing +
                                                    "\" cannot be read to compare with"});
    DiagList none;
    EXPECT_FALSE(
        HelpRef_File(dir.File("t.hlp").c_str(), missing.c_str(), HelpCheckOptions{}, &none));
}

// Links are held by the screen they lead to, by position: the translation's
// screen links to its own screen at the position the original's link opens.
TEST_F(HelpRefTest, LinksFollowThePositionOfTheScreenTheyOpen) {
    // Built in memory, since HelpRef_Compare takes outlines and links already read. The name given
    // here is the one the message prints.
    HelpRefFile a{"orig.hlp", {}, {}};
    a.outline.screens = {
        {"Alpha", 10, 0, 3, false}, {"Beta", 20, 0, 3, false}, {"Gamma", 30, 0, 3, false}};
    // One list per screen, in screen order, each link with its target's title and its line.
    // "Nowhere" names no screen of the outline, so it has no position to compare and must give no
    // warning.
    a.links = {{{"Gamma", 11}, {"Beta", 12}}, {{"Nowhere", 21}}, {}};
    HelpRefFile b{"tr.hlp", {}, {}};
    b.outline.screens = {
        {"Alfa", 110, 0, 3, false}, {"Vita", 120, 0, 3, false}, {"Gama", 130, 0, 3, false}};
    b.links = {{{"Gama", 111}}};
    DiagList diag;
    HelpRef_Compare(a, b, &diag);
    EXPECT_EQ(Lines(diag),
              std::vector<std::string>{"110: warning: screen \"Alfa\" has no link to screen 2 "
                                       "(\"Vita\"), which the original's \"Alpha\" links to "
                                       "(orig.hlp:12)"});
}

// The links of files that opted in are read from their pages: a translation's
// page that lacks a link of the original is said so.
TEST_F(HelpRefTest, LinksReadFromThePages) {
    const std::string linked = "::LINKS\n::MENU\nTop\nLeave\nAlpha\nBeta\n"
                               "::SCREEN\nAlpha\nsee {Beta}\n::SCREEN\nBeta\nb\n::END\n";
    const std::string faithful = "::LINKS\n::MENU\nArxh\nFeugw\nAlfa\nVita\n"
                                 "::SCREEN\nAlfa\nde {to B|Vita}\n::SCREEN\nVita\nb\n::END\n";
    std::string lacking = faithful;
    lacking.replace(lacking.find("{to B|Vita}"), 11, "to B");
    dir.Write("orig.hlp", linked);
    for (const auto& [text, want] : {std::pair<std::string, size_t>{faithful, 0},
                                     std::pair<std::string, size_t>{lacking, 1}}) {
        dir.Write("tr.hlp", text);
        DiagList diag;
        ASSERT_TRUE(HelpRef_File(dir.File("orig.hlp").c_str(), dir.File("tr.hlp").c_str(),
                                 HelpCheckOptions{}, &diag));
        // The message is built only on failure. With want at 0 a failure means there is at least
        // one entry, so [0] exists; with want at 1 the list may be empty, so nothing is indexed.
        ASSERT_EQ(diag.entries.size(), want) << (want ? "" : Lines(diag)[0]);
        if (want > 0) {
            EXPECT_NE(Lines(diag)[0].find("8: warning: screen \"Alfa\" has no link to screen 2"),
                      std::string::npos)
                << Lines(diag)[0];
        }
    }
}

// The shipped Greek manual is the English one screen for screen, and clean.
TEST(HelpRefData, ShippedTranslationMatchesItsOriginal) {
    const std::string data = std::string(TAVRINO_SOURCE_DIR) + "/data/";
    const std::string english = data + "tavrino.hlp";
    const std::string greek = data + "tavrino.el.hlp";
    // Shared by the file's own check and the comparison, so the one test for an empty list below
    // covers both.
    DiagList diag;
    ASSERT_TRUE(HelpCheck_File(greek.c_str(), HelpCheckOptions{}, &diag));
    ASSERT_TRUE(HelpRef_File(english.c_str(), greek.c_str(), HelpCheckOptions{}, &diag));
    EXPECT_EQ(Lines(diag), std::vector<std::string>{});
    HelpOutline a;
    HelpOutline b;
    ASSERT_TRUE(HelpCheck_Scan(english.c_str(), HelpCheckOptions{}, &a, nullptr));
    ASSERT_TRUE(HelpCheck_Scan(greek.c_str(), HelpCheckOptions{}, &b, nullptr));
    // Counted from separate scans, so equal numbers of screens and menus do not rest on the
    // comparison's silence alone.
    EXPECT_EQ(a.screens.size(), b.screens.size());
    EXPECT_EQ(a.menus.size(), b.menus.size());
}

} // namespace
