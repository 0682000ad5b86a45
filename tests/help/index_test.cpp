// The screen index: its name, the file a first start writes, adoption on later
// starts without reading the screens, and every way an index is found unusable.
#include "help/support.h"

#include "help/find.h"

#include "platform/platform.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

struct Outcome {
    int result;
    std::vector<std::string> boxes;
    std::vector<std::string> screens;
};

class IndexTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        StartScreen();
        path = dir.File("t.hlp");
    }

    // One start of the viewer: the load as the walk makes it, with a key for the
    // intro page and one for each box expected, then the release at the end.
    Outcome Start(int boxes = 0) {
        Headless::ClearRefreshes();
        PushEnters(1 + boxes);
        Outcome run{Load(path), {}, Screens()};
        run.boxes = Boxes();
        EXPECT_EQ(Headless::KeysLeft(), 0u) << "boxes expected: " << boxes;
        Help_Release();
        return run;
    }

    std::string Index() const { return dir.Read("t.cks"); }

    // The files of the scratch directory, so a left-over temporary file shows.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string path;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

TEST_F(IndexTest, FirstStartWritesTheIndexLineByLineWithCrLf) {
    std::string text = SampleHelp();
    dir.Write("t.hlp", text);
    Outcome first = Start();
    EXPECT_EQ(first.result, 0);
    EXPECT_TRUE(first.boxes.empty());
    EXPECT_EQ(Index(), std::to_string(text.size()) + "\r\nContents\r\nSettings\r\n[---]\r\n" +
                           "Starting\r\n" + std::to_string(After(text, "::SCREEN\r\n")) +
                           "\r\n2\r\n" + "Colours\r\n" +
                           std::to_string(After(text, "text.\r\n::SCREEN\r\n")) + "\r\n1\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"t.cks", "t.hlp"}));
}

TEST_F(IndexTest, SecondStartAdoptsTheIndexWithoutReadingAnyScreen) {
    std::string text = SampleHelp();
    dir.Write("t.hlp", text);
    Outcome first = Start();
    std::string index = Index();
    // Same-size garbage over a screen's text: a scan would warn of a line far
    // too wide and count one line where the index says two.
    const std::string lines = "First line of text.\r\nSecond line of text.";
    dir.Write("t.hlp", Replace(text, lines, std::string(lines.size(), '\t')));
    Outcome second = Start();
    EXPECT_EQ(second.result, 0);
    EXPECT_TRUE(second.boxes.empty());
    EXPECT_EQ(second.screens, first.screens);
    EXPECT_EQ(Index(), index) << "an adopted index is not written again";
}

TEST_F(IndexTest, AnEditThatKeepsSizeAndNameLinesKeepsTheIndexAndItsCounts) {
    std::string text = SampleHelp();
    dir.Write("t.hlp", text);
    Start();
    std::vector<std::string> index = Lines(Index());
    index[9] = "5"; // Colours: the index's count, not the file's, is what the viewer uses
    dir.Write("t.cks", Join(index));
    dir.Write("t.hlp", Replace(text, "One line of text.", "One line of tExt."));
    Outcome second = Start();
    EXPECT_TRUE(second.boxes.empty());
    ASSERT_EQ(second.screens.size(), 2u);
    EXPECT_EQ(second.screens[1], "Colours@" + index[8] + "#5");
    EXPECT_EQ(Index(), Join(index));
}

TEST_F(IndexTest, AHelpFileThatGrewIsScannedSilentlyAndIndexedAgain) {
    std::string text = SampleHelp() + "notes after the end\r\n";
    dir.Write("t.hlp", SampleHelp());
    Start();
    dir.Write("t.hlp", text);
    Outcome second = Start();
    EXPECT_EQ(second.result, 0);
    EXPECT_TRUE(second.boxes.empty());
    EXPECT_EQ(Lines(Index())[0], std::to_string(text.size()));
}

// ---- A stale index never decides what a page shows -----------------------------

// Three screens; every edit below keeps the file's size and each name line's
// position, which is all the index check can see.
const std::string StaleBase = "::INTRO\r\nHi\r\nline\r\n::MENU\r\nTop\r\nLeave\r\nA\r\nB\r\nC\r\n"
                              "::SCREEN\r\nA\r\nalpha  beta\r\ngamma\r\ndelta\r\n"
                              "::SCREEN\r\nB\r\nbravo\r\n"
                              "::SCREEN\r\nC\r\ncharlie\r\n::END\r\n";

struct StaleCase {
    const char* name;
    std::string file;                            // the help file after the first start
    int countLine;                               // an index line to set, or -1
    const char* count;                           // its new text
    std::vector<std::vector<std::string>> pages; // A, B, C as the full pass reads them
    std::vector<std::string> screens;            // what the next start lists
    int orphans;                                 // boxes the start after that shows
};

std::vector<std::string> ReadPage(HelpScreen* screen) {
    Help_ReadScreenLines(screen);
    std::vector<std::string> out;
    for (int i = 0; i < Help_ScreenLineCap && HelpState.screenLines[i] != nullptr; ++i) {
        out.emplace_back(HelpState.screenLines[i]);
    }
    Help_FreeScreenLines(screen);
    return out;
}

TEST_F(IndexTest, PagesShowTheFileNotAStaleIndexAndTheIndexIsPutRight) {
    const std::vector<std::string> b = {"bravo"}, c = {"charlie"};
    const std::vector<std::string> abc = {"A", "B", "C"};
    const StaleCase cases[] = {
        {"two lines joined",
         Replace(StaleBase, "gamma\r\ndelta", "gamma  delta"),
         -1,
         "",
         {{"alpha  beta", "gamma  delta"}, b, c},
         abc,
         0},
        {"one line split",
         Replace(StaleBase, "alpha  beta", "alpha\r\nbeta"),
         -1,
         "",
         {{"alpha", "beta", "gamma", "delta"}, b, c},
         abc,
         0},
        {"a count of 32767",
         StaleBase,
         5,
         "32767",
         {{"alpha  beta", "gamma", "delta"}, b, c},
         abc,
         0},
        {"a count of 0", StaleBase, 11, "0", {{"alpha  beta", "gamma", "delta"}, b, c}, abc, 0},
    };
    for (const StaleCase& k : cases) {
        SCOPED_TRACE(k.name);
        ForgetIndex();
        dir.Write("t.hlp", StaleBase);
        Start();
        ASSERT_EQ(k.file.size(), StaleBase.size());
        dir.Write("t.hlp", k.file);
        if (k.countLine >= 0) {
            std::vector<std::string> index = Lines(Index());
            index[static_cast<size_t>(k.countLine)] = k.count;
            dir.Write("t.cks", Join(index));
        }
        std::string stale = Index();

        PushEnter();
        ASSERT_EQ(Load(path), 0);
        EXPECT_EQ(Index(), stale) << "the stale index is adopted: its edit hides from the checks";
        std::vector<std::vector<std::string>> pages;
        for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next)
            pages.push_back(ReadPage(s));
        EXPECT_EQ(pages, k.pages);
        EXPECT_FALSE(std::filesystem::exists(dir.File("t.cks")))
            << "an index whose count proved wrong is dropped";
        Help_Release();

        Outcome scan = Start();
        std::vector<std::string> names;
        for (const std::string& screen : scan.screens)
            names.push_back(screen.substr(0, screen.find('@')));
        EXPECT_EQ(names, k.screens) << "the next start reads the whole file";
        Outcome next = Start(k.orphans);
        EXPECT_EQ(next.screens, scan.screens);
        EXPECT_EQ(next.boxes.size(), static_cast<size_t>(k.orphans));
    }
}

