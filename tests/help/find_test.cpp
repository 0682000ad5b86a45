// Finding text: smart case and folding in every script, CP437 and UTF-8 twins,
// the order and places of the results over every screen, a help file changed
// on disk since it was loaded, and screens named loosely.
#include "base/text.h"
#include "help/find.h"
#include "help/support.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// "line:col+cols" for every match.
std::string Places(const std::vector<FindMatch>& ms) {
    std::string out;
    for (const FindMatch& m : ms) {
        if (!out.empty()) out += ' ';
        out += std::to_string(m.line) + ":" + std::to_string(m.col) + "+" + std::to_string(m.cols);
    }
    return out;
}

std::string InLines(std::vector<std::string> lines, const std::string& pattern) {
    std::vector<const char*> ptrs;
    for (const std::string& l : lines) ptrs.push_back(l.c_str());
    ptrs.push_back(nullptr);
    return Places(Find_InLines(ptrs.data(), pattern));
}

struct LineCase {
    const char* name;
    std::vector<std::string> lines;
    const char* pattern;
    const char* places;
};

TEST(FindLines, Table) {
    const LineCase cases[] = {
        {"lowerAnyCase", {"Abc abc ABC"}, "abc", "0:0+3 0:4+3 0:8+3"},
        {"capitalExact", {"Abc abc ABC"}, "Abc", "0:0+3"},
        {"upperExact", {"Abc abc ABC"}, "ABC", "0:8+3"},
        {"greek", {"ΣΟΦΊΑ σοφία"}, "σοφία", "0:0+5 0:6+5"},
        {"finalSigma", {"ΛΌΓΟΣ λόγος"}, "λόγος", "0:0+5 0:6+5"},
        {"greekCapital", {"ΣΟΦΊΑ σοφία"}, "Σοφία", ""},
        {"cyrillic", {"ПРИВЕТ мир", "привет"}, "привет", "0:0+6 1:0+6"},
        {"kelvinFolds", {"5 \u212A here"}, "5 k", "0:0+3"},
        {"tabColumns", {"a\tbc"}, "bc", "0:8+2"},
        {"wideColumns", {"日本x"}, "x", "0:4+1"},
        {"noOverlap", {"aaaa"}, "aa", "0:0+2 0:2+2"},
        {"plainNotRegex", {"a.c abc"}, "a.c", "0:0+3"},
        {"manyLines", {"x", "", "yx", "z"}, "x", "0:0+1 2:1+1"},
        {"noMatch", {"abc"}, "abd", ""},
        {"empty", {"abc"}, "", ""},
        {"controlsDropped",
         {"abc"},
         "a\x01"
         "bc",
         "0:0+3"},
    };
    for (const LineCase& c : cases) EXPECT_EQ(InLines(c.lines, c.pattern), c.places) << c.name;
}

TEST(FindLines, PatternCap) {
    FindPattern p = Find_Prepare(std::string(300, 'a'));
    EXPECT_EQ(p.key.size(), static_cast<size_t>(Find_PatternMax));
    // Characters, not bytes, are counted.
    FindPattern greek = Find_Prepare(std::string(300, 'a').replace(0, 1, "λ"));
    EXPECT_EQ(greek.key.size(), static_cast<size_t>(Find_PatternMax));
    // What is cut off is not matched.
    std::string line(255, 'a');
    std::string longer = std::string(255, 'a') + "bbbb";
    EXPECT_EQ(InLines({line}, longer), "0:0+255");
}

TEST(FindLines, StepsWrap) {
    std::vector<FindMatch> ms(3);
    ms[0].line = 2;
    ms[1].line = 5;
    ms[2].line = 9;
    bool wrapped = false;
    EXPECT_EQ(Find_Step(ms, 2, true, &wrapped), 0);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(Find_Step(ms, 0, false, &wrapped), 2);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(Find_Step(ms, 0, true, &wrapped), 1);
    EXPECT_FALSE(wrapped);
    EXPECT_EQ(Find_FirstFrom(ms, 3), 1);
    EXPECT_EQ(Find_FirstFrom(ms, 5), 1);
    EXPECT_EQ(Find_FirstFrom(ms, 10), 0); // past the last: round to the first
    EXPECT_EQ(Find_Step({}, 0, true, &wrapped), -1);
    EXPECT_EQ(Find_FirstFrom({}, 0), -1);
}

