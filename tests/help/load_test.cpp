// The help file loader: header texts, intro page, load message, menus, the
// full pass over the screens, and every way a load can fail.
#include "base/str.h"
#include "help/support.h"

#include "platform/platform.h"
#include "screen/video.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. The Load
// calls below wait for keys, so each test queues every key before it calls Load.
class LoadTest : public HelpTest {};

// Replaces from left to right and resumes the search past the inserted text. That matters when
// `to` contains `from`: with "\n" to "\r\n" in "a\nb" the match is at 1 and the next search starts
// at 3, so the new "\n" is not found again. `from` must not be empty, or the loop would never end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Copies the items up to the first null slot, which ends a menu's list; a menu whose first slot is
// null gives an empty vector. `m` must not be null.
std::vector<std::string> Items(const HelpMenu* m) {
    std::vector<std::string> out;
    // The bound is tested before the slot is read, so a list without a null would still stop at
    // the array's end.
    for (int i = 0; i < Help_MenuItems && m->items[i] != nullptr; ++i)
        out.emplace_back(m->items[i]);
    return out;
}

// Name and line count of each loaded screen.
std::vector<std::string> Counts() {
    std::vector<std::string> out;
    // Follows the list from its head, so the order is part of what callers compare. A screen "A"
    // with one text line gives "A#1".
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        out.push_back(std::string(s->name) + "#" + std::to_string(s->lines));
    }
    return out;
}

// Checks each pointer with EXPECT, so one call reports everything that was left behind. For the
// intro lines the first slot is enough, since a null slot ends that list. The `loaded` flag is not
// covered here.
void ExpectNothingLoaded() {
    EXPECT_EQ(HelpState.menuHead, nullptr);
    EXPECT_EQ(HelpState.menuTail, nullptr);
    EXPECT_EQ(HelpState.screenHead, nullptr);
    EXPECT_EQ(HelpState.helpFile, nullptr);
    EXPECT_EQ(HelpState.loadMessage, nullptr);
    EXPECT_EQ(HelpState.lastLine, nullptr);
    EXPECT_EQ(HelpState.introTitle, nullptr);
    EXPECT_EQ(HelpState.introLines[0], nullptr);
}

// A minimal file that loads: menu "Top" with the items "Quit" and "A", then screen "A" with one
// line. Tests put header text in front of it or damage it, so its title, name and line count are
// repeated in their expected values.
const std::string Body = "::MENU\nTop\nQuit\nA\n::SCREEN\nA\ntext\n";