// The index start looks a menu's items up trying the screen after the one the
// item before named; a screen of that name further on is no first record,
// so the first one is the item's, and the later one is the orphan.
TEST_F(IndexTest, AnItemNamesTheFirstScreenOfItsNameWhereverTheItemBeforeLeads) {
    dir.Write("t.hlp", "::INTRO\r\nHi\r\nline\r\n::MENU\r\nTop\r\nLeave\r\nA\r\nTwin\r\n"
                       "::SCREEN\r\nTwin\r\nfirst\r\n::SCREEN\r\nA\r\na\r\n"
                       "::SCREEN\r\nTwin\r\nsecond\r\n::END\r\n");
    Start();
    Headless::ClearRefreshes();
    PushEnters(2); // the intro and one box
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"M11 Twin"}));
    std::vector<int> referenced;
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next)
        referenced.push_back(s->referenced);
    EXPECT_EQ(referenced, (std::vector<int>{1, 1, 0}));
    Help_Release();
}

// ---- An index that lies about which screens there are -------------------------

// Screens A, B and C, which the menu names, and X, Y and Z, which nothing
// names: an index may leave those out without a menu check noticing.
const std::string TiledBase = "::INTRO\r\nHi\r\nline\r\n::MENU\r\nTop\r\nLeave\r\nA\r\nB\r\nC\r\n"
                              "::SCREEN\r\nX\r\nthe first\r\n"
                              "::SCREEN\r\nA\r\nthe alpha\r\n"
                              "::SCREEN\r\nB\r\nthe bravo\r\n"
                              "::SCREEN\r\nY\r\nthe middle\r\n"
                              "::SCREEN\r\nC\r\nthe charlie\r\n"
                              "::SCREEN\r\nZ\r\nthe last\r\n::END\r\nafter the end\r\n";