// ---- Every screen ------------------------------------------------------------

class FindTest : public HelpTest {
protected:
    std::string path;

    void LoadHelp(const std::string& screens, const std::string& menus = "") {
        path = WriteHelp("::MENU\nTop\nQuit\n" + menus + screens);
        ASSERT_EQ(Load(path), 0);
    }

    // "name@line:col" per hit (line -1 for a name only), name hits marked with *.
    std::string Hits(const std::string& pattern) {
        FindResults r = Find_AllScreens(pattern, nullptr, nullptr);
        std::string out;
        for (size_t i = 0; i < r.hits.size(); ++i) {
            const FindHit& h = r.hits[i];
            if (!out.empty()) out += ' ';
            out += std::string(i < r.nameHits ? "*" : "") + h.screen->name + "@" +
                   std::to_string(h.line) + ":" + std::to_string(h.col);
        }
        return out;
    }
};

TEST_F(FindTest, OrderAndFirstLine) {
    LoadHelp("::SCREEN\nAlpha\nnothing here\nthe gamma ray\ngamma again\n"
             "::SCREEN\nGamma rules\nno word\n"
             "::SCREEN\nBeta\n\tgamma after a tab\n"
             "::SCREEN\ngamma last\nplain\n::END\ngamma after the end\n");
    // Name hits first in file order, then text hits in file order.
    EXPECT_EQ(Hits("gamma"), "*Gamma rules@-1:-1 *gamma last@-1:-1 Alpha@1:4 Beta@0:8");
    EXPECT_EQ(Hits("Gamma"), "*Gamma rules@-1:-1");
    EXPECT_EQ(Hits("after the end"), "");
    EXPECT_EQ(Hits("ray"), "Alpha@1:10");
}

// A search reads the file the pages come from: another file renamed over the
// path is not searched through the old records; the viewer notices the change
// before it searches, and then searches the new file through its own records.
TEST_F(FindTest, ASearchNeverReadsAnotherFileThanThePages) {
    LoadHelp("::SCREEN\nOld one\nthe text\n::SCREEN\nOld two\nthe rest\n::END\n");
    HelpState.loaded = 1;
    const std::string before = Hits("the");
    EXPECT_EQ(before, "Old one@0:0 Old two@0:0");
    // The same size, other names and text at other places.
    dir.Write("new.hlp",
              "::MENU\nTop\nQuit\n::SCREEN\nN1\nxx\nthe new\n::SCREEN\nN2\nthe two\n::END\n");
    ASSERT_EQ(std::rename(dir.File("new.hlp").c_str(), path.c_str()), 0);
    EXPECT_EQ(Hits("the"), before) << "the open file is searched";
    EXPECT_EQ(Hits("new"), "");

    PushEnter(); // the box that says the file changed
    EXPECT_TRUE(Help_NoticeChange());
    EXPECT_EQ(HelpState.loaded, 1);
    EXPECT_EQ(Hits("the"), "N1@1:0 N2@0:0");
    EXPECT_FALSE(Help_NoticeChange()) << "read anew, the file is the one on disk";
    HelpState.loaded = 0;
}

TEST_F(FindTest, EveryLineOfEveryScreen) {
    std::string screens;
    for (int i = 0; i < 50; ++i) {
        screens += "::SCREEN\nS" + std::to_string(i) + "\n";
        for (int l = 0; l < 30; ++l) screens += "e e e e\n";
    }
    LoadHelp(screens);
    FindResults r = Find_AllScreens("e", nullptr, nullptr);
    ASSERT_EQ(r.hits.size(), 50u);
    EXPECT_EQ(r.nameHits, 0u);
    for (const FindHit& h : r.hits) EXPECT_EQ(h.line, 0) << h.screen->name;
    EXPECT_TRUE(r.complete);
}

TEST_F(FindTest, EmptyPatternDoesNothing) {
    LoadHelp("::SCREEN\nA\ntext\n");
    for (const char* p : {"", "\x01\x02"}) {
        FindResults r = Find_AllScreens(p, nullptr, nullptr);
        EXPECT_TRUE(r.hits.empty());
        EXPECT_EQ(r.searched, 0);
    }
}

