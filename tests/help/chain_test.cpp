// Links between screens as a reader meets them: a page opened from a link, Back
// and Forward with the top line and the selected link kept, Esc closing the
// whole chain to the menu or the list it came from, links that name nothing
// or name a screen in another case, and the chain's length.
#include "help/chain.h"
#include "help/help.h"
#include "help/marks.h"
#include "help/support.h"

#include "platform/platform.h"
#include "screen/video.h"
#include "screen/winlist.h"
#include "shell/shell.h"
#include "support/cells.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a page shows while it waits for a key: its title row, its top line,
// whether a pane cell is drawn in the selection attribute, and the cursor.
struct Peek {
    Headless::Snapshot picture;
    int cursorRow;
    int cursorCol;
};
std::vector<Peek> Peeks;

void RecordPeek() {
    Peek p{};
    const Cell* page = Headless::Page();
    p.picture.page.assign(page, page + Headless::PageRows() * Headless::PageCols());
    p.picture.rows = Headless::PageRows();
    p.picture.cols = Headless::PageCols();
    p.cursorRow = Headless::CursorRow();
    p.cursorCol = Headless::CursorCol();
    Peeks.push_back(p);
}
// Set by a test: the next Ctrl-C runs it instead of recording the screen.
std::function<void()> ChangeNow;
void PeekOrChange() {
    if (ChangeNow) {
        auto change = ChangeNow;
        ChangeNow = nullptr;
        change();
        return;
    }
    RecordPeek();
}

// Ctrl-C: the break hook records the screen; the page then goes on waiting.
void PeekKey() { Headless::PushKey(3, 46); }

void Tab() { Headless::PushKey(9, 15); }
void Enter() { Headless::PushKey(13, 28); }
void Esc() { Headless::PushKey(27, 1); }
void PgDn() { Headless::PushKey(0, 81); }
void Backspace() { Headless::PushKey(8, 14); }
void AltLeft() { Headless::PushKey(0, 155); }
void AltRight() { Headless::PushKey(0, 157); }

std::string Lines(const std::string& prefix, int n, int linkAt, const std::string& link) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += prefix + " " + std::to_string(i);
        if (i == linkAt) out += " see " + link;
        out += "\n";
    }
    return out;
}

// Start has 40 lines with a link to Second on line 30; Second links back to
// Start on line 0 and to "the third page" (named in another case) on line 1.
std::string LinkedHelp() {
    return "::LINKS\n::MENU\nTop\nQuit\nStart\nSecond\n"
           "::SCREEN\nStart\n" +
           Lines("start", 40, 30, "{Second}.") +
           "::SCREEN\nSecond\nsecond 0 back to {the start|Start}\n"
           "second 1 {the third|THIRD PAGE} and {Nowhere}\n"
           "::SCREEN\nThird page\nthird 0\n::END\n";
}

class ChainTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        StartScreen(3);
        saved_ = BreakHook;
        BreakHook = PeekOrChange;
        Peeks.clear();
        path_ = WriteHelp(LinkedHelp());
    }
    void TearDown() override {
        BreakHook = saved_;
        HelpTest::TearDown();
    }

    static std::string Row(const Peek& p, int row) { return CellsText(p.picture, row, 0, 80); }
    static bool Titled(const Peek& p, const std::string& name) {
        return Row(p, 0).find(" " + name + " ") != std::string::npos;
    }
    static bool Holds(const Peek& p, const std::string& text) {
        for (int r = 0; r < 25; ++r) {
            if (Row(p, r).find(text) != std::string::npos) return true;
        }
        return false;
    }
    static std::string TopLine(const Peek& p) { return CellsText(p.picture, 1, 1, 12); }
    static uint8_t Attr(const Peek& p, int row, int col) {
        return Headless::CellOf(p.picture, row, col).attr;
    }

    std::string path_;
    HookRoutine saved_ = nullptr;
};