struct LieCase {
    const char* name;
    std::function<std::vector<std::string>(std::vector<std::string>)> lie; // index lines in, out
};

// The records of screen `n` (0 the first) among the index's lines.
std::vector<std::string> RecordOf(const std::vector<std::string>& lines, size_t n) {
    auto first = lines.begin() + static_cast<long>(3 + 3 * n);
    return {first, first + 3};
}

std::vector<std::string> Without(std::vector<std::string> lines, size_t n) {
    auto first = lines.begin() + static_cast<long>(3 + 3 * n);
    lines.erase(first, first + 3);
    return lines;
}

std::vector<std::string> Inserted(std::vector<std::string> lines, size_t at,
                                  const std::vector<std::string>& record) {
    lines.insert(lines.begin() + static_cast<long>(3 + 3 * at), record.begin(), record.end());
    return lines;
}

// Each lie keeps every menu check and every name line at its place; the
// records no longer tile the screen part, so the start reads the whole file
// (no box: the full pass reports no orphans), writes the index afresh, and
// the screens, a search over them and a look-up by name are the file's.
TEST_F(IndexTest, AnIndexThatListsAScreenTwiceOutOfOrderOrNotAtAllIsReplaced) {
    dir.Write("t.hlp", TiledBase);
    Outcome first = Start();
    const std::string good = Index();
    const std::vector<std::string> lines = Lines(good);
    ASSERT_EQ(lines.size(), 3u + 3 * 6);
    ASSERT_EQ(lines[2], "[---]");
    Outcome adopted = Start(3);
    EXPECT_EQ(adopted.screens, first.screens);
    EXPECT_EQ(adopted.boxes.size(), 3u) << "the index start reports the three orphans";

    const LieCase cases[] = {
        {"a screen listed twice", [](auto l) { return Inserted(l, 3, RecordOf(l, 2)); }},
        {"a screen listed twice, in place", [](auto l) { return Inserted(l, 2, RecordOf(l, 2)); }},
        {"the first screen left out", [](auto l) { return Without(l, 0); }},
        {"a screen in the middle left out", [](auto l) { return Without(l, 3); }},
        {"the last screen left out", [](auto l) { return Without(l, 5); }},
        {"two records swapped", [](auto l) { return Inserted(Without(l, 3), 4, RecordOf(l, 3)); }},
        {"the text after ::END listed as a screen",
         [&](auto l) {
             int64_t at = After(TiledBase, "::END\r\n");
             return Inserted(l, 6, {"after the end", std::to_string(at), "0"});
         }},
        {"a ::SCREEN line inside a line listed",
         [&](auto l) {
             // "the alpha" holds no keyword; a record just after its "a" would
             // read "lpha" -- but this one points into "the middle".
             int64_t at = After(TiledBase, "the mid");
             return Inserted(l, 4, {"dle", std::to_string(at), "0"});
         }},
    };
    for (const LieCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lie = Join(c.lie(lines));
        ASSERT_NE(lie, good);
        dir.Write("t.cks", lie);
        Outcome run = Start();
        EXPECT_EQ(run.result, 0);
        EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
        EXPECT_EQ(run.screens, first.screens);
        EXPECT_EQ(Index(), good) << "the index is written again";

        dir.Write("t.cks", lie);
        PushEnter();
        ASSERT_EQ(Load(path), 0);
        FindResults found = Find_AllScreens("the", nullptr, nullptr);
        EXPECT_EQ(found.hits.size(), 6u) << "each screen once";
        for (const char* name : {"X", "Y", "Z"}) EXPECT_NE(Help_FindScreen(name), nullptr) << name;
        Help_Release();
    }
}