bool StopAtOnce(void* context, int64_t, int64_t) {
    ++*static_cast<int*>(context);
    return false;
}

TEST_F(FindTest, ProgressStops) {
    LoadHelp("::SCREEN\nA\nword\n::SCREEN\nB\nword\n");
    int calls = 0;
    FindResults r = Find_AllScreens("word", StopAtOnce, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(r.hits.empty());
}

// The same screens in code page 437 and in UTF-8 give the same results.
TEST_F(FindTest, Cp437AndUtf8Twins) {
    const std::string cp437 = "::SCREEN\nCaf\x82\nLe caf\x82 \x9B 5\n\xC9\xCD\xCD\xBB box\n"
                              "::SCREEN\nNa\xA8ve\n\xA8Qu\x82?\n";
    const std::string utf8 = "::SCREEN\nCafé\nLe café ¢ 5\n╔══╗ box\n"
                             "::SCREEN\nNa¿ve\n¿Qué?\n";
    std::vector<std::string> seen;
    for (const std::string& file : {cp437, utf8}) {
        ForgetIndex();
        LoadHelp(file);
        std::string all;
        for (const char* p : {"café", "CAFÉ", "qué", "QUÉ", "¢ 5", "══╗ box", "box", "é"}) {
            FindResults r = Find_AllScreens(p, nullptr, nullptr);
            all += std::string(p) + ":";
            for (const FindHit& h : r.hits) {
                all += " " + std::to_string(h.line) + "/" + std::to_string(h.col) + "/" +
                       std::to_string(h.cols) + "/" + std::to_string(h.nameCol);
            }
            all += "\n";
        }
        seen.push_back(all);
        Help_Release();
        HelpState = HelpRecord{};
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[0].find("café: 0/3/4/0"), std::string::npos) << seen[0];
    EXPECT_NE(seen[0].find("qué: 0/1/3/-1"), std::string::npos) << seen[0];
}

// Text read the way the pager reads it: a long line in pieces of 254
// characters, a keyword piece ending the text (and, for the loader, the file), CR LF, a lone CR, a
// NUL cutting the line, a Ctrl-Z ending the text.
TEST_F(FindTest, LinesAsTheReaderReadsThem) {
    const std::string longLine = std::string(254, 'x') + "::END\n";
    const std::string pieces = "::SCREEN\nPieces\n" + std::string(250, 'y') + "splitword\n";
    const std::string ends[] = {"::SCREEN\nLong\n" + longLine + "after long\n",
                                "::SCREEN\nCtrlZ\nbefore\x1A"
                                "after z\n"};
    for (int i = 0; i < 2; ++i) {
        const std::string& last = ends[i];
        ForgetIndex();
        // Each line too wide for the screen is reported while loading.
        PushEnters(i == 0 ? 2 : 1);
        LoadHelp("::SCREEN\nCrlf\r\nfirst\r\nlone\rcr here\r\n"
                 "::SCREEN\nNul\nkept" +
                 std::string(1, '\0') + "cut off\nnext\n" + pieces + last);
        EXPECT_EQ(Hits("cr here"), "Crlf@1:5");
        EXPECT_EQ(Hits("first"), "Crlf@0:0");
        EXPECT_EQ(Hits("cut off"), "");
        EXPECT_EQ(Hits("next"), "Nul@1:0");
        // 250 y and "spli" make the first piece; "tword" is the second line.
        EXPECT_EQ(Hits("splitword"), "");
        EXPECT_EQ(Hits("tword"), "Pieces@1:0");
        Help_Release();
        HelpState = HelpRecord{};
    }
    ForgetIndex();
    PushEnter();
    LoadHelp(ends[0]);
    EXPECT_EQ(Hits("after long"), "");
    Help_Release();
    HelpState = HelpRecord{};
    ForgetIndex();
    LoadHelp(ends[1]);
    EXPECT_EQ(Hits("after z"), "");
    EXPECT_EQ(Hits("before"), "CtrlZ@0:0");
}

// A character that the end of a 254-character piece cuts is found where the
// page shows it, at the start of the next piece.
TEST_F(FindTest, CutCharacterAsThePageShowsIt) {
    PushEnter(); // the line is too wide for the screen
    LoadHelp("::SCREEN\nCut\n" + std::string(253, 'a') + "\xCE\xA9TARGET\n::SCREEN\nOther\nx\n");
    EXPECT_EQ(Hits("\xCE\xA9TARGET"), "Cut@1:0");
    EXPECT_EQ(Hits("\xCF\x89target"), "Cut@1:0");
    EXPECT_EQ(Hits("TARGET"), "Cut@1:1");
}

// The three characters outside ASCII that fold onto an ASCII letter are
// matched by it, also where the other screens are searched by their bytes.
TEST_F(FindTest, CharactersFoldingOntoAscii) {
    LoadHelp("::SCREEN\nLong s\n\xC5\xBFtar\n::SCREEN\nKelvin\n5 \xE2\x84\xAA\n"
             "::SCREEN\nDotted\n\xC4\xB0stanbul\n::SCREEN\nPlain\nstar k \xC3\xA9\n::END\n");
    EXPECT_EQ(Hits("star"), "Long s@0:0 Plain@0:0");
    EXPECT_EQ(Hits("5 k"), "Kelvin@0:0");
    EXPECT_EQ(Hits("istanbul"), "Dotted@0:0");
    // A capital letter makes the case count: the sign matches only itself.
    EXPECT_EQ(Hits("\xE2\x84\xAA"), "Kelvin@0:2");
}

TEST(FindFold, OnlyThreeCharactersFoldOntoAscii) {
    std::vector<char32_t> onto;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (Text_Fold(c) < 0x80) onto.push_back(c);
    }
    EXPECT_EQ(onto, (std::vector<char32_t>{0x130, 0x17F, 0x212A}));
}