TEST_F(LoadTest, SampleFileGivesHeaderTextsMenusAndScreens) {
    StartScreen();
    std::string text = SampleHelp();
    // Must be queued before Load, which waits on the intro page; the KeysLeft check at the end
    // shows that this one key was used and no more was asked for.
    PushEnter(); // the intro page
    ASSERT_EQ(Load(WriteHelp(text)), 0);
    EXPECT_STREQ(HelpState.loadMessage, "Reading the help file ...");
    EXPECT_STREQ(HelpState.lastLine, "Enter: next   Esc: leave");
    EXPECT_STREQ(HelpState.introTitle, "Welcome");
    EXPECT_STREQ(HelpState.introLines[0], "This help covers the sample tool.");
    EXPECT_EQ(HelpState.introLines[1], nullptr);
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Contents", "Settings"}));
    EXPECT_EQ(Items(HelpState.menuHead),
              (std::vector<std::string>{"Quit", "Starting", "Settings"}));
    EXPECT_EQ(Items(HelpState.menuTail), (std::vector<std::string>{"Back", "Colours"}));
    // Each entry is name, byte offset of the name line and line count. The offsets come from the
    // same text that was written, so the CR bytes count. The longer search string for "Colours"
    // takes in the end of the text before it, so that it finds the second ::SCREEN and not the
    // first.
    EXPECT_EQ(Screens(),
              (std::vector<std::string>{
                  "Starting@" + std::to_string(After(text, "::SCREEN\r\n")) + "#2",
                  "Colours@" + std::to_string(After(text, "text.\r\n::SCREEN\r\n")) + "#1"}));
    EXPECT_NE(HelpState.helpFile, nullptr);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// The path is known only once the file is written, so the table holds just the start of the box's
// text and the loop appends the path.
struct FailCase {
    const char* name;
    std::string bytes;
    int result;
    const char* box; // the box's text, before the help path
};

// A failed load has to do four things in each case: return its code, show exactly one box, drop
// whatever it had stored, and leave no t.cks in the directory.
TEST_F(LoadTest, BrokenFilesAreReportedAndLeaveNothingBehind) {
    std::string binary;
    // The bytes come from a multiply-and-add sequence with a fixed start, so each run reads the
    // same file. Unsigned overflow wraps by definition. The byte is taken from bit 16 up because
    // the low bits of such a sequence repeat after very few steps.
    for (unsigned i = 0, x = 12345; i < 65536; ++i) {
        x = x * 1103515245u + 12345u;
        binary.push_back(static_cast<char>(x >> 16));
    }
    // Only a screen that comes before any menu gives -5; the other cases give -6. A bare ::SCREEN
    // as the last line fails the whole load even after Body, so the complete screen "A" before it
    // is dropped as well.
    const FailCase cases[] = {
        {"first block is a screen", "::INTRO\nHi\n::SCREEN\nA\ntext\n", -5, "E12 "},
        {"empty file", "", -6, "E13 "},
        {"header only", "::LAST_LINE\nfooter\n", -6, "E13 "},
        {"menus without screens", "::MENU\nTop\nQuit\nA\n", -6, "E13 "},
        {"::SCREEN right after the menus ends the file", "::MENU\nTop\nQuit\n::SCREEN\n", -6,
         "E13 "},
        {"::SCREEN as the last line", Body + "::SCREEN\n", -6, "E13 "},
        {"::SCREEN as the last line, CR LF, no line end", Replace(Body, "\n", "\r\n") + "::SCREEN",
         -6, "E13 "},
        {"lone CR line ends make one long line", Replace(Body, "\n", "\r"), -6, "E13 "},
        {"binary bytes", binary, -6, "E13 "},
        {"a single line of 10 MB", std::string(10 << 20, 'x'), -6, "E13 "},
        {"Ctrl-Z before the first screen", "::MENU\nTop\nQuit\n\x1a::SCREEN\nA\n", -6, "E13 "},
    };
    StartScreen();
    for (const FailCase& c : cases) {
        // Cleared in each round so that Boxes() is compared with this case's box alone.
        Headless::ClearRefreshes();
        std::string path = WriteHelp(c.bytes);
        PushEnter(); // the box
        EXPECT_EQ(Load(path), c.result) << c.name;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box + path}) << c.name;
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.name;
        ExpectNothingLoaded();
        EXPECT_FALSE(Plat_Exists(dir.File("t.cks").c_str())) << c.name;
    }
}

// A path that is missing, is a directory or may not be read gives the same result, -2 with an E1
// box.
TEST_F(LoadTest, AFileThatCannotBeOpenedGivesErrorOne) {
    StartScreen();
    std::vector<std::string> paths = {dir.File("missing.hlp"), dir.File("folder.hlp")};
    // A directory exists and can even be opened for reading on POSIX systems, so it is a different
    // case from the missing file.
    ASSERT_EQ(mkdir(paths[1].c_str(), 0755), 0);
    if (geteuid() != 0) { // permissions do not stop root
        paths.push_back(WriteHelp(SampleHelp(), "locked.hlp"));
        ASSERT_EQ(chmod(paths.back().c_str(), 0), 0);
    }
    for (const std::string& path : paths) {
        Headless::ClearRefreshes();
        PushEnter();
        EXPECT_EQ(Load(path), -2) << path;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"E1 " + path});
        ExpectNothingLoaded();
    }
}