// An edit that keeps the file's size and every name line's place can still
// put a new screen inside another's text; the index has no record for it, so
// it is not adopted, and the screen is found from the first start on.
TEST_F(IndexTest, AScreenPutInsideAnothersTextIsFoundAtOnce) {
    dir.Write("t.hlp", StaleBase);
    Start();
    std::string edited =
        Replace(StaleBase, "alpha  beta\r\ngamma\r\n", "::SCREEN\r\nD\r\nd  xx\r\n");
    ASSERT_EQ(edited.size(), StaleBase.size());
    dir.Write("t.hlp", edited);
    const std::string stale = Index();
    Outcome run = Start();
    std::vector<std::string> names;
    for (const std::string& screen : run.screens)
        names.push_back(screen.substr(0, screen.find('@')));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "D", "B", "C"}));
    EXPECT_NE(Index(), stale);
    Outcome next = Start(1); // D is named by no item
    EXPECT_EQ(next.screens, run.screens);
}

// Lines the bytes alone cannot settle are read as the text reader reads them:
// a keyword line the full pass takes must end the text, one it does not must not.
TEST_F(IndexTest, KeywordLinesAreTakenAsTheFullPassTakesThem) {
    const std::string piece(254, 'x');
    const std::string head = "::MENU\nTop\nLeave\nA\n::SCREEN\nA\n";
    const std::string cases[] = {
        "a\n::SCREENS\n::SCREEN \n:::SCREEN\n x::SCREEN\n::END!\nb\n::SCREEN\nB\nb\n",
        "a\n" + piece + "::SCREEN\nB\nb\n",                 // a keyword as a piece of a long line
        "a\n" + piece + "x::SCREEN\nB\nb\n",                // not a piece start
        "a\n::SCREEN\r\nB\r\nb\n::END\r\n",                 // CR LF
        "a\n::SCREEN\rx\nstill a\n::SCREEN\nB\n",           // a lone CR keeps the line
        std::string("a\n::SCREEN") + '\0' + "junk\nB\nb\n", // the text ends at a NUL
        "a\n::SCREEN\nB\nb\n\x1a::SCREEN\nC\nc\n",          // Ctrl-Z ends the file
        "a\n::MENU\nM\n::SCREEN\nB\n::SCREEN\nC\n",         // a menu among the screens
        "a\n::SCREEN\n::SCREEN\n::END\n",                   // a name line that reads like a keyword
        std::string(70000, 'y') + "\n::SCREEN\nB\n" + std::string(1 << 20, ':') + "\n",
    };
    // Whatever boxes the starts show (wide lines, orphans) are closed.
    Headless::SetEndlessKeys(true);
    auto start = [&] {
        EXPECT_EQ(Load(path), 0);
        std::vector<std::string> screens = Screens();
        Help_Release();
        return screens;
    };
    for (const std::string& screens : cases) {
        SCOPED_TRACE(screens.substr(0, 60));
        ForgetIndex();
        dir.Write("t.hlp", head + screens);
        std::vector<std::string> scanned = start();
        const std::string index = Index();
        ASSERT_FALSE(index.empty());
        EXPECT_EQ(start(), scanned);
        EXPECT_EQ(Index(), index) << "an index the full pass wrote is adopted";
        dir.Write("t.cks", Join(Without(Lines(index), 0)));
        EXPECT_EQ(start(), scanned) << "a record left out is noticed";
        EXPECT_EQ(Index(), index);
    }
    Headless::SetEndlessKeys(false);
}

// A page read through an index that is right writes nothing.
TEST_F(IndexTest, ARightIndexIsNotWrittenWhenAPageIsRead) {
    dir.Write("t.hlp", StaleBase);
    Start();
    PushEnter();
    ASSERT_EQ(Load(path), 0);
    std::filesystem::remove(dir.File("t.cks"));
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) ReadPage(s);
    EXPECT_FALSE(std::filesystem::exists(dir.File("t.cks")));
}

// ---- Repeated menu titles ------------------------------------------------------

