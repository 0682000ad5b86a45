// Finding from the viewer: the find box over the menus, the results list and
// the pages opened from it, clicks on menus further back, and screens named
// loosely on the command line.
#include "base/fatal.h"
#include "base/match.h"
#include "base/str.h"
#include "help/findui.h"
#include "help/help.h"
#include "lang/lang.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "support/cells.h"
#include "support/fixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace PcKeys;
using Page = std::vector<Cell>; // an 80x25 page, row after row

constexpr uint8_t BarAttr = 0x70;
constexpr uint8_t MarkAttr = 0x1E;

Page PageNow() {
    const Cell* cells = Headless::Page();
    return Page(cells, cells + Headless::PageRows() * Headless::PageCols());
}

std::string RawRow(const Page& p, int row) {
    std::string out;
    for (int c = 0; c < 80; ++c)
        out += static_cast<char>(CellCode(p[static_cast<size_t>(row * 80 + c)]));
    return out;
}
uint8_t AttrOf(const Page& p, int row, int col) {
    return p[static_cast<size_t>(row * 80 + col)].attr;
}

bool PageShows(const Page& p, const std::string& text) {
    for (int r = 0; r < 25; ++r) {
        if (RawRow(p, r).find(text) != std::string::npos) return true;
    }
    return false;
}

bool AnyRefreshShows(const std::string& text) {
    for (const auto& s : Headless::Refreshes()) {
        if (PageShows(s.page, text)) return true;
    }
    return false;
}

int StackDepth() {
    int n = 0;
    for (const WinLink* l = PopupStack; l != nullptr; l = l->next) ++n;
    return n;
}

// Ctrl-C reaches the break routine inside every key wait, so a test sees the
// screen and the pop-up stack as they are while a dialog waits.
struct Peek {
    Page picture;
    int depth;
};
std::vector<Peek> Peeks;
void RecordPeek() { Peeks.push_back({PageNow(), StackDepth()}); }
void PeekKey() { Headless::PushKey(3, 46); }

void Type(const std::string& text) {
    for (char c : text) Headless::PushKey(static_cast<uint8_t>(c), 0);
}
void Click(int row, int col) { Headless::PushMouse(MouseAction::LeftClick, row, col); }

// Top at (6, 10), Alpha at (7, 15), Beta at (8, 20). "apple" is in the name of
// one screen and in the text of two others.
const char* const FindFile = "::MENU\n"
                             "Top\n"
                             "Leave\n"
                             "Alpha\n"
                             "Apple Notes\n"
                             "Page Find\n"
                             "::MENU\n"
                             "Alpha\n"
                             "Back\n"
                             "Beta\n"
                             "Page B\n"
                             "::MENU\n"
                             "Beta\n"
                             "Back\n"
                             "Page C\n"
                             "::SCREEN\n"
                             "Page B\n"
                             "an apple here\n"
                             "::SCREEN\n"
                             "Page C\n"
                             "nothing to see\n"
                             "::SCREEN\n"
                             "Apple Notes\n"
                             "first line\n"
                             "apple pie\n"
                             "::SCREEN\n"
                             "Page Find\n"
                             "no fruit\n"
                             "\tthe Apple and the apple\n"
                             "::END\n";

class FindUiTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
        MessageText.messages[18] = Str_Dup("NOTFOUND <%s> in %s");
        for (int i : {11, 12, 13, 14, 15, 16, 17, 19}) MessageText.messages[i] = Str_Dup("M %s");
        for (int i : {1, 11, 12, 13}) MessageText.errors[i] = Str_Dup("E %s");
        ASSERT_EQ(InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                    MessageText.errors, 1, 11, 12, 13),
                  0);
        backdrop_ = Win_Open(25, 80, 0, 0);
        ASSERT_NE(backdrop_, nullptr);
        for (int r = 0; r < 25; ++r) {
            Win_Goto(backdrop_, r, 0);
            for (int c = 0; c < 79; ++c) Win_PutChar(backdrop_, 'a' + (r + c) % 26);
        }
        Win_Refresh(backdrop_);
        Headless::ClearRefreshes();
        savedBreak_ = BreakHook;
        BreakHook = RecordPeek;
        Peeks.clear();
        dir_.Write("find.hlp", FindFile);
        path_ = dir_.File("find.hlp");
    }
    void TearDown() override {
        BreakHook = savedBreak_;
        if (backdrop_ != nullptr) Win_Free(backdrop_);
        HeadlessTest::TearDown();
    }
    void ExpectDoneAndRestored(const Page& before) {
        EXPECT_EQ(Headless::KeysLeft(), 0u);
        EXPECT_EQ(PopupStack, nullptr);
        EXPECT_TRUE(PageNow() == before) << "the screen differs from the one before the run";
    }

    TempDir dir_;
    std::string path_;
    Window* backdrop_ = nullptr;
    HookRoutine savedBreak_ = nullptr;
};

// A menu's title as its top frame row shows it.
std::string MenuTitle(const std::string& title) {
    const std::string line(1, static_cast<char>(205));
    return line + " " + title + " " + line;
}

// The list's row that shows the text, or -1.
int RowOf(const Page& p, const std::string& text) {
    for (int r = 0; r < 25; ++r) {
        if (RawRow(p, r).find(text) != std::string::npos) return r;
    }
    return -1;
}

TEST_F(FindUiTest, ResultsListThenPageThenListThenMenusAsTheyWere) {
    Page before = PageNow();
    Down(), Enter(); // Alpha
    PeekKey();       // 0: the menus before the search
    Type("/apple");
    PeekKey(); // 1: the find box
    Enter();
    PeekKey(); // 2: the list
    Down(), Enter();
    PeekKey(); // 3: the page of Page B
    Esc();
    PeekKey(); // 4: the list again
    Esc();
    PeekKey(); // 5: the menus again
    Esc();
    EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 6u);

    EXPECT_TRUE(PageShows(Peeks[1].picture, " Find in every screen "));
    EXPECT_TRUE(PageShows(Peeks[1].picture, "Find: apple"));
    EXPECT_TRUE(PageShows(Peeks[1].picture, "Alpha")) << "the menus stay in view";

    const Page& list = Peeks[2].picture;
    EXPECT_TRUE(PageShows(list, " Screens holding \"apple\": 3 "));
    int names = RowOf(list, "Apple Notes");
    int b = RowOf(list, "Page B");
    int find = RowOf(list, "Page Find");
    EXPECT_EQ(names, 2) << "the screen whose name holds it comes first";
    EXPECT_EQ(b, 3);
    EXPECT_EQ(find, 4);
    EXPECT_NE(RawRow(list, b).find("an apple here"), std::string::npos);
    EXPECT_NE(RawRow(list, find).find("the Apple and the apple"), std::string::npos)
        << "the first matching line, from its first visible character";
    int at = static_cast<int>(RawRow(list, b).find("apple"));
    EXPECT_EQ(AttrOf(list, b, at), MarkAttr);
    EXPECT_NE(AttrOf(list, b, at - 2), MarkAttr);
    EXPECT_EQ(AttrOf(list, names, 3), BarAttr);

    EXPECT_NE(RawRow(Peeks[3].picture, 0).find(" Page B "), std::string::npos);
    EXPECT_NE(RawRow(Peeks[3].picture, 1).find("an apple here"), std::string::npos);
    EXPECT_TRUE(Peeks[4].picture == Peeks[2].picture || AttrOf(Peeks[4].picture, b, 3) == BarAttr)
        << "the list again, the bar on the row opened";
    EXPECT_EQ(AttrOf(Peeks[4].picture, b, 3), BarAttr);
    EXPECT_TRUE(Peeks[5].picture == Peeks[0].picture) << "the cascade as it was";
    EXPECT_EQ(Peeks[5].depth, Peeks[0].depth);
    ExpectDoneAndRestored(before);
}