TEST_F(ChainTest, FollowBackAndForwardKeepTheTopLineAndTheSelectedLink) {
    PgDn(); // lines 23 to 45 of Start (the last page: 17 to 39)
    Tab();  // the link on line 30
    PeekKey();
    Enter();
    PeekKey();
    Backspace();
    PeekKey();
    AltRight();
    PeekKey();
    AltLeft();
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunTopic("Start", path_.c_str()), 0);
    ASSERT_EQ(Peeks.size(), 5u);
    const int linkRow = 1 + 30 - 17;
    const int linkCol = 1 + static_cast<int>(std::string("start 30 see ").size());

    const Peek& selected = Peeks[0];
    EXPECT_TRUE(Titled(selected, "Start"));
    EXPECT_EQ(TopLine(selected), "start 17    ");
    EXPECT_EQ(Attr(selected, linkRow, linkCol), VideoState.highlightAttr);
    EXPECT_EQ(selected.cursorRow, linkRow);
    EXPECT_EQ(selected.cursorCol, linkCol);

    const Peek& second = Peeks[1];
    EXPECT_TRUE(Titled(second, "Second"));
    EXPECT_EQ(TopLine(second), "second 0 bac");
    EXPECT_NE(Row(second, 0).find(" Alt-\x1B Start "), std::string::npos) << Row(second, 0);
    EXPECT_EQ(second.cursorRow, 1); // nothing selected: the top line
    EXPECT_EQ(second.cursorCol, 1);

    for (const Peek* back : {&Peeks[2], &Peeks[4]}) {
        EXPECT_TRUE(Titled(*back, "Start"));
        EXPECT_EQ(TopLine(*back), "start 17    ");
        EXPECT_EQ(Attr(*back, linkRow, linkCol), VideoState.highlightAttr);
        EXPECT_EQ(back->cursorRow, linkRow);
        EXPECT_EQ(Row(*back, 0).find("Alt-"), std::string::npos) << "nothing before the first";
    }
    EXPECT_TRUE(Titled(Peeks[3], "Second"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(Headless::DryReads(), 0);
}

TEST_F(ChainTest, ALinkFindsItsScreenIgnoringCaseAndOneNamingNothingIsPlainText) {
    Tab();
    Tab(); // "the third"; "Nowhere" is no link, so Tab goes round to the first
    Tab();
    PeekKey();
    Tab();
    Enter();
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunTopic("Second", path_.c_str()), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    // Round again to "the start" on line 0.
    EXPECT_EQ(Attr(Peeks[0], 1, 19), VideoState.highlightAttr);
    int nowhere = 1 + static_cast<int>(std::string("second 1 the third and ").size());
    EXPECT_EQ(CellsText(Peeks[0].picture, 2, nowhere, 7), "Nowhere");
    EXPECT_EQ(Attr(Peeks[0], 2, nowhere), 0x17);
    EXPECT_TRUE(Titled(Peeks[1], "Third page"));
}

TEST_F(ChainTest, EscClosesTheWholeChainBackToTheMenu) {
    Headless::PushKey(0, 80); // Start
    Enter();
    PgDn();
    Tab();
    Enter(); // Second
    Tab();
    Enter(); // Start again, from its link
    Tab();
    PeekKey();
    Esc(); // the whole chain
    PeekKey();
    Esc(); // the top menu
    EXPECT_EQ(Help_Run(path_.c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(Titled(Peeks[0], "Start"));
    EXPECT_NE(Row(Peeks[0], 0).find(" Alt-\x1B Second "), std::string::npos);
    EXPECT_NE(Row(Peeks[1], 6).find(" Top "), std::string::npos) << Row(Peeks[1], 6);
    EXPECT_EQ(PopupStack, nullptr);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

TEST_F(ChainTest, EscClosesTheWholeChainBackToTheResultsList) {
    Enter(); // Start, opened at its line 30
    Tab();
    Enter(); // Second
    PeekKey();
    Esc();
    PeekKey();
    Esc(); // the list
    EXPECT_EQ(Help_RunFind("start 30", path_.c_str()), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(Titled(Peeks[0], "Second"));
    EXPECT_TRUE(Holds(Peeks[1], " Screens holding \"start 30\": 1 "));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// Each step of a long chain is kept up to the chain's length: Back from the
// last page goes through every one of them, then no further.
TEST_F(ChainTest, AChainHoldsItsStepsAndForgetsTheOldest) {
    std::string help = "::LINKS\n::MENU\nTop\nQuit\nA\n::SCREEN\nA\n{B}\n::SCREEN\nB\n{A}\n::END\n";
    std::string path = WriteHelp(help, "ab.hlp");
    const int follows = Chain_Steps + 20;
    for (int i = 0; i < follows; ++i) {
        Tab();
        Enter();
    }
    for (int i = 0; i < follows; ++i) Backspace();
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunTopic("A", path.c_str()), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    // 148 pages followed, 128 kept: the last Backspaces found nothing before
    // the oldest kept, which is page 20 from the start: A again.
    EXPECT_TRUE(Titled(Peeks[0], "A"));
    EXPECT_EQ(Row(Peeks[0], 0).find("Alt-"), std::string::npos);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// The file rewritten while a page of the chain is open: Back says so, reads it
// anew and shows the page it leads to as the file holds it now.
TEST_F(ChainTest, BackAfterTheFileChangedReadsItAnew) {
    Tab();
    Tab(); // the third page, from Second
    Enter();
    ChangeNow = [this] {
        std::string text = LinkedHelp();
        text.replace(text.find("second 0"), 8, "SECOND 0");
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    };
    PeekKey(); // the change
    Backspace();
    Enter(); // closes the box that tells of the change
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunTopic("Second", path_.c_str()), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    // The box of the change, and no other: the third page, which only a link
    // reaches, is no orphan.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Titled(Peeks[0], "Second"));
    EXPECT_EQ(TopLine(Peeks[0]), "SECOND 0 bac");
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(Headless::DryReads(), 0);
}

// A jump to a mark takes a step of the chain as a link does: Back returns to
// the page it was made from, at its line.
TEST_F(ChainTest, AJumpToAMarkIsAStepBackReturnsFrom) {
    Marks_Reset();
    PgDn();
    ChangeNow = [] { Marks_Set('a', Help_FindScreen("Second"), 0); };
    PeekKey(); // the mark, set while the file is loaded
    Headless::PushText("'a");
    PeekKey();
    Backspace();
    PeekKey();
    Esc();
    EXPECT_EQ(Help_RunTopic("Start", path_.c_str()), 0);
    Marks_Reset();
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(Titled(Peeks[0], "Second"));
    EXPECT_NE(Row(Peeks[0], 0).find(" Alt-\x1B Start "), std::string::npos) << Row(Peeks[0], 0);
    EXPECT_TRUE(Titled(Peeks[1], "Start"));
    EXPECT_EQ(TopLine(Peeks[1]), "start 17    ");
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

TEST_F(ChainTest, AFileThatDidNotOptInShowsItsBracesAsTheyStand) {
    std::string help = "::MENU\nTop\nQuit\nA\n::SCREEN\nA\nsee {B} here\n::SCREEN\nB\nb\n::END\n";
    std::string path = WriteHelp(help, "plain.hlp");
    Tab();
    Enter();
    EXPECT_EQ(Help_RunTopic("A", path.c_str()), 0);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    bool seen = false;
    for (const Headless::Snapshot& s : Headless::Refreshes())
        seen = seen || CellsText(s, 1, 1, 12) == "see {B} here";
    EXPECT_TRUE(seen);
}

} // namespace