TEST_F(IndexTest, RepeatedMenuTitlesAdoptTheirOwnIndex) {
    const std::string text = "::INTRO\r\nHi\r\nline\r\n::MENU\r\nTop\r\nLeave\r\nSame\r\n"
                             "::MENU\r\nSame\r\nBack\r\nA\r\n"
                             "::MENU\r\nSame\r\nBack\r\nB\r\n"
                             "::SCREEN\r\nA\r\na\r\n::SCREEN\r\nB\r\nb\r\n::END\r\n";
    dir.Write("t.hlp", text);
    Outcome first = Start();
    ASSERT_EQ(first.result, 0);
    std::vector<std::string> index = Lines(Index());
    ASSERT_EQ(index[2], "Same");
    ASSERT_EQ(index[3], "Same");
    // A mark only the index holds: seen on the next start only if it is adopted.
    index[7] = "0";
    dir.Write("t.cks", Join(index));
    Outcome second = Start();
    EXPECT_EQ(second.result, 0);
    EXPECT_TRUE(second.boxes.empty());
    ASSERT_EQ(second.screens.size(), 2u);
    EXPECT_EQ(second.screens[0], "A@" + index[6] + "#0") << "no full pass";

    // Matched one to one: one title too few or too many in the index is found.
    const struct {
        const char* name;
        std::vector<std::string> menus;
        std::string box;
    } wrong[] = {
        {"one Same too few", {"Top", "Same"}, "M14 Same " + path},
        {"one Same too many", {"Top", "Same", "Same", "Same"}, "M16 Same " + path},
    };
    for (const auto& w : wrong) {
        std::vector<std::string> planted = {index[0]};
        planted.insert(planted.end(), w.menus.begin(), w.menus.end());
        planted.insert(planted.end(), index.begin() + 4, index.end());
        dir.Write("t.cks", Join(planted));
        EXPECT_EQ(Start(1).boxes, std::vector<std::string>{w.box}) << w.name;
    }
}

struct StartsCase {
    const char* name;
    std::string first;                      // the help file of the first start
    std::string later;                      // the help file of the second and third
    std::vector<std::string> second, third; // their boxes, with HELP for the help path
};

TEST_F(IndexTest, MenuChecksAndOrphansReportWhatTheyFind) {
    const std::string sample = SampleHelp();
    const std::string settings = "::MENU\r\nSettings\r\nBack\r\nColours\r\n";
    const std::string end = "::END\r\n";
    const StartsCase cases[] = {
        {"a menu title changed",
         sample,
         Replace(sample, "Contents", "Topics"),
         {"M14 Topics HELP"},
         {}},
        {"an item names nothing",
         Replace(sample, "Colours\r\n::SCREEN", "Colours\r\nNowhere\r\n::SCREEN"),
         Replace(sample, "Colours\r\n::SCREEN", "Colours\r\nNowhere\r\n::SCREEN"),
         {"M15 Nowhere HELP"},
         {"M15 Nowhere HELP"}},
        {"the index names a menu the file lacks",
         sample,
         Replace(sample, settings, ""),
         {"M16 Settings HELP"},
         {"M15 Settings HELP"}},
        {"a screen no item names",
         Replace(sample, end, "::SCREEN\r\nHidden\r\nx\r\n" + end),
         Replace(sample, end, "::SCREEN\r\nHidden\r\nx\r\n" + end),
         {"M12 Hidden"},
         {"M12 Hidden"}},
        {"a named screen's twin",
         Replace(sample, end, "::SCREEN\r\nStarting\r\nx\r\n" + end),
         Replace(sample, end, "::SCREEN\r\nStarting\r\nx\r\n" + end),
         {"M11 Starting"},
         {"M11 Starting"}},
        {"twins no item names",
         Replace(sample, end, "::SCREEN\r\nTwin\r\na\r\n::SCREEN\r\nTwin\r\nb\r\n" + end),
         Replace(sample, end, "::SCREEN\r\nTwin\r\na\r\n::SCREEN\r\nTwin\r\nb\r\n" + end),
         {"M11 Twin", "M11 Twin"},
         {"M11 Twin", "M11 Twin"}},
        {"the first item is never looked up",
         Replace(sample, "Quit", "No such thing"),
         Replace(sample, "Quit", "No such thing"),
         {},
         {}},
    };
    for (const StartsCase& c : cases) {
        ForgetIndex();
        auto withPath = [&](std::vector<std::string> boxes) {
            for (std::string& b : boxes) b = Replace(b, "HELP", path);
            return boxes;
        };
        dir.Write("t.hlp", c.first);
        Outcome first = Start();
        EXPECT_EQ(first.result, 0) << c.name;
        EXPECT_TRUE(first.boxes.empty()) << c.name << ": a scanning start checks nothing";
        dir.Write("t.hlp", c.later);
        EXPECT_EQ(Start(static_cast<int>(c.second.size())).boxes, withPath(c.second)) << c.name;
        EXPECT_EQ(Start(static_cast<int>(c.third.size())).boxes, withPath(c.third)) << c.name;
    }
}