// Leaving by Esc returns 1, apart from both 0 for a finished load and the negative failure codes.
// It shows no box, yet cleans up just as a failure does.
TEST_F(LoadTest, EscOnTheIntroPageEndsTheLoadWithNothingKept) {
    StartScreen();
    PushEsc();
    EXPECT_EQ(Load(WriteHelp(SampleHelp())), 1);
    ExpectNothingLoaded();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Plat_Exists(dir.File("t.cks").c_str()));
}

struct HeaderCase {
    const char* name;
    // Placed directly before Body, so Body's ::MENU line is what ends the header. A keyword on the
    // header's last line therefore gets no text.
    std::string header;
    const char* loadMessage; // null: none stored
    const char* lastLine;
    std::vector<std::string> menus;
};

// A keyword clears its old text as soon as it is read, and the next line fills it unless that line
// is a keyword too. In "::LAST_LINE, foot, ::LAST_LINE" the second keyword drops "foot" and then
// meets ::MENU, so the result is null. A trailing or leading blank or lower case makes a line
// ordinary text.
TEST_F(LoadTest, HeaderKeywordsFollowTheirRules) {
    const HeaderCase cases[] = {
        {"no header at all", "", nullptr, nullptr, {"Top"}},
        {"comments before the first keyword",
         "note\n::LAST_LINE\nfoot\n",
         nullptr,
         "foot",
         {"Top"}},
        {"lines after a text are ignored",
         "::LAST_LINE\nfoot\nmore\nmore\n",
         nullptr,
         "foot",
         {"Top"}},
        {"a repeated keyword replaces",
         "::LOAD_MESSAGE\none\n::LOAD_MESSAGE\ntwo\n",
         "two",
         nullptr,
         {"Top"}},
        {"a keyword right after a keyword stays empty",
         "::LOAD_MESSAGE\n::LAST_LINE\nfoot\n",
         nullptr,
         "foot",
         {"Top"}},
        {"a repeated keyword with nothing after it empties",
         "::LAST_LINE\nfoot\n::LAST_LINE\n",
         nullptr,
         nullptr,
         {"Top"}},
        {"::END in the header is an ordinary line",
         "::LAST_LINE\n::END\n",
         nullptr,
         "::END",
         {"Top"}},
        {"keywords match the whole line in upper case",
         "::last_line\nx\n::LAST_LINE \ny\n ::LOAD_MESSAGE\nz\n",
         nullptr,
         nullptr,
         {"Top"}},
        {"a near-keyword does not end the header",
         "::MENU \nNot\n::SCREENS\nNot\n",
         nullptr,
         nullptr,
         {"Top"}},
        {"CR LF line ends",
         "::LOAD_MESSAGE\r\nwait\r\n::LAST_LINE\r\nfoot\r\n",
         "wait",
         "foot",
         {"Top"}},
    };
    StartScreen();
    for (const HeaderCase& c : cases) {
        ForgetIndex();
        Headless::ClearRefreshes();
        ASSERT_EQ(Load(WriteHelp(c.header + Body)), 0) << c.name;
        // EXPECT_STREQ takes null pointers: two nulls are equal, and null differs from an empty
        // string. That lets the table tell "none stored" from "stored but empty".
        EXPECT_STREQ(HelpState.loadMessage, c.loadMessage) << c.name;
        EXPECT_STREQ(HelpState.lastLine, c.lastLine) << c.name;
        // With "::MENU " and "::SCREENS" in the header, the single title "Top" shows that neither
        // line opened a block.
        EXPECT_EQ(MenuTitles(), c.menus) << c.name;
        EXPECT_EQ(Counts(), std::vector<std::string>{"A#1"}) << c.name;
        EXPECT_TRUE(Boxes().empty()) << c.name;
        // Empties the state, so the next round cannot pass on texts left from this one.
        Help_Release();
    }
}

// Finds the screen row that shows `text` in the first refresh showing it.
int RowShowing(const std::string& text) {
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        for (int row = 0; row < 25; ++row) {
            if (Headless::RowOf(s, row).find(text) != std::string::npos) return row;
        }
    }
    // Tests also use this value to state that a text never appeared.
    return -1;
}