// One search makes its pattern ready once: the find box, the results list
// that marks it and the page opened at its match with n to step on all take
// the same one.
TEST_F(FindUiTest, OneSearchMakesItsPatternReadyOnce) {
    Down(), Enter(); // Alpha
    Type("/apple");
    Enter();         // the list
    Down(), Enter(); // the page of Page B, at its match
    Type("n");
    PeekKey(); // the page after n
    Esc();
    Esc(); // the list again
    Esc(); // the menus
    Esc();
    int64_t before = Find_Preparations();
    EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_NE(RawRow(Peeks[0].picture, 0).find(" Page B "), std::string::npos);
    EXPECT_EQ(Find_Preparations(), before + 1);
}

// Esc during a long search stops it and lists what was found so far.
TEST_F(FindUiTest, EscStopsALongSearchAndListsWhatWasFound) {
    std::string big = "::MENU\nTop\nLeave\nS0\n";
    for (int i = 0; i < 3000; ++i) big += "::SCREEN\nS" + std::to_string(i) + "\nan apple a day\n";
    dir_.Write("big.hlp", big + "::END\n");
    Headless::SetTickPerRead(1); // every look at the clock moves it one tick on
    Type("/apple");
    Enter();
    Esc();     // seen by the search as it shows its progress
    PeekKey(); // the list of what was found
    Esc();
    Esc();
    EXPECT_EQ(Help_Run(dir_.File("big.hlp").c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(PageShows(Peeks[0].picture, " Screens holding \"apple\": "));
    EXPECT_FALSE(PageShows(Peeks[0].picture, ": 3000 ")) << "the search went on to the end";
    EXPECT_TRUE(PageShows(Peeks[0].picture, "S0 ")) << "what was found before Esc is listed";
}

// The key that closes the "No screen holds" notice over the find box is not
// lost: one typed to go on editing edits the field as well; Enter and Esc only
// close the notice, leaving the find box as it was.
TEST_F(FindUiTest, KeyThatClosesTheNoMatchNoticeStillEditsTheField) {
    struct Case {
        const char* name;
        void (*closing)();
        const char* field; // the text in the find box once the notice has gone
    };
    const Case cases[] = {
        {"a letter", [] { Type("x"); }, "zzqx"},
        {"Backspace", [] { Headless::PushKey(8, 14); }, "zz"},
        {"Ctrl-U", [] { Headless::PushKey(21, 22); }, ""},
        {"Enter", [] { Enter(); }, "zzq"},
        {"Esc", [] { Esc(); }, "zzq"},
        {"Down", [] { Down(); }, "zzq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Peeks.clear();
        Page before = PageNow();
        Headless::PushKey(0, 65); // F7
        Type("zzq");
        Enter(); // no match: the notice
        c.closing();
        PeekKey(); // 0: the find box with the notice gone
        Type("k");
        PeekKey(); // 1: the next key typed reaches the field too
        Esc();     // the find box closes
        Esc();     // the top menu
        EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
        ASSERT_EQ(Peeks.size(), 2u);
        EXPECT_FALSE(PageShows(Peeks[0].picture, "No screen holds"));
        std::string field = std::string("Find: ") + c.field;
        EXPECT_TRUE(PageShows(Peeks[0].picture, field + "  ")) << RawRow(Peeks[0].picture, 2);
        EXPECT_TRUE(PageShows(Peeks[1].picture, field + "k  ")) << RawRow(Peeks[1].picture, 2);
        ExpectDoneAndRestored(before);
    }
}

// F1 and ? in the results list show the list's own key help over it; closing
// it gives back the list as it was, and the list's keys work on.
TEST_F(FindUiTest, KeyHelpOverTheResultsList) {
    for (KeyPair help : {KeyPair{0, 59}, KeyPair{'?', 53}}) {
        SCOPED_TRACE(help.ch);
        Peeks.clear();
        Page before = PageNow();
        Type("/apple");
        Enter();
        PeekKey(); // 0: the list
        Headless::PushKey(help.ch, help.scan);
        PeekKey(); // 1: the key help
        Esc();     // closes it
        PeekKey(); // 2: the list again
        Down(), Enter();
        PeekKey();           // 3: the page of the second row
        Esc(), Esc(), Esc(); // the page, the list, the top menu
        EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
        ASSERT_EQ(Peeks.size(), 4u);
        EXPECT_TRUE(PageShows(Peeks[1].picture, "Keys in a list"));
        EXPECT_TRUE(PageShows(Peeks[1].picture, "close the list"));
        EXPECT_FALSE(PageShows(Peeks[1].picture, "the first item that holds it"))
            << "not the menu's keys";
        EXPECT_TRUE(Peeks[2].picture == Peeks[0].picture) << "the list as it was";
        EXPECT_TRUE(PageShows(Peeks[3].picture, "an apple here"));
        ExpectDoneAndRestored(before);
    }
}

TEST_F(FindUiTest, FindBoxEditsAndNoMatchSaysSoThenBackToTheBox) {
    Page before = PageNow();
    Headless::PushKey(0, 65); // F7
    Type("zzx");
    Headless::PushKey(8, 14); // Backspace
    Type("q");
    Headless::PushKey(1, 30);  // Ctrl-A: ignored
    PeekKey();                 // 0
    Enter();                   // no match: the box
    Enter();                   // closes it
    PeekKey();                 // 1: the find box again
    Headless::PushKey(21, 22); // Ctrl-U clears
    Enter();                   // an empty pattern does nothing
    PeekKey();                 // 2
    Esc();                     // the box closes
    PeekKey();                 // 3: the top menu
    Esc();
    EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 4u);
    EXPECT_TRUE(PageShows(Peeks[0].picture, "Find: zzq "));
    EXPECT_TRUE(AnyRefreshShows("No screen holds \"zzq\"."));
    EXPECT_TRUE(PageShows(Peeks[1].picture, "Find: zzq "));
    EXPECT_FALSE(PageShows(Peeks[1].picture, "No screen holds"));
    EXPECT_TRUE(PageShows(Peeks[2].picture, " Find in every screen "));
    EXPECT_FALSE(PageShows(Peeks[2].picture, "zzq"));
    EXPECT_FALSE(PageShows(Peeks[3].picture, " Find in every screen "));
    EXPECT_TRUE(PageShows(Peeks[3].picture, " Top "));
    ExpectDoneAndRestored(before);
}

TEST_F(FindUiTest, TextsComeFromTheLanguageFile) {
    MessageText.messages[50] = Str_Dup(" Suche ");
    MessageText.messages[52] = Str_Dup("Nichts: %s");
    Headless::PushKey('/', 53);
    Type("zzq");
    Enter();
    Enter();
    Esc();
    Esc();
    EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
    EXPECT_TRUE(AnyRefreshShows(" Suche "));
    EXPECT_TRUE(AnyRefreshShows("Nichts: zzq"));
}

struct ClickCase {
    const char* name;
    int row, col;              // the click, with Alpha and Beta open
    const char* page;          // the page it opens
    int menuRow, menuCol, bar; // the menu shown after the page, its bar
};

TEST_F(FindUiTest, ClickOnAMenuFurtherBackClosesTheMenusInFrontAndChooses) {
    const ClickCase cases[] = {
        {"top menu item", 9, 12, " Apple Notes ", 6, 10, 2},
        {"middle menu item", 10, 17, " Page B ", 7, 15, 2},
    };
    for (const ClickCase& c : cases) {
        Peeks.clear();
        Down(), Enter(); // Alpha
        Down(), Enter(); // Beta
        Click(c.row, c.col);
        PeekKey(); // 0: the page
        Esc();
        PeekKey(); // 1: the menu that held the item
        Esc();
        EXPECT_EQ(Help_Run(path_.c_str(), 0), 0) << c.name;
        ASSERT_EQ(Peeks.size(), 2u) << c.name;
        EXPECT_NE(RawRow(Peeks[0].picture, 0).find(c.page), std::string::npos) << c.name;
        const Page& menu = Peeks[1].picture;
        EXPECT_FALSE(PageShows(menu, MenuTitle("Beta"))) << c.name;
        EXPECT_EQ(AttrOf(menu, c.menuRow + 1 + c.bar, c.menuCol + 1), BarAttr) << c.name;
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.name;
        EXPECT_EQ(PopupStack, nullptr) << c.name;
    }
}

TEST_F(FindUiTest, ClickOnNoItemChangesNothing) {
    Down(), Enter(); // Alpha
    Down(), Enter(); // Beta
    PeekKey();
    for (auto cell :
         {std::array<int, 2>{6, 10}, {7, 15}, {20, 70}, {0, 0}, {-1, -1}, {30, 100}, {12, 12}})
        Click(cell[0], cell[1]);
    PeekKey();
    Enter(); // Beta's Back: Alpha again
    PeekKey();
    Esc();
    EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 3u);
    EXPECT_TRUE(Peeks[1].picture == Peeks[0].picture);
    EXPECT_EQ(Peeks[1].depth, Peeks[0].depth);
    EXPECT_FALSE(PageShows(Peeks[2].picture, MenuTitle("Beta")));
    EXPECT_TRUE(PageShows(Peeks[2].picture, MenuTitle("Alpha")));
}

struct LooseCase {
    const char* name;
    const char* asked;
    const char* shown; // a page's title, a list's title or a box's text
    bool box;
};

TEST_F(FindUiTest, LooseNamesOnTheCommandLine) {
    const LooseCase cases[] = {
        {"exact", "Page B", " Page B ", false},
        {"case ignored", "page c", " Page C ", false},
        {"one starts so", "app", " Apple Notes ", false},
        {"several", "page", " Screens named like \"page\": 3 ", false},
        {"none", "zzz", "NOTFOUND <zzz> in ", true},
        {"a menu's title", "Alpha", "NOTFOUND <Alpha> in ", true},
    };
    for (const LooseCase& c : cases) {
        Headless::ClearRefreshes();
        Peeks.clear();
        if (!c.box) PeekKey();
        Esc();
        EXPECT_EQ(Help_RunTopic(c.asked, path_.c_str()), 0) << c.name;
        if (c.box) {
            EXPECT_TRUE(AnyRefreshShows(c.shown)) << c.name;
        } else {
            ASSERT_EQ(Peeks.size(), 1u) << c.name;
            EXPECT_TRUE(PageShows(Peeks[0].picture, c.shown)) << c.name;
        }
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.name;
        EXPECT_EQ(PopupStack, nullptr) << c.name;
    }
}

TEST_F(FindUiTest, LooseListOpensTheScreenPickedAndComesBack) {
    Down(), Enter(); // the second of Page B, Page C, Page Find
    PeekKey();
    Esc();
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunTopic("page", path_.c_str()), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_NE(RawRow(Peeks[0].picture, 0).find(" Page C "), std::string::npos);
    EXPECT_TRUE(PageShows(Peeks[1].picture, " Screens named like \"page\": 3 "));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

TEST_F(FindUiTest, FindFromTheCommandLineListsAndEndsWithTheList) {
    Page before = PageNow();
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunFind("pie", path_.c_str()), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(PageShows(Peeks[0].picture, " Screens holding \"pie\": 1 "));
    EXPECT_TRUE(PageShows(Peeks[0].picture, "Apple Notes  apple pie"));
    ExpectDoneAndRestored(before);
    Headless::ClearRefreshes();
    Enter();
    EXPECT_EQ(Help_RunFind("no such words", path_.c_str()), 0);
    EXPECT_TRUE(AnyRefreshShows("No screen holds \"no such words\"."));
}

} // namespace

namespace {

// The candidate list marks what the name holds ignoring case in every script,
// as the loose look-up matched it.
TEST_F(FindUiTest, CandidatesMarkedInEveryScript) {
    const std::string omega = "\xCF\x89mega"; // ω
    dir_.Write("greek.hlp", "::MENU\nTop\nLeave\n" + omega + " one\n" + omega + " two\n::SCREEN\n" +
                                omega + " one\nfirst\n::SCREEN\n" + omega +
                                " two\nsecond\n::END\n");
    for (const char* asked : {"\xCE\xA9MEGA", "mega"}) {
        Peeks.clear();
        PeekKey();
        Esc();
        EXPECT_EQ(Help_RunTopic(asked, dir_.File("greek.hlp").c_str()), 0) << asked;
        ASSERT_EQ(Peeks.size(), 1u) << asked;
        const Page& list = Peeks[0].picture;
        int row = RowOf(list, "mega two");
        ASSERT_GE(row, 0) << asked;
        int col = static_cast<int>(RawRow(list, row).find("mega two"));
        bool omegaAsked = asked[0] != 'm';
        EXPECT_EQ(AttrOf(list, row, col - 1) == MarkAttr, omegaAsked) << asked;
        EXPECT_EQ(AttrOf(list, row, col), MarkAttr) << asked;
        EXPECT_NE(AttrOf(list, row, col + 5), MarkAttr) << asked;
    }
}

// Long translations of the box's title and label stay inside its frame, and
// the field keeps room for what is typed.
TEST_F(FindUiTest, LongFindBoxTextsStayInsideTheFrame) {
    MessageText.messages[50] = Str_Dup(std::string(90, 'T').c_str());
    MessageText.messages[51] = Str_Dup(std::string(90, 'L').c_str());
    Headless::PushKey('/', 53);
    PeekKey();
    Esc();
    Esc();
    EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    const Page& p = Peeks[0].picture;
    // The box: 64 columns from column 8, rows 1 to 4; its frame's right side
    // is column 71.
    std::string label = RawRow(p, 2);
    EXPECT_EQ(static_cast<uint8_t>(label[71]), 179) << label;
    EXPECT_EQ(static_cast<uint8_t>(label[8]), 179) << label;
    EXPECT_EQ(label.find(std::string(30, 'L')), std::string::npos) << label;
    EXPECT_NE(label.find("LLLL"), std::string::npos) << label;
    std::string top = RawRow(p, 1);
    EXPECT_EQ(static_cast<uint8_t>(top[71]), 184) << top;
}

// A name's hidden format characters take no column and its controls show as
// their glyphs, as on a page: the excerpts of both rows start in one column.
TEST_F(FindUiTest, ResultsRowsMeasureWhatTheyShow) {
    dir_.Write("odd.hlp", "::MENU\nTop\nLeave\nAb\xE2\x80\xAE\xE2\x80\xAC"
                          "c\nZed Notes\n"
                          "::SCREEN\nAb\xE2\x80\xAE\xE2\x80\xAC"
                          "c\npie\x1B\x07x\n"
                          "::SCREEN\nZed Notes\nsome pie\n::END\n");
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunFind("pie", dir_.File("odd.hlp").c_str()), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    const Page& p = Peeks[0].picture;
    int first = RowOf(p, "Abc");
    int second = RowOf(p, "Zed Notes");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    size_t firstAt = RawRow(p, first).find("pie");
    size_t secondAt = RawRow(p, second).find("some pie");
    ASSERT_NE(firstAt, std::string::npos);
    ASSERT_NE(secondAt, std::string::npos);
    EXPECT_EQ(firstAt, secondAt);
    EXPECT_EQ(RawRow(p, first).substr(firstAt, 6), "pie\x1B\x07x");
}

} // namespace