struct DamageCase {
    const char* name;
    int line;                            // the index line changed, or -1 for the whole file
    std::string text;                    // its new text; "DROP" removes the line, "CUT" the rest
    bool adopted = false;                // still usable
    std::vector<std::string> boxes = {}; // the menu checks run first, with HELP for the help path
};

TEST_F(IndexTest, DamagedIndexesAreRejectedSilentlyAndWrittenAgain) {
    // "Pick the Colours" ends in the name of the next screen, so a position
    // into its middle reads a line that matches the name.
    std::string text = Replace(SampleHelp(), "Second line of text.", "Pick the Colours");
    dir.Write("t.hlp", text);
    Start();
    const std::string good = Index();
    const std::vector<std::string> lines = Lines(good);
    const std::string size = lines[0];
    const int64_t tail = After(text, "Pick the ");
    const DamageCase cases[] = {
        {"not an index", -1, "hello\r\nworld\r\n"},
        {"an empty file", -1, ""},
        {"size garbage", 0, "abc"},
        {"size with trailing garbage", 0, size + "x"},
        {"size negative", 0, "-" + size},
        {"size smaller: the file grew", 0, std::to_string(std::stoll(size) - 1)},
        {"size past the end", 0, std::to_string(std::stoll(size) + 100)},
        {"size beyond 64 bits", 0, "99999999999999999999999"},
        {"no separator", 3, "DROP"},
        {"ends after the menus", 4, "CUT", false, {"M15 Starting HELP"}},
        {"ends after a name line", 5, "CUT"},
        {"ends after a position line", 6, "CUT"},
        {"position 0", 5, "0"},
        {"position without digits", 5, "here"},
        {"position negative", 5, "-" + lines[5]},
        {"position with trailing garbage", 5, lines[5] + "abc"},
        {"position past the end", 5, std::to_string(std::stoll(size) + 50)},
        {"position beyond 64 bits", 5, "123456789012345678901234567890"},
        {"position into the middle of a line", 5, std::to_string(std::stoll(lines[5]) + 3)},
        {"position of a line's tail that reads like the name", 8, std::to_string(tail)},
        {"count garbage", 6, "two"},
        {"count negative", 6, "-2"},
        {"count beyond 16 bits", 6, "40000"},
        {"a name that is not there", 4, "Begin", false, {"M15 Starting HELP"}},
        {"an empty line at the end", 10, ""},
        {"leading blanks, as atol reads them", 5, "  " + lines[5], true},
        {"a count of 0", 6, "0", true},
    };
    for (const DamageCase& c : cases) {
        std::vector<std::string> damaged = lines;
        std::string bad;
        if (c.line < 0) {
            bad = c.text;
        } else {
            if (c.text == "DROP") {
                damaged.erase(damaged.begin() + c.line);
            } else if (c.text == "CUT") {
                damaged.resize(static_cast<size_t>(c.line));
            } else if (c.line < static_cast<int>(damaged.size())) {
                damaged[static_cast<size_t>(c.line)] = c.text;
            } else {
                damaged.push_back(c.text);
            }
            bad = Join(damaged);
        }
        dir.Write("t.cks", bad);
        Outcome run = Start(static_cast<int>(c.boxes.size()));
        EXPECT_EQ(run.result, 0) << c.name;
        std::vector<std::string> boxes = c.boxes;
        for (std::string& b : boxes) b = Replace(b, "HELP", path);
        EXPECT_EQ(run.boxes, boxes) << c.name;
        EXPECT_EQ(Index(), c.adopted ? bad : good) << c.name;
    }
}

struct RoundTripCase {
    const char* name;
    std::string screens; // everything after the header and the menu
    int boxes;           // warnings of the scanning start
};