// The rows between the frame rows are bottom - top - 1: 18 - 12 - 1 = 5 for one line, 17 - 10 - 1
// = 6 for six, and 21 - 6 - 1 = 14 for fourteen or more.
struct IntroCase {
    int lines;       // intro lines in the file
    int kept;        // lines stored
    int top, bottom; // the pager's frame rows
};

// The title stands in the top frame row, the first line just below it and the footer in the bottom
// frame row, so these three rows fix the page's size and place.
TEST_F(LoadTest, IntroPageIsSizedToItsLinesBetweenFiveAndFourteen) {
    const IntroCase cases[] = {
        {1, 1, 12, 18}, {3, 3, 12, 18}, {6, 6, 10, 17}, {14, 14, 6, 21}, {15, 14, 6, 21}};
    StartScreen();
    for (const IntroCase& c : cases) {
        ForgetIndex();
        std::string intro = "::LAST_LINE\nthe footer\n::INTRO\nWelcome\n";
        for (int i = 1; i <= c.lines; ++i) intro += "intro line " + std::to_string(i) + "\n";
        Headless::ClearRefreshes();
        PushEnter();
        ASSERT_EQ(Load(WriteHelp(intro + Body)), 0) << c.lines;
        int stored = 0;
        while (stored < Help_IntroLines && HelpState.introLines[stored] != nullptr) stored++;
        EXPECT_EQ(stored, c.kept) << c.lines;
        // The last slot stays null even when the file has more lines than are kept, so a reader
        // may stop at the first null.
        EXPECT_EQ(HelpState.introLines[Help_IntroLines - 1], nullptr);
        EXPECT_EQ(RowShowing(" Welcome "), c.top) << c.lines;
        EXPECT_EQ(RowShowing("intro line 1 "), c.top + 1) << c.lines;
        EXPECT_EQ(RowShowing(" the footer "), c.bottom) << c.lines;
        EXPECT_EQ(RowShowing("intro line 15"), -1) << c.lines;
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.lines;
        Help_Release();
    }
}

// No key is queued, because without intro lines no page opens and nothing waits. The title is
// stored all the same.
TEST_F(LoadTest, IntroWithOnlyItsTitleShowsNoPage) {
    StartScreen();
    ASSERT_EQ(Load(WriteHelp("::INTRO\nWelcome\n" + Body)), 0);
    EXPECT_STREQ(HelpState.introTitle, "Welcome");
    EXPECT_EQ(RowShowing("Welcome"), -1);
}

TEST_F(LoadTest, ALongIntroTitleIsCutNotOverrun) {
    StartScreen();
    std::string title(300, 'T'); // read as a title of 254 and an intro line of 46
    std::string path = WriteHelp("::INTRO\n" + title + "\n" + Body);
    PushEnters(3); // the window layer's box refusing the title, the page, the wide line's box
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(std::strlen(HelpState.introTitle), 254u);
    EXPECT_EQ(std::string(HelpState.introLines[0]), std::string(46, 'T'));
    std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "M19 2 " + path + " 78");
    // One intro line gives the smallest page, with its top frame in row 12, so the text must stand
    // in row 13 from column 1.
    bool paged = false;
    for (const Headless::Snapshot& s : Headless::Refreshes())
        paged |= CellsText(s, 13, 1, 46) == std::string(46, 'T');
    EXPECT_TRUE(paged) << "the page opens all the same";
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

TEST_F(LoadTest, LoadMessageShowsWhileLoadingAndIsCutToTheBox) {
    StartScreen();
    // 8 + 92 = 100 columns: too wide for the box, and over the 78 allowed for a line, hence the
    // one Enter for the warning.
    std::string message = "Loading " + std::string(92, 'm');
    std::string path = WriteHelp("::LOAD_MESSAGE\n" + message + "\n" + Body);
    PushEnter();
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"M19 2 " + path + " 78"})
        << "the header is measured too";
    // Ends up at the last refresh that shows the message. It points into the list of refreshes, so
    // nothing may redraw before its last use.
    const Headless::Snapshot* shown = nullptr;
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        if (Headless::RowOf(s, 3).find("Loading") != std::string::npos) shown = &s;
    }
    ASSERT_NE(shown, nullptr);
    // The text area is 68 columns, 6 to 73, which holds "Loading " and 60 of the 92 letters.
    // Column 74 must stay blank, or the text would run up to the frame.
    EXPECT_EQ(CellsText(*shown, 3, 6, 68), message.substr(0, 68));
    EXPECT_EQ(CellsText(*shown, 3, 74, 1), " ");
    EXPECT_NE(CellsText(*shown, 2, 4, 1), " ") << "the frame's top row";
    EXPECT_EQ(Headless::Row(3), std::string(80, ' ')) << "the area is restored after the load";
}