void Rewrite(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST_F(FindTest, FileChangedOnDisk) {
    const std::string head = "::MENU\nTop\nQuit\n";
    const std::string one = "::SCREEN\nOne\nold word one\n";
    const std::string two = "::SCREEN\nTwo\nold word two\n";
    const std::string three = "::SCREEN\nThree\nold word three\n";
    LoadHelp(one + two + three);
    ASSERT_EQ(Hits("old word"), "One@0:0 Two@0:0 Three@0:0");

    // Cut inside the second screen's text: the third is gone, the second ends
    // where the file now ends.
    Rewrite(path, head + one + two.substr(0, two.size() - 5));
    EXPECT_EQ(Hits("old word"), "One@0:0 Two@0:0");
    EXPECT_EQ(Hits("two"), "*Two@-1:-1");
    FindResults cut = Find_AllScreens("word", nullptr, nullptr);
    EXPECT_EQ(cut.skipped, 1);

    // Same size and name lines, new text: the text as it is now.
    std::string changed = "::SCREEN\nTwo\nnew text two\n";
    Rewrite(path, head + one + changed + three);
    EXPECT_EQ(Hits("old word"), "One@0:0 Three@0:0");
    EXPECT_EQ(Hits("new text"), "Two@0:0");

    // A keyword line put into a screen's text ends it there.
    Rewrite(path, head + "::SCREEN\nOne\nold\n::END\nword one\n" + two + three);
    EXPECT_EQ(Hits("word one"), "");

    // A name line no longer where it was recorded: that screen is skipped.
    Rewrite(path, head + one + "::SCREEN\nTwX\nold word two\n" + three);
    EXPECT_EQ(Hits("old word"), "One@0:0 Three@0:0");

    // Gone altogether.
    Rewrite(path, "");
    FindResults none = Find_AllScreens("word", nullptr, nullptr);
    EXPECT_TRUE(none.hits.empty());
    EXPECT_EQ(none.skipped, 3);
}

// Screens recorded out of file order (an index may list them so) are still
// listed in the list's order.
TEST_F(FindTest, ListOrderKept) {
    LoadHelp("::SCREEN\nA\nword\n::SCREEN\nB\nword\n::SCREEN\nC\nword\n");
    HelpScreen* a = HelpState.screenHead;
    HelpScreen* b = a->next;
    HelpScreen* c = b->next;
    std::swap(a->offset, c->offset);
    std::swap(a->name, c->name);
    EXPECT_EQ(Hits("word"), "C@0:0 B@0:0 A@0:0");
}

// ---- Loose names ----------------------------------------------------------------

std::string Loose(const char* name) {
    LooseName l = Find_ScreenByLooseName(name);
    const char* kinds[] = {"none", "exact", "nocase", "start", "list"};
    std::string out = kinds[static_cast<int>(l.kind)];
    if (l.screen != nullptr) out += std::string(" ") + l.screen->name;
    for (const HelpScreen* s : l.candidates) out += std::string(" ") + s->name;
    return out;
}

TEST_F(FindTest, LooseNames) {
    LoadHelp("::SCREEN\nPrinting\nx\n::SCREEN\nprinting\nx\n::SCREEN\nPrint setup\nx\n"
             "::SCREEN\nColours\nx\n::SCREEN\nColour table\nx\n::SCREEN\nScreen colours\nx\n"
             "::SCREEN\nΣύνοψη\nx\n");
    const struct {
        const char* name;
        const char* want;
    } cases[] = {
        {"printing", "exact printing"},
        {"PRINTING", "nocase Printing"},
        {"print s", "start Print setup"},
        {"colours", "nocase Colours"},
        {"colour", "list Colours Colour table Screen colours"},
        {"table", "list Colour table"},
        {"setup", "list Print setup"},           // a word's start
        {"clrs", "list Colours Screen colours"}, // letters in order
        {"olo", "list Colours Colour table Screen colours"},
        {"s colour", "list Screen colours"},
        {"σύνοψη", "nocase Σύνοψη"},
        {"ΣΎΝ", "start Σύνοψη"},
        {"zebra", "none"},
        {"", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(Loose(c.name), c.want) << c.name;
}

// In a file with links a page is searched as it shows: without the markup, so
// a match may run across a link's edge, and a name the link only gives is not
// found; a brace that starts no link stays.
TEST_F(FindTest, LinkedPagesAreSearchedAsShown) {
    path = WriteHelp("::LINKS\n::MENU\nTop\nQuit\nA\n::SCREEN\nA\nfirst\n"
                     "see {the other page|B} now\n{{literal}\n::SCREEN\nB\nb\n::END\n");
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(Hits("see the other"), "A@1:0");
    EXPECT_EQ(Hits("page now"), "A@1:14");
    EXPECT_EQ(Hits("|B"), "");
    EXPECT_EQ(Hits("{the"), "");
    EXPECT_EQ(Hits("{literal}"), "A@2:0");
}

// What a link names: the exact name, else the first equal ignoring case in
// every script, else nothing; the same answers as `tavrino NAME` gives for the
// first two, also after the records change under the table.
TEST_F(FindTest, ScreenNamedByALink) {
    LoadHelp("::SCREEN\nPrinting\nx\n::SCREEN\nprinting\nx\n::SCREEN\nPrint setup\nx\n"
             "::SCREEN\nΣύνοψη\nx\n::SCREEN\nCaf\x82\nin code page 437\n"
             "::SCREEN\nOdyssey\nx\n::SCREEN\nODYSSEY\nx\n");
    const struct {
        const char* name;
        const char* want; // null: none
    } cases[] = {
        {"printing", "printing"},
        {"Printing", "Printing"},
        {"PRINTING", "Printing"}, // the first in file order
        {"print setup", "Print setup"},
        {"print", nullptr}, // a start of a name is no link
        {"ΣΎΝΟΨΗ", "Σύνοψη"},
        {"σύνοψη", "Σύνοψη"},
        {"Café", "Caf\x82"}, // the UTF-8 text of a code page 437 name
        {"CAFÉ", "Caf\x82"},
        {"odyssey", "Odyssey"},
        {"ODYSSEY", "ODYSSEY"},
        {"Nowhere", nullptr},
        {"", nullptr},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            const HelpScreen* s = Find_ScreenNamed(c.name);
            EXPECT_EQ(s != nullptr ? s->name : "(none)", std::string(c.want ? c.want : "(none)"))
                << c.name << " round " << round;
        }
    }
    // Another file loaded: the table follows it.
    LoadHelp("::SCREEN\nNowhere at all\nx\n::SCREEN\nPrinting again\nx\n");
    EXPECT_EQ(Find_ScreenNamed("PRINTING"), nullptr);
    const HelpScreen* s = Find_ScreenNamed("NOWHERE AT ALL");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "Nowhere at all");
}

} // namespace