// Whatever a scan records, the next start must find again at the recorded
// places and adopt, or every start would scan the file anew without a word.
TEST_F(IndexTest, AnIndexWrittenByAScanIsAdoptedWithTheSameScreens) {
    const std::string piece(254, 'x'); // a whole read: the rest of the line is a line of its own
    const RoundTripCase cases[] = {
        {"LF", "::SCREEN\nA\n1\n::SCREEN\nB\n2\n", 0},
        {"CR LF", "::SCREEN\r\nA\r\n1\r\n::SCREEN\r\nB\r\n2\r\n", 0},
        {"a keyword that ends a long line", "::SCREEN\nA\n" + piece + "::SCREEN\nB\nz\n", 1},
        {"a keyword that ends a long line, CR LF",
         "::SCREEN\r\nA\r\n" + piece + "::SCREEN\r\nB\r\nz\r\n", 1},
        {"colon lines and near-keywords in the text",
         "::SCREEN\nA\n:\n::SCREEN \n::SCREENS\n::SCREEN\nB\n", 0},
        {"a lone CR stays in the line", "::SCREEN\nA\r\n1\r\r\n::SCREEN\nB\n", 0},
        {"Ctrl-Z ends the file", "::SCREEN\nA\n1\n::SCREEN\nB\n\x1a::SCREEN\nC\n", 0},
        {"no line end at the end", "::SCREEN\nA\n1\n::SCREEN\nB", 0},
        {"a menu among the screens", "::SCREEN\nA\n1\n::MENU\nLost\nx\n::SCREEN\nB\n", 1},
    };
    for (const RoundTripCase& c : cases) {
        ForgetIndex();
        dir.Write("t.hlp", "::INTRO\nHi\nline\n::MENU\nTop\nQuit\nA\nB\n" + c.screens);
        Outcome first = Start(c.boxes);
        ASSERT_EQ(first.result, 0) << c.name;
        EXPECT_EQ(first.screens.size(), 2u) << c.name;
        struct stat written {};
        ASSERT_EQ(stat(dir.File("t.cks").c_str(), &written), 0) << c.name;
        Outcome second = Start();
        struct stat after {};
        ASSERT_EQ(stat(dir.File("t.cks").c_str(), &after), 0) << c.name;
        EXPECT_EQ(second.result, 0) << c.name;
        EXPECT_EQ(second.screens, first.screens) << c.name;
        EXPECT_TRUE(second.boxes.empty()) << c.name;
        EXPECT_EQ(after.st_ino, written.st_ino) << c.name << ": the index was written again";
    }
}

TEST_F(IndexTest, AnIndexWithLfLineEndsIsUsableToo) {
    dir.Write("t.hlp", SampleHelp());
    Start();
    std::string lf;
    for (const std::string& l : Lines(Index())) lf += l + "\n";
    dir.Write("t.cks", lf);
    EXPECT_TRUE(Start().boxes.empty());
    EXPECT_EQ(Index(), lf);
}

TEST_F(IndexTest, AnIndexPathThatIsADirectoryIsNeitherReadNorReplaced) {
    dir.Write("t.hlp", SampleHelp());
    ASSERT_EQ(mkdir(dir.File("t.cks").c_str(), 0755), 0);
    for (int start = 0; start < 2; ++start) {
        Outcome run = Start();
        EXPECT_EQ(run.result, 0);
        EXPECT_TRUE(run.boxes.empty());
        EXPECT_EQ(run.screens.size(), 2u);
    }
    struct stat st {};
    ASSERT_EQ(stat(dir.File("t.cks").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(Files(), (std::vector<std::string>{"t.cks", "t.hlp"})) << "no temporary file is left";
}

// Where the index cannot lie beside the help file it goes to the user's cache;
// a cache directory others may write into is not used at all, so an index
// someone planted there is never adopted, and none is written for them.
TEST_F(IndexTest, ACacheOthersMayWriteIntoIsNeitherReadNorWritten) {
    dir.Write("t.hlp", SampleHelp());
    ASSERT_EQ(mkdir(dir.File("t.cks").c_str(), 0755), 0); // no index beside the file
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    Outcome first = Start();
    std::vector<std::string> cached;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("xdg/tavrino")))
        cached.push_back("xdg/tavrino/" + e.path().filename().string());
    ASSERT_EQ(cached.size(), 1u);
    const std::string cache = cached[0];
    // A planted index that keeps every name line's place but claims a count
    // of 5 for Colours: adopted, it would decide that count.
    std::vector<std::string> planted = Lines(dir.Read(cache));
    planted[9] = "5";
    dir.Write(cache, Join(planted));
    Outcome own = Start();
    ASSERT_EQ(own.screens.size(), 2u);
    EXPECT_EQ(own.screens[1], "Colours@" + planted[8] + "#5") << "a private cache is used";
    ASSERT_EQ(chmod(dir.File("xdg/tavrino").c_str(), 0777), 0);
    std::filesystem::remove(dir.File(cache));
    dir.Write(cache, Join(planted));
    Outcome open = Start();
    EXPECT_EQ(open.result, 0);
    EXPECT_TRUE(open.boxes.empty());
    EXPECT_EQ(open.screens, first.screens) << "the planted index is not adopted";
    EXPECT_EQ(dir.Read(cache), Join(planted)) << "nor replaced";
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("xdg/tavrino"))) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no index is written there";
}