// No key is waited for between the load message and the end of the pass, so
// the terminal must be given the box when it is drawn: on the screen for the
// whole pass, and taken away by the load's own last picture.
TEST_F(LoadTest, LoadMessageReachesTheTerminalWithoutAKeyWait) {
    StartScreen();
    std::string text = "::LOAD_MESSAGE\nPlease wait\n::MENU\nTop\nQuit\nA\n";
    for (int i = 0; i < 200; ++i) text += "::SCREEN\nA" + std::to_string(i) + "\ntext\n";
    std::string path = WriteHelp(text);
    Headless::ClearRefreshes();
    ASSERT_EQ(Load(path), 0);
    // Unlike Refreshes(), each entry here also records in atWait whether the picture was shown at
    // a key wait.
    const auto& shown = Headless::Shown();
    // The list's size stands for "not found"; the loop stops at the first match because `with`
    // then differs from it. The ASSERT below must come before any indexing.
    size_t with = shown.size();
    for (size_t i = 0; i < shown.size() && with == shown.size(); ++i) {
        if (Headless::RowOf(shown[i].picture, 3).find("Please wait") != std::string::npos) with = i;
    }
    ASSERT_LT(with, shown.size()) << "the load message never reached the terminal";
    EXPECT_FALSE(shown[with].atWait);
    EXPECT_NE(CellsText(shown[with].picture, 2, 4, 1), " ") << "the box whole, frame and all";
    EXPECT_NE(CellsText(shown[with].picture, 4, 75, 1), " ");
    EXPECT_EQ(Headless::RowOf(shown.back().picture, 3), std::string(80, ' '))
        << "the closed box is shown gone";
    EXPECT_FALSE(shown.back().atWait);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// Inside a menu block only ::MENU and ::SCREEN are keywords; an empty line, ::END and ::INTRO
// become items. A ::MENU followed directly by another has no title and adds no menu, so the six
// blocks give five menus.
TEST_F(LoadTest, MenuBlocksKeepTheirLinesAsItems) {
    // "Back" is the first item, so "item n" is the nth and there are 45 in all. The menu keeps 39,
    // and slot 39 is the null that ends the list.
    std::string big = "::MENU\nBig\nBack\n";
    for (int i = 2; i <= 45; ++i) big += "item " + std::to_string(i) + "\n";
    std::string text = "::MENU\nTop\nQuit\nEmpty\nBig\n\n::END\n::INTRO\n"
                       "::MENU\nEmpty\n" +
                       big + "::MENU\nTop\nSecond top\n::MENU\n::MENU\nLast\n::SCREEN\nS\nfirst\n" +
                       "::SCREEN\nS\nsecond\nsecond\n";
    StartScreen();
    ASSERT_EQ(Load(WriteHelp(text)), 0);
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Top", "Empty", "Big", "Top", "Last"}));
    EXPECT_EQ(Items(HelpState.menuHead),
              (std::vector<std::string>{"Quit", "Empty", "Big", "", "::END", "::INTRO"}));
    HelpMenu* empty = HelpState.menuHead->next;
    EXPECT_EQ(empty->items[0], nullptr);
    HelpMenu* bigMenu = empty->next;
    std::vector<std::string> items = Items(bigMenu);
    ASSERT_EQ(items.size(), 39u);
    EXPECT_EQ(items.back(), "item 39");
    EXPECT_EQ(bigMenu->items[39], nullptr);
    EXPECT_EQ(Help_FindMenu("Top"), HelpState.menuHead) << "the first of two menus of one title";
    EXPECT_STREQ(Help_FindMenu("Last")->title, "Last");
    EXPECT_EQ(Help_FindMenu("top"), nullptr) << "titles match case-sensitively";
    // The two screens named "S" have one and two lines, so a count of 1 also shows which one was
    // found.
    ASSERT_NE(Help_FindScreen("S"), nullptr);
    EXPECT_EQ(Help_FindScreen("S"), HelpState.screenHead) << "the first of two screens of one name";
    EXPECT_EQ(Help_FindScreen("S")->lines, 1);
    EXPECT_EQ(Help_FindScreen("Big"), nullptr) << "a menu is not a screen";
}

// Look-ups must never answer from an earlier file: they give null after Help_Release and after
// Help_Free, and find only the new names once another file is loaded.
TEST_F(LoadTest, LookUpsFollowTheLoadedFile) {
    StartScreen();
    ASSERT_EQ(Load(WriteHelp("::MENU\nOld menu\nQuit\n::SCREEN\nOld\nx\n", "old.hlp")), 0);
    ASSERT_NE(Help_FindScreen("Old"), nullptr);
    ASSERT_NE(Help_FindMenu("Old menu"), nullptr);
    Help_Release();
    EXPECT_EQ(Help_FindScreen("Old"), nullptr);
    EXPECT_EQ(Help_FindMenu("Old menu"), nullptr);
    ASSERT_EQ(Load(WriteHelp("::MENU\nNew menu\nQuit\n::SCREEN\nNew\nx\ny\n", "new.hlp")), 0);
    EXPECT_EQ(Help_FindScreen("Old"), nullptr);
    EXPECT_EQ(Help_FindMenu("Old menu"), nullptr);
    ASSERT_NE(Help_FindScreen("New"), nullptr);
    EXPECT_EQ(Help_FindScreen("New")->lines, 2);
    EXPECT_EQ(Help_FindMenu("New menu"), HelpState.menuHead);
    // Load leaves `loaded` at 0, and Help_Free refuses to act while it is 0. Help_Release above
    // needed no such flag. The test sets the flag by hand to reach the other result, which also
    // resets it.
    EXPECT_EQ(Help_Free(), -1) << "nothing is loaded until the walk says so";
    HelpState.loaded = 1;
    EXPECT_EQ(Help_Free(), 0);
    EXPECT_EQ(HelpState.loaded, 0);
    ExpectNothingLoaded();
    EXPECT_EQ(Help_FindScreen("New"), nullptr);
}

struct CountCase {
    const char* name;
    std::string screens; // everything after the menus
    std::vector<std::string> counts;
    // One Enter is queued for each entry, since every box waits for a key.
    std::vector<std::string> boxes; // before the help path
};

TEST_F(LoadTest, ScreenLineCountsEndAtTheNextKeywordOrTheEndOfTheFile) {
    const CountCase cases[] = {
        {"the manual's example",
         "::SCREEN\nStarting\n1\n2\n::SCREEN\nColours\n1\n::END\n",
         {"Starting#2", "Colours#1"},
         {}},
        {"text runs to the end without ::END", "::SCREEN\nA\n1\n2\n3", {"A#3"}, {}},
        {"::END ends the screen part", "::SCREEN\nA\n1\n::END\n::SCREEN\nB\n", {"A#1"}, {}},
        {"an empty screen", "::SCREEN\nA\n::SCREEN\nB\nx\n", {"A#0", "B#1"}, {}},
        {"a name line that reads like a keyword", "::SCREEN\n::SCREEN\nx\n", {"::SCREEN#1"}, {}},
        {"colon lines are text", "::SCREEN\nA\n:x\n::FOO\n::menu\n::END \n", {"A#4"}, {}},
        {"a menu block among the screens is skipped",
         "::SCREEN\nA\n1\n2\n::MENU\nLost\nitem\n::SCREEN\nB\nx\n",
         {"A#2", "B#1"},
         {"M17 Lost "}},
        {"Ctrl-Z ends the file",
         "::SCREEN\nA\n1\n\x1a"
         "2\n::SCREEN\nB\n",
         {"A#1"},
         {}},
        {"nothing after ::END is read",
         "::SCREEN\nA\n1\n::END\n" + std::string(10 << 20, 'x'),
         {"A#1"},
         {}},
        {"NUL bytes end a line's text", std::string("::SCREEN\nA\0B\n1\0\n2\n", 18), {"A#2"}, {}},
        {"a long line counts as several",
         "::SCREEN\nA\n" + std::string(600, ' ') + "\n",
         {"A#3"},
         {"M19 6 ", "M19 7 ", "M19 8 "}},
    };
    StartScreen();
    for (const CountCase& c : cases) {
        ForgetIndex();
        Headless::ClearRefreshes();
        std::string path = WriteHelp("::MENU\nTop\nQuit\n" + c.screens);
        PushEnters(static_cast<int>(c.boxes.size()));
        ASSERT_EQ(Load(path), 0) << c.name;
        EXPECT_EQ(Counts(), c.counts) << c.name;
        std::vector<std::string> expected;
        // Only the M19 boxes end in the width limit. The rfind from position 0 is a test for a
        // prefix.
        for (const std::string& b : c.boxes)
            expected.push_back(b + path + (b.rfind("M19", 0) == 0 ? " 78" : ""));
        EXPECT_EQ(Boxes(), expected) << c.name;
        // The menu "Lost" among the screens gets a box but is not added to the menus.
        EXPECT_EQ(MenuTitles(), std::vector<std::string>{"Top"}) << c.name;
        Help_Release();
    }
}

struct WidthCase {
    const char* name;
    std::string line;
    bool warned;
};

// The limit is 78 columns, measured with tabs expanded. In the last case "abc" ends at 3, the tab
// moves to 8, "defgh" ends at 13, the tab moves to 16, and 63 more make 79. Counting each tab as
// one column would give 73 and no warning.
TEST_F(LoadTest, LinesWiderThanTheScreenAllowsAreReported) {
    const WidthCase cases[] = {
        {"79 columns", std::string(79, 'x'), true},
        {"78 columns", std::string(78, 'x'), false},
        {"a TAB at column 0 counts 8", "\t" + std::string(71, 'x'), true},
        {"TAB and 70 more fill 78", "\t" + std::string(70, 'x'), false},
        {"a TAB moves to the next stop", "abc\tdefgh\t" + std::string(63, 'x'), true},
    };
    StartScreen();
    for (const WidthCase& c : cases) {
        ForgetIndex();
        Headless::ClearRefreshes();
        std::string path = WriteHelp("::MENU\nTop\nQuit\n::SCREEN\nA\n" + c.line + "\nshort\n");
        // Queued only when a box is due; a key left over would still be waiting in the next round.
        if (c.warned) PushEnter();
        ASSERT_EQ(Load(path), 0) << c.name;
        std::vector<std::string> expected;
        if (c.warned) expected.push_back("M19 6 " + path + " 78");
        EXPECT_EQ(Boxes(), expected) << c.name;
        Help_Release();
    }
}

TEST_F(LoadTest, WideLinesAreNumberedFromTheStartOfTheFile) {
    std::string wide(80, 'w');
    std::string text = "comment\n::LOAD_MESSAGE\n" + wide + "\n::MENU\nTop\n" + wide +
                       "\n::SCREEN\n" + wide + "\ntext\n::SCREEN\nB\n" + wide + "\n";
    StartScreen();
    std::string path = WriteHelp(text);
    PushEnters(3);
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"M19 3 " + path + " 78", "M19 6 " + path + " 78",
                                                 "M19 12 " + path + " 78"}))
        << "the name line of a screen is not measured";
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

struct OffsetCase {
    const char* name;
    int64_t given; // relative to the name line
    // Relative to the name line as well: 0 means that the name was found.
    int64_t result;
    bool box;
};

// The name starts at byte 17 + 9 = 26. An offset of 35 still finds it; 36 shows a box and gives
// 30. The end of the file, 37, is further away still but comes back unchanged and without a box.
TEST_F(LoadTest, CheckOffsetFindsTheNameLineUpToNineBytesBack) {
    const std::string text = "0123456789abcdef\n::SCREEN\nStarting\nx\n";
    const int64_t at = After(text, "::SCREEN\n");
    const OffsetCase cases[] = {
        {"at the name line", 0, 0, false},
        {"three bytes into it", 3, 0, false},
        {"nine bytes after it", 9, 0, false},
        {"ten bytes after it", 10, 4, true},
        {"at the end of the file", static_cast<int64_t>(text.size()) - at,
         static_cast<int64_t>(text.size()) - at, false},
    };
    StartScreen();
    // Help_CheckOffset reads through HelpState.helpFile, so the test opens the file there itself
    // and needs no Load.
    HelpState.helpFile = File_OpenRead(WriteHelp(text).c_str());
    ASSERT_NE(HelpState.helpFile, nullptr);
    for (const OffsetCase& c : cases) {
        Headless::ClearRefreshes();
        if (c.box) PushEnter();
        EXPECT_EQ(Help_CheckOffset("Starting", at + c.given), at + c.result) << c.name;
        EXPECT_EQ(Boxes(),
                  c.box ? std::vector<std::string>{"M13 Starting"} : std::vector<std::string>{})
            << c.name;
    }
    File_Close(HelpState.helpFile);
    HelpState.helpFile = File_OpenRead(WriteHelp("Starting\n").c_str());
    // Nine bytes back from 2 would lie before the file, so the search has to begin at 0, where the
    // name stands.
    EXPECT_EQ(Help_CheckOffset("Starting", 2), 0) << "no position before the start of the file";
}