TEST_F(IndexTest, AFullDiskLeavesTheOldIndexAndTheViewerGoingOn) {
    dir.Write("t.hlp", SampleHelp());
    Start();
    const std::string old = Index();
    dir.Write("t.hlp", SampleHelp() + "grown\r\n");
    auto startOnAFullDisk = [&] {
        // Files may not grow past 16 bytes, as on a disk that is full.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        Outcome run = Start();
        bool ok = run.result == 0 && run.screens.size() == 2 && Index() == old &&
                  Files() == std::vector<std::string>{"t.cks", "t.hlp"};
        std::exit(ok ? 0 : 3);
    };
    EXPECT_EXIT(startOnAFullDisk(), ::testing::ExitedWithCode(0), "");
}

TEST_F(IndexTest, AMenuNameWithoutMemoryMakesTheIndexUnusable) {
    dir.Write("t.hlp", SampleHelp());
    Start();
    // Allocations of the parse: the path, then per menu its record and its name.
    for (long nth : {3L, 5L}) {
        IndexLists lists;
        Headless::FailAllocation(nth);
        EXPECT_EQ(Index_Parse(path.c_str(), &lists), -1) << nth;
        int built = 0;
        for (IndexMenu* m = lists.menus; m != nullptr; m = m->next) built++;
        EXPECT_EQ(built, nth == 3 ? 0 : 1);
        EXPECT_EQ(lists.screens, nullptr);
        Index_FreeLists(lists.menus, lists.screens);
    }
    IndexLists lists;
    ASSERT_EQ(Index_Parse(path.c_str(), &lists), 0);
    EXPECT_EQ(lists.storedSize, static_cast<int64_t>(SampleHelp().size()));
    Index_FreeLists(lists.menus, lists.screens);
}

TEST_F(IndexTest, NoMemoryForTheIndexPathEndsTheProgram) {
    dir.Write("t.hlp", SampleHelp());
    EXPECT_EXIT(
        {
            Headless::FailAllocation(1);
            IndexLists lists;
            Index_Parse(path.c_str(), &lists);
        },
        ::testing::ExitedWithCode(1), "Out of Memory");
}

TEST(IndexPath, TheExtensionOfTheFileNameBecomesCks) {
    const std::pair<const char*, const char*> cases[] = {
        {"tavrino.hlp", "tavrino.cks"},
        {"./tavrino", "./tavrino.cks"},
        {"/home/u/.local/share/tavrino/tavrino.hlp", "/home/u/.local/share/tavrino/tavrino.cks"},
        {"/opt/v1.2/help", "/opt/v1.2/help.cks"},
        {"archive.tar.hlp", "archive.tar.cks"},
        // A help file per language keeps an index of its own.
        {"tavrino.el.hlp", "tavrino.el.cks"},
        {"/usr/share/tavrino/tavrino.el_GR.hlp", "/usr/share/tavrino/tavrino.el_GR.cks"},
        {".hidden", ".hidden.cks"},
        {"dir/.hidden.hlp", "dir/.hidden.cks"},
        {"name.", "name.cks"},
        {"", ".cks"},
    };
    for (const auto& [help, index] : cases) {
        char out[64];
        EXPECT_TRUE(Index_PathFor(help, out, sizeof out)) << help;
        EXPECT_STREQ(out, index) << help;
    }
    char small[12];
    EXPECT_TRUE(Index_PathFor("tavrino.hlp", small, sizeof small));
    EXPECT_FALSE(Index_PathFor("tavrino2.hlp", small, sizeof small));
    EXPECT_STREQ(small, "");
    std::string longPath = "/" + std::string(300, 'd') + "/tavrino.hlp";
    std::string expected = longPath.substr(0, longPath.size() - 4) + ".cks";
    std::vector<char> out(longPath.size() + 1);
    ASSERT_TRUE(Index_PathFor(longPath.c_str(), out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(std::string(out.data()), expected);
}

} // namespace