// "Far" starts at byte 25. Its 5 lines of 61 bytes put "Near" at 343 and "Last" at 359, six bytes
// before the end of the file. The final "y" has no line end and still counts as a line.
TEST_F(LoadTest, ScreensNearTheEndKeepTheirPositions) {
    std::string filler;
    for (int i = 0; i < 5; ++i) filler += std::string(60, '.') + "\n";
    std::string text =
        "::MENU\nTop\nQuit\n::SCREEN\nFar\n" + filler + "::SCREEN\nNear\nx\n::SCREEN\nLast\n";
    StartScreen();
    ASSERT_EQ(Load(WriteHelp(text + "y")), 0);
    EXPECT_EQ(Screens(), (std::vector<std::string>{
                             "Far@" + std::to_string(After(text, "Quit\n::SCREEN\n")) + "#5",
                             "Near@" + std::to_string(After(text, ".\n::SCREEN\n")) + "#1",
                             "Last@" + std::to_string(After(text, "x\n::SCREEN\n")) + "#1"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST(DisplayWidth, CountsTabsToTheNextStopOfEight) {
    // A tab always moves on by at least one column: from 7 it goes to 8, but from 8 it goes to 16.
    // Bytes outside the printable ASCII range count one column each.
    const std::pair<const char*, int> cases[] = {{"", 0},      {"abc", 3},       {"\t", 8},
                                                 {"a\t", 8},   {"abcdefg\t", 8}, {"abcdefgh\t", 16},
                                                 {"\t\t", 16}, {"a\tb", 9},      {"\x01\xff", 2}};
    for (const auto& [text, width] : cases) EXPECT_EQ(Str_DisplayWidth(text), width) << text;
}

// EXPECT_EXIT runs the block in a child process, so the forced allocation failure and the exit do
// not touch this one. A Load that returned would fail the test. The help file is written
// beforehand, so the failure falls within Load.
TEST_F(LoadTest, OutOfMemoryWhileLoadingEndsTheProgram) {
    StartScreen();
    std::string path = WriteHelp(SampleHelp());
    EXPECT_EXIT(
        {
            Headless::FailAllocation(1, true);
            Load(path);
        },
        ::testing::ExitedWithCode(1), "Out of Memory");
}

} // namespace
