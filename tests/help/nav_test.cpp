// The menu walk, the screens it shows and the direct display of one screen,
// driven through the headless keyboard and read back from the text page.
#include "base/fatal.h"
#include "base/path.h"
#include "base/str.h"
#include "help/help.h"
#include "lang/lang.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "shell/shell.h"
#include "support/cells.h"
#include "support/fixture.h"
#include <cctype>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint8_t FrameCorner = 213; // top-left corner of Win_Frame
constexpr uint8_t FrameLine = 205;   // its top and bottom rows
constexpr uint8_t BarAttr = 0x70;    // the menu's highlight bar

using namespace PcKeys;
void Downs(int n) {
    for (int i = 0; i < n; ++i) Down();
}

using Page = std::vector<Cell>;

Page PageNow() {
    const Cell* page = Headless::Page();
    return Page(page, page + Headless::PageRows() * Headless::PageCols());
}

uint8_t CharOf(const Headless::Snapshot& s, int row, int col) {
    return CellCode(Headless::CellOf(s, row, col));
}
uint8_t AttrOf(const Headless::Snapshot& s, int row, int col) {
    return Headless::CellOf(s, row, col).attr;
}

// The row's characters as the page holds them (code page 437, one byte each).
std::string RawRow(const Headless::Snapshot& s, int row) {
    std::string out;
    for (int c = 0; c < 80; ++c) out += static_cast<char>(CharOf(s, row, c));
    return out;
}

bool Shows(const Headless::Snapshot& s, int row, const std::string& text) {
    return RawRow(s, row).find(text) != std::string::npos;
}

bool AnyRefreshShows(const std::string& text) {
    for (const auto& s : Headless::Refreshes()) {
        for (int r = 0; r < 25; ++r) {
            if (Shows(s, r, text)) return true;
        }
    }
    return false;
}

// The last refresh that showed text on the row, or null.
const Headless::Snapshot* LastShowing(int row, const std::string& text) {
    const Headless::Snapshot* hit = nullptr;
    for (const auto& s : Headless::Refreshes()) {
        if (Shows(s, row, text)) hit = &s;
    }
    return hit;
}

int StackDepth() {
    int n = 0;
    for (const WinLink* l = PopupStack; l != nullptr; l = l->next) ++n;
    return n;
}

// Ctrl-C reaches the break routine from inside the key wait of any dialog
// (and is then ignored by the menu), so a test can see the screen and the
// pop-up stack exactly as they are while the walk waits for that key.
struct Peek {
    Headless::Snapshot picture;
    int depth;
};
std::vector<Peek> Peeks;
void RecordPeek() {
    Peek p{};
    p.picture.page = PageNow();
    p.picture.rows = Headless::PageRows();
    p.picture.cols = Headless::PageCols();
    p.depth = StackDepth();
    Peeks.push_back(p);
}
void PeekKey() { Headless::PushKey(3, 46); }

// A menu's title as its top frame row shows it; an item row holds the same
// text between blanks, never between frame lines.
std::string Title(const std::string& title) {
    const std::string line(1, static_cast<char>(FrameLine));
    return line + " " + title + " " + line;
}

// A menu with this title whose frame begins at (row, col).
bool MenuAt(const Headless::Snapshot& s, int row, int col, const std::string& title) {
    size_t at = RawRow(s, row).find(Title(title));
    return CharOf(s, row, col) == FrameCorner && at != std::string::npos &&
           static_cast<int>(at) > col;
}

int RefreshesShowingMenuAt(int row, int col, const std::string& title) {
    int n = 0;
    for (const auto& s : Headless::Refreshes()) n += MenuAt(s, row, col, title) ? 1 : 0;
    return n;
}

// Item i of a menu at (row, col) carries the bar.
// The blank before the item's text: its first character may be its hot key.
bool BarOn(const Headless::Snapshot& s, int row, int col, int item) {
    return AttrOf(s, row + 1 + item, col + 1) == BarAttr;
}

const char* const MessageTexts[] = {
    "SHARED-ORPHAN %s", "ORPHAN %s",           "LOST %s",
    "IDX-MENU %s %s",   "IDX-ITEM %s %s",      "IDX-EXTRA %s %s",
    "MENU-AMONG %s %s", "NOTFOUND <%s> in %s", "WIDE %d %s %d",
};
const char* const ErrorTexts[] = {"CANNOT-OPEN %s", "NO-HELP-FILE <%s>", "SCREEN-FIRST %s",
                                  "ENDS-IN-MENUS %s"};
constexpr int ErrorNumbers[] = {1, 11, 12, 13};

// Three menu levels below the top, an item naming nothing, one naming the top
// menu, one naming both a menu and a screen, and a cascade that grows too wide.
const char* const WalkFile = "::MENU\n"
                             "Top\n"
                             "Leave\n"
                             "Alpha\n"
                             "Nowhere\n"
                             "Top\n"
                             "Both\n"
                             "Wide\n"
                             "::MENU\n"
                             "Alpha\n"
                             "Back\n"
                             "Beta\n"
                             "Page A\n"
                             "::MENU\n"
                             "Beta\n"
                             "Back\n"
                             "Page A\n"
                             "::MENU\n"
                             "Both\n"
                             "Back\n"
                             "::MENU\n"
                             "Wide\n"
                             "Back\n"
                             "Wider\n"
                             "::MENU\n"
                             "Wider\n"
                             "Back\n"
                             "An item long enough that this third level cannot fit the width\n"
                             "::SCREEN\n"
                             "Page A\n"
                             "line one\n"
                             "line two\n"
                             "::SCREEN\n"
                             "Both\n"
                             "the screen called Both\n"
                             "::END\n";

class NavTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
        for (int i = 0; i < 9; ++i) Own(MessageText.messages[11 + i], MessageTexts[i]);
        for (int i = 0; i < 4; ++i) Own(MessageText.errors[ErrorNumbers[i]], ErrorTexts[i]);
        ASSERT_EQ(InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                    MessageText.errors, 1, 11, 12, 13),
                  0);
        PaintBackdrop();
        savedBreak_ = BreakHook;
        BreakHook = RecordPeek;
        Peeks.clear();
    }

    void TearDown() override {
        BreakHook = savedBreak_;
        if (backdrop_ != nullptr) Win_Free(backdrop_);
        HeadlessTest::TearDown();
    }

    // A full-screen picture under the viewer, so that "restored" means something.
    void PaintBackdrop() {
        backdrop_ = Win_Open(25, 80, 0, 0);
        ASSERT_NE(backdrop_, nullptr);
        for (int r = 0; r < 25; ++r) {
            Win_Goto(backdrop_, r, 0);
            for (int c = 0; c < 79; ++c) Win_PutChar(backdrop_, 'a' + (r + c) % 26);
        }
        Win_Refresh(backdrop_);
        Headless::ClearRefreshes();
    }

    std::string HelpFile(const std::string& text, const std::string& name = "nav.hlp") {
        dir_.Write(name, text);
        return dir_.File(name);
    }

    void ExpectAllKeysUsedAndScreenRestored(const Page& before) {
        EXPECT_EQ(Headless::KeysLeft(), 0u);
        EXPECT_EQ(PopupStack, nullptr);
        EXPECT_TRUE(PageNow() == before) << "the screen differs from the one before the run";
    }

    TempDir dir_;
    Window* backdrop_ = nullptr;
    HookRoutine savedBreak_ = nullptr;

private:
    static void Own(char*& slot, const char* text) { slot = Str_Dup(text); }
};

// ---- The walk ----------------------------------------------------------------

TEST_F(NavTest, CascadeOpensEachLevelFurtherDownAndRightAndEscClosesThemAll) {
    std::string path = HelpFile(WalkFile);
    Page before = PageNow();
    Down(), Enter(); // Alpha
    Down(), Enter(); // Beta
    PeekKey();
    Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    ASSERT_EQ(Peeks.size(), 1u);
    const Headless::Snapshot& shown = Peeks[0].picture;
    EXPECT_TRUE(MenuAt(shown, 6, 10, "Top"));
    EXPECT_TRUE(MenuAt(shown, 7, 15, "Alpha"));
    EXPECT_TRUE(MenuAt(shown, 8, 20, "Beta"));
    ExpectAllKeysUsedAndScreenRestored(before);
}

// An item opened with its hot key or a click takes the bar: the menu behind
// the one it opened shows it, and so does the menu when it comes back.
TEST_F(NavTest, ItemChosenByHotKeyOrClickTakesTheBar) {
    std::string path = HelpFile(WalkFile);
    Headless::PushKey('a', 30);                          // Alpha, by its hot key
    PeekKey();                                           // 0: Alpha open over Top
    Enter();                                             // Back
    PeekKey();                                           // 1: Top again
    Headless::PushMouse(MouseAction::LeftClick, 11, 12); // Both
    PeekKey();                                           // 2: Both open over Top
    Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);
    ASSERT_EQ(Peeks.size(), 3u);
    EXPECT_TRUE(MenuAt(Peeks[0].picture, 7, 15, "Alpha"));
    EXPECT_TRUE(BarOn(Peeks[0].picture, 6, 10, 1)) << "the menu behind";
    EXPECT_FALSE(BarOn(Peeks[0].picture, 6, 10, 0));
    EXPECT_TRUE(BarOn(Peeks[1].picture, 6, 10, 1)) << "the menu come back";
    EXPECT_TRUE(MenuAt(Peeks[2].picture, 7, 15, "Both"));
    EXPECT_TRUE(BarOn(Peeks[2].picture, 6, 10, 4));
    EXPECT_FALSE(BarOn(Peeks[2].picture, 6, 10, 1));
}

// ---- A help file that changes while it is shown ------------------------------

const char* const ChangeFile = "::MENU\nTop\nLeave\nSub\nPage A\n"
                               "::MENU\nSub\nBack\nPage B\n"
                               "::SCREEN\nPage A\na one\n"
                               "::SCREEN\nPage B\nb one\nb two\n"
                               "::END\n";

// What the Ctrl-C key does: changes the file the walk has open.
std::function<void()> ChangeNow;
void RunChange() { ChangeNow(); }

struct ChangeCase {
    const char* what;
    std::function<void(const std::string& path)> change;
    int boxes;              // boxes after the change box, each closed with Enter
    const char* shows;      // a row of the page opened after the change ("": none)
    const char* neverShows; // text no page may show under " Page B "
    bool walkGoesOn;        // the Sub menu shows again afterwards
};

void WriteNow(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A page read after the file changed is read from the file as it is now, after
// a box that says so: never the old records over the new text.
TEST_F(NavTest, AFileChangedWhileOpenIsSaidSoAndReadAgain) {
    std::string moreLines = ChangeFile;
    for (std::string name : {"::SCREEN\nPage A\n", "::SCREEN\nPage B\n"})
        moreLines.replace(moreLines.find(name), name.size(), name + "added\n");
    const ChangeCase cases[] = {
        {"rewritten in place, a line added to each screen",
         [&](const std::string& p) { WriteNow(p, moreLines); }, 0, "added", "a one", true},
        {"shrunk: Page B is gone",
         [](const std::string& p) {
             std::string text = ChangeFile;
             WriteNow(p, text.substr(0, text.find("::SCREEN\nPage B")) + "::END\n");
         },
         1, "", "b one", true},
        {"truncated to nothing", [](const std::string& p) { WriteNow(p, ""); }, 1, "", "b one",
         false},
        {"rewritten without the Sub menu: the walk goes back to Top",
         [&](const std::string& p) {
             std::string text = moreLines;
             const std::string sub = "::MENU\nSub\nBack\nPage B\n";
             WriteNow(p, text.replace(text.find(sub), sub.size(), ""));
         },
         1, "added", "a one", true}, // the old index names a menu the file lacks
        {"replaced by rename",
         [&](const std::string& p) {
             WriteNow(p + ".new", moreLines);
             ASSERT_EQ(std::rename((p + ".new").c_str(), p.c_str()), 0);
         },
         0, "added", "a one", true},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = HelpFile(ChangeFile);
        std::filesystem::remove(dir_.File("nav.cks"));
        size_t changedAt = 0;
        ChangeNow = [&] {
            c.change(path);
            changedAt = Headless::Refreshes().size();
        };
        BreakHook = RunChange;
        Page before = PageNow();
        Headless::ClearRefreshes();
        Down(), Enter(); // Sub
        Down(), Enter(); // Page B
        Enter();         // closes it
        PeekKey();       // the change, while the Sub menu waits
        Enter();         // Page B again
        Enter();         // closes the box that tells of the change
        for (int i = 0; i < c.boxes; ++i) Enter();
        if (c.shows[0] != '\0') Enter(); // closes the page
        if (c.walkGoesOn) Esc();
        EXPECT_EQ(Help_Run(path.c_str(), 0), 0);
        EXPECT_TRUE(AnyRefreshShows("has changed since"));
        if (c.shows[0] != '\0') {
            const Headless::Snapshot* page = LastShowing(0, " Page B ");
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(Shows(*page, 1, c.shows));
            EXPECT_TRUE(Shows(*page, 2, "b one"));
        }
        ASSERT_GT(changedAt, 0u);
        for (size_t i = changedAt; i < Headless::Refreshes().size(); ++i) {
            const Headless::Snapshot& shot = Headless::Refreshes()[i];
            if (!Shows(shot, 0, " Page B ")) continue;
            for (int r = 1; r < 24; ++r) EXPECT_FALSE(Shows(shot, r, c.neverShows)) << r;
        }
        if (c.walkGoesOn) {
            // The open menus come back where they still exist, each at its place.
            bool subGone = std::string(c.what).find("without the Sub") != std::string::npos;
            size_t pageAt = changedAt;
            for (size_t i = changedAt; i < Headless::Refreshes().size(); ++i) {
                if (Shows(Headless::Refreshes()[i], 0, " Page B ")) pageAt = i;
            }
            int subAfter = 0, topAfter = 0;
            for (size_t i = pageAt + 1; i < Headless::Refreshes().size(); ++i) {
                subAfter += MenuAt(Headless::Refreshes()[i], 7, 15, "Sub") ? 1 : 0;
                topAfter += MenuAt(Headless::Refreshes()[i], 6, 10, "Top") ? 1 : 0;
            }
            if (subGone) {
                // Top shows again, at its place, with no Sub in front of it.
                const Headless::Snapshot* top = LastShowing(6, Title("Top"));
                ASSERT_NE(top, nullptr);
                EXPECT_TRUE(MenuAt(*top, 6, 10, "Top"));
                EXPECT_FALSE(MenuAt(*top, 7, 15, "Sub"));
            } else {
                EXPECT_GT(subAfter, 0) << "Sub shows again at its place";
            }
            EXPECT_GT(topAfter, 0);
        }
        ExpectAllKeysUsedAndScreenRestored(before);
        Help_Free();
    }
    BreakHook = RecordPeek;
}

struct BackCase {
    const char* what;
    std::vector<int> downs; // Down presses before each Enter that opens a level
    const char* parent;
    int row, col, bar;
    const char* gone;
};

TEST_F(NavTest, FirstItemGoesBackToTheParentWithTheItemThatLedThere) {
    std::string path = HelpFile(WalkFile);
    const BackCase cases[] = {
        {"Alpha back to Top", {1}, "Top", 6, 10, 1, "Alpha"},
        {"Beta back to Alpha", {1, 1}, "Alpha", 7, 15, 1, "Beta"},
        {"Page A back to Alpha", {1, 2}, "Alpha", 7, 15, 2, "Page A"},
    };
    for (const BackCase& c : cases) {
        Page before = PageNow();
        Peeks.clear();
        for (int downs : c.downs) Downs(downs), Enter();
        Enter(); // the first item of the deepest menu, or the page's close
        PeekKey();
        Esc();
        EXPECT_EQ(Help_Run(path.c_str(), 0), 0) << c.what;

        // The parent at its own place, the item that led down under the bar,
        // the level below gone.
        ASSERT_EQ(Peeks.size(), 1u) << c.what;
        const Headless::Snapshot& shown = Peeks[0].picture;
        EXPECT_TRUE(MenuAt(shown, c.row, c.col, c.parent)) << c.what;
        EXPECT_TRUE(BarOn(shown, c.row, c.col, c.bar)) << c.what;
        EXPECT_FALSE(BarOn(shown, c.row, c.col, 0)) << c.what;
        for (int r = 0; r < 25; ++r) EXPECT_FALSE(Shows(shown, r, Title(c.gone))) << c.what;
        EXPECT_TRUE(MenuAt(shown, 6, 10, "Top")) << c.what;
        ExpectAllKeysUsedAndScreenRestored(before);
    }
}

TEST_F(NavTest, LeaveAtTheTopMenuEndsTheRun) {
    std::string path = HelpFile(WalkFile);
    Page before = PageNow();
    Enter();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);
    ExpectAllKeysUsedAndScreenRestored(before);
}

TEST_F(NavTest, ItemNamingNothingReportsAndShowsTheSameMenuAgain) {
    std::string path = HelpFile(WalkFile);
    Page before = PageNow();
    Downs(2), Enter(); // Nowhere
    Enter();           // closes the message box
    PeekKey();
    Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    EXPECT_TRUE(AnyRefreshShows("NOTFOUND <Nowhere> in " + path));
    ASSERT_EQ(Peeks.size(), 1u);
    const Headless::Snapshot& shown = Peeks[0].picture;
    EXPECT_TRUE(MenuAt(shown, 6, 10, "Top"));
    EXPECT_TRUE(BarOn(shown, 6, 10, 2));
    EXPECT_FALSE(Shows(shown, 19, "NOTFOUND"));
    ExpectAllKeysUsedAndScreenRestored(before);
}

TEST_F(NavTest, ItemThatIsBothAMenuAndAScreenOpensTheMenu) {
    std::string path = HelpFile(WalkFile);
    Page before = PageNow();
    Downs(4), Enter(); // Both
    PeekKey();
    Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(MenuAt(Peeks[0].picture, 7, 15, "Both"));
    EXPECT_FALSE(AnyRefreshShows("the screen called Both"));
    ExpectAllKeysUsedAndScreenRestored(before);
}

TEST_F(NavTest, ItemNamingTheTopMenuNestsItAndEscThereReturnsToTheParent) {
    std::string path = HelpFile(WalkFile);
    Page before = PageNow();
    Downs(3), Enter(); // Top, as a second level
    PeekKey();
    Esc(); // the nested top menu ends its own level only
    PeekKey();
    Esc(); // the parent, shown again two rows down and ten columns right
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(MenuAt(Peeks[0].picture, 7, 15, "Top"));
    EXPECT_TRUE(BarOn(Peeks[0].picture, 7, 15, 0));
    EXPECT_TRUE(MenuAt(Peeks[1].picture, 8, 20, "Top"));
    EXPECT_TRUE(BarOn(Peeks[1].picture, 8, 20, 3));
    ExpectAllKeysUsedAndScreenRestored(before);
}

TEST_F(NavTest, EachOpenLevelKeepsAtMostTwoWindowsOnTheStack) {
    std::string path = HelpFile(WalkFile);
    PeekKey();                  // the top menu, first shown
    Downs(2), Enter(), Enter(); // Nowhere, and its message box
    PeekKey();
    Enter(), Enter(); // Nowhere once more
    PeekKey();
    Headless::PushKey(0, 72), Enter(); // up to Alpha, open it
    PeekKey();
    Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    // A menu hands its save-under window over when it closes, so the menu
    // waiting for the key has not pushed its own yet.
    std::vector<int> depths;
    for (const Peek& p : Peeks) depths.push_back(p.depth);
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(PopupStack, nullptr);
}

TEST_F(NavTest, CascadePastTheRightEdgeUnwindsLikeEsc) {
    std::string path = HelpFile(WalkFile);
    Page before = PageNow();
    Downs(5), Enter(); // Wide
    Down(), Enter();   // Wider: too wide at column 20
    Enter();           // closes the menu error box
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    EXPECT_TRUE(AnyRefreshShows("Internal Menu Error: (Menu_width + start_pos) > screen_width."));
    ExpectAllKeysUsedAndScreenRestored(before);
}

TEST_F(NavTest, RefusedMenuLeavesWindowsBelowTheWalkOnTheStack) {
    std::string path = HelpFile(WalkFile);
    Window* under = Win_OpenOver(3, 10, 0, 0);
    ASSERT_NE(under, nullptr);
    Popup_Push(under);
    Downs(5), Enter();
    Down(), Enter();
    Enter();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    ASSERT_NE(PopupStack, nullptr);
    EXPECT_EQ(PopupStack->window, under);
    EXPECT_EQ(PopupStack->next, nullptr);
}

TEST_F(NavTest, SecondRunOnTheSameFileKeepsItsDataAndAnotherFileReplacesThem) {
    const std::string intro = "::INTRO\nHello\nAn intro line\n";
    std::string first = HelpFile(intro + WalkFile, "first.hlp");
    std::string second =
        HelpFile(intro + "::MENU\nOther\nLeave\nPage B\n::SCREEN\nPage B\nb\n", "second.hlp");
    Enter(), Esc(); // intro, then Esc at the top menu
    ASSERT_EQ(Help_Run(first.c_str(), 0), 0);
    Headless::ClearRefreshes();

    Esc(); // no intro this time: the file is not read again
    EXPECT_EQ(Help_Run(first.c_str(), 0), 0);
    EXPECT_FALSE(AnyRefreshShows(" Hello "));
    EXPECT_GT(RefreshesShowingMenuAt(6, 10, "Top"), 0);
    Headless::ClearRefreshes();

    Enter(), Esc();
    EXPECT_EQ(Help_Run(second.c_str(), 0), 0);
    EXPECT_TRUE(AnyRefreshShows(" Hello "));
    EXPECT_GT(RefreshesShowingMenuAt(6, 10, "Other"), 0);
    EXPECT_STREQ(HelpState.loadedPath, second.c_str());
    EXPECT_EQ(Help_FindMenu("Alpha"), nullptr);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// ---- Results of the two entry points ------------------------------------------

struct LoadCase {
    const char* what;
    const char* text;
    int keys; // Enter presses the run needs (message boxes, the intro page)
    bool escAfter;
    int result;
    const char* shown;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

// "first block a screen" becomes FirstBlockAScreen: a name CTest can print.
std::string CaseName(const char* what) {
    std::string name;
    bool up = true;
    for (const char* p = what; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c)) {
            up = true;
            continue;
        }
        name += static_cast<char>(up ? std::toupper(c) : c);
        up = false;
    }
    return name;
}

class NavLoadTest : public NavTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(NavLoadTest, HelpRunPassesLoadingResultsOn) {
    const LoadCase& c = GetParam();
    std::string path = HelpFile(c.text);
    for (int i = 0; i < c.keys; ++i) Enter();
    if (c.escAfter) Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), c.result) << c.what;
    EXPECT_EQ(Headless::KeysLeft(), 0u) << c.what;
    if (c.shown != nullptr) {
        EXPECT_TRUE(AnyRefreshShows(c.shown)) << c.what;
    }
}

TEST_P(NavLoadTest, HelpRunTopicPassesLoadingResultsOn) {
    const LoadCase& c = GetParam();
    std::string path = HelpFile(c.text);
    for (int i = 0; i < c.keys; ++i) Enter();
    if (c.escAfter) Esc();
    EXPECT_EQ(Help_RunTopic("S", path.c_str()), c.result) << c.what;
    EXPECT_EQ(Headless::KeysLeft(), 0u) << c.what;
    if (c.shown != nullptr) {
        EXPECT_TRUE(AnyRefreshShows(c.shown)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, NavLoadTest,
    ::testing::Values(
        LoadCase{"first block a screen", "::SCREEN\nS\nx\n", 1, false, -5, "SCREEN-FIRST"},
        LoadCase{"no screen part", "::MENU\nM\nLeave\n", 1, false, -6, "ENDS-IN-MENUS"},
        LoadCase{"screen keyword last", "::MENU\nM\nLeave\n::SCREEN\n", 1, false, -6,
                 "ENDS-IN-MENUS"},
        LoadCase{"Esc on the intro", "::INTRO\nHi\nline\n::MENU\nM\nLeave\n::SCREEN\nS\nx\n", 0,
                 true, 0, " Hi "}),
    [](const ::testing::TestParamInfo<LoadCase>& c) { return CaseName(c.param.what); });

TEST_F(NavTest, HelpFileThatCannotBeOpenedGivesMinusTwo) {
    std::filesystem::create_directory(dir_.File("dir.hlp"));
    std::string path = dir_.File("dir.hlp"); // exists, but is no file
    Enter();
    EXPECT_EQ(Help_Run(path.c_str(), 0), -2);
    EXPECT_TRUE(AnyRefreshShows("CANNOT-OPEN " + path));
}

TEST_F(NavTest, MissingHelpFileGivesMinusThreeFromBothEntryPoints) {
    std::string path = dir_.File("absent.hlp");
    Enter();
    EXPECT_EQ(Help_Run(path.c_str(), 0), -3);
    EXPECT_TRUE(AnyRefreshShows("NO-HELP-FILE <" + path + ">"));
    Headless::ClearRefreshes();
    Enter();
    EXPECT_EQ(Help_RunTopic("Page A", path.c_str()), -3);
    EXPECT_TRUE(AnyRefreshShows("NO-HELP-FILE <" + path + ">"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

TEST_F(NavTest, BothEntryPointsRefuseBeforeInitialisation) {
    std::string path = HelpFile(WalkFile);
    initialized = 0;
    Enter(), Enter();
    EXPECT_EQ(Help_Run(path.c_str(), 0), -7);
    EXPECT_EQ(Help_RunTopic("Page A", path.c_str()), -7);
    initialized = 1;
    EXPECT_TRUE(AnyRefreshShows("Internal Help Error:  Help has not been initialized."));
    EXPECT_EQ(HelpState.loaded, 0);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// Deep install and project directories: a help file whose directory path is
// 200 characters long is found, kept whole, loaded and shown, and its index
// goes beside it.
TEST_F(NavTest, HelpFileInA200CharacterDirectoryLoadsAndShows) {
    std::string deep = dir_.path + "/" + std::string(100, 'd') + "/";
    deep += std::string(200 - deep.size(), 'e');
    ASSERT_EQ(deep.size(), 200u);
    std::filesystem::create_directories(deep);
    std::string path = deep + "/nav.hlp";
    std::ofstream(path, std::ios::binary) << WalkFile;

    Enter();
    EXPECT_EQ(Help_RunTopic("Page A", path.c_str()), 0);
    const Headless::Snapshot* page = LastShowing(0, " Page A ");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shows(*page, 1, "line one"));
    EXPECT_TRUE(Shows(*page, 2, "line two"));
    EXPECT_STREQ(HelpState.helpPath, path.c_str());
    EXPECT_STREQ(HelpState.loadedPath, path.c_str());
    EXPECT_TRUE(std::filesystem::exists(deep + "/nav.cks"));

    Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);
    EXPECT_GT(RefreshesShowingMenuAt(6, 10, "Top"), 0);
    EXPECT_FALSE(AnyRefreshShows("Internal Help Error"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// The same file found along KORAM by its bare name, from an entry that long.
TEST_F(NavTest, LongKoramEntryFindsTheHelpFile) {
    std::string deep = dir_.path + "/" + std::string(120, 'k') + "/" + std::string(120, 'm');
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "/nav.hlp", std::ios::binary) << WalkFile;
    ASSERT_EQ(setenv("KORAM", deep.c_str(), 1), 0);
    Path_Init("tavrino");
    unsetenv("KORAM");

    Enter();
    EXPECT_EQ(Help_RunTopic("Page A", "nav.hlp"), 0);
    EXPECT_STREQ(HelpState.helpPath, (deep + "/nav.hlp").c_str());
    const Headless::Snapshot* page = LastShowing(0, " Page A ");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shows(*page, 1, "line one"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    Path_Init("tavrino");
}

TEST_F(NavTest, TopicShowsThatScreenUntilItIsClosed) {
    std::string path = HelpFile(WalkFile);
    Page before = PageNow();
    Enter();
    EXPECT_EQ(Help_RunTopic("Page A", path.c_str()), 0);
    const Headless::Snapshot* page = LastShowing(0, " Page A ");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shows(*page, 1, "line one"));
    EXPECT_TRUE(Shows(*page, 2, "line two"));
    EXPECT_FALSE(AnyRefreshShows(Title("Top")));
    ExpectAllKeysUsedAndScreenRestored(before);
}

TEST_F(NavTest, TopicNamingAMenuOrNothingIsReportedAndEndsNormally) {
    std::string path = HelpFile(WalkFile);
    for (const char* name : {"Alpha", "Nothing at all"}) {
        Headless::ClearRefreshes();
        Enter();
        EXPECT_EQ(Help_RunTopic(name, path.c_str()), 0) << name;
        EXPECT_TRUE(AnyRefreshShows(std::string("NOTFOUND <") + name + "> in " + path)) << name;
        EXPECT_FALSE(AnyRefreshShows(std::string(" ") + name + " ")) << name;
    }
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// ---- Screens ------------------------------------------------------------------

class NavScreenTest : public NavTest {
protected:
    // Opens a help file for the screen routines alone, as the loader leaves it.
    void OpenFile(const std::string& text) {
        std::string path = HelpFile(text);
        HelpState.helpFile = File_OpenRead(path.c_str());
        ASSERT_NE(HelpState.helpFile, nullptr);
    }

    static bool AllLinesReleased() {
        for (const char* line : HelpState.screenLines) {
            if (line != nullptr) return false;
        }
        return true;
    }
};

std::string NumberedLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(NavScreenTest, LinesComeFromTheRecordedPlaceAndStopAtTheCount) {
    OpenFile("::SCREEN\nFirst\none\ntwo\n::SCREEN\nSecond\nthree\n");
    char name[] = "First";
    HelpScreen screen{name, 9, 2, 0, nullptr};
    Help_ReadScreenLines(&screen);
    EXPECT_STREQ(HelpState.screenLines[0], "one");
    EXPECT_STREQ(HelpState.screenLines[1], "two");
    EXPECT_EQ(HelpState.screenLines[2], nullptr);
    Help_FreeScreenLines(&screen);
    EXPECT_TRUE(AllLinesReleased());
}

TEST_F(NavScreenTest, AtMost736LinesAreHeld) {
    OpenFile("::SCREEN\nLong\n" + NumberedLines(800));
    char name[] = "Long";
    HelpScreen screen{name, 9, 800, 0, nullptr};
    Help_ReadScreenLines(&screen);
    EXPECT_STREQ(HelpState.screenLines[0], "line 1");
    EXPECT_STREQ(HelpState.screenLines[735], "line 736");
    EXPECT_EQ(HelpState.screenLines[736], nullptr);
    Help_FreeScreenLines(&screen);
    EXPECT_TRUE(AllLinesReleased());
}

TEST_F(NavScreenTest, CountBeyondTheEndOfTheFileStopsThereAndFreesCleanly) {
    OpenFile("::SCREEN\nShort\nonly line\n");
    char name[] = "Short";
    HelpScreen screen{name, 9, 40, 0, nullptr};
    Help_ReadScreenLines(&screen);
    EXPECT_STREQ(HelpState.screenLines[0], "only line");
    EXPECT_EQ(HelpState.screenLines[1], nullptr);
    Help_FreeScreenLines(&screen);
    EXPECT_TRUE(AllLinesReleased());
}

TEST_F(NavScreenTest, LongLineArrivesInPiecesAsTheLoaderCountsThem) {
    std::string longLine = std::string(254, 'x') + "TAIL" + std::string(40, 'y');
    OpenFile("::SCREEN\nPieces\n" + longLine + "\nafter\n");
    char name[] = "Pieces";
    HelpScreen screen{name, 9, 3, 0, nullptr};
    Help_ReadScreenLines(&screen);
    EXPECT_EQ(std::string(HelpState.screenLines[0]), std::string(254, 'x'));
    EXPECT_EQ(std::string(HelpState.screenLines[1]), "TAIL" + std::string(40, 'y'));
    EXPECT_STREQ(HelpState.screenLines[2], "after");
    Help_FreeScreenLines(&screen);
}

TEST_F(NavScreenTest, PageFillsTheScreenWithTitleFooterAndTabStops) {
    OpenFile("::SCREEN\nTabs\nplain\na\tb\n");
    char footer[] = "Enter: back";
    HelpState.lastLine = Str_Dup(footer);
    char name[] = "Tabs";
    HelpScreen screen{name, 9, 2, 0, nullptr};
    Page before = PageNow();
    Enter();
    EXPECT_EQ(Help_ShowScreen(&screen), 0);

    const Headless::Snapshot* page = LastShowing(0, " Tabs ");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CharOf(*page, 0, 0), FrameCorner);
    EXPECT_EQ(RawRow(*page, 1).substr(1, 5), "plain");
    EXPECT_EQ(CharOf(*page, 2, 1), 'a');
    EXPECT_EQ(CharOf(*page, 2, 9), 'b');
    EXPECT_EQ(RawRow(*page, 3).substr(1, 78), std::string(78, ' '));
    EXPECT_EQ(RawRow(*page, 24).substr(3, 11), "Enter: back");
    EXPECT_TRUE(AllLinesReleased());
    ExpectAllKeysUsedAndScreenRestored(before);
}

TEST_F(NavScreenTest, EscClosesThePageWithResultOne) {
    OpenFile("::SCREEN\nE\nx\n");
    char name[] = "E";
    HelpScreen screen{name, 9, 1, 0, nullptr};
    Esc();
    EXPECT_EQ(Help_ShowScreen(&screen), 1);
    EXPECT_TRUE(AllLinesReleased());
}

TEST_F(NavScreenTest, LongPageEndsAtLine736) {
    OpenFile("::SCREEN\nLong\n" + NumberedLines(800));
    char name[] = "Long";
    HelpScreen screen{name, 9, 800, 0, nullptr};
    End(), Enter();
    EXPECT_EQ(Help_ShowScreen(&screen), 0);
    const Headless::Snapshot* last = LastShowing(0, " Long ");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(Shows(*last, 23, "line 736 "));
    EXPECT_TRUE(Shows(*last, 1, "line 714 "));
    EXPECT_FALSE(AnyRefreshShows("line 737"));
}

TEST_F(NavScreenTest, OverlongScreenNameIsCutToFitTheTitleBuffer) {
    std::string longName(200, 'N');
    OpenFile("::SCREEN\n" + longName + "\nbody\n");
    HelpScreen screen{longName.data(), 9, 1, 0, nullptr};
    Enter(); // the window layer's box about a title wider than the page
    Enter();
    EXPECT_EQ(Help_ShowScreen(&screen), 0);
    EXPECT_TRUE(AnyRefreshShows("body"));
    EXPECT_TRUE(AnyRefreshShows("Internal Window Error: Title is longer"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

TEST_F(NavTest, OverlongMenuTitleIsCutAndTheRefusedMenuEndsTheWalk) {
    std::string title(250, 'T');
    std::string path = HelpFile("::MENU\n" + title + "\nLeave\n::SCREEN\nS\nx\n");
    Page before = PageNow();
    Enter(); // the loader's warning about the wide title line
    Enter(); // the menu's refusal
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);
    EXPECT_TRUE(AnyRefreshShows("Internal Menu Error"));
    ExpectAllKeysUsedAndScreenRestored(before);
}

// ---- The bundled manual ---------------------------------------------------------

// The depth of the menu tree below a menu, following items that open menus.
int MenuDepth(const HelpMenu* menu, int depth) {
    int deepest = depth;
    if (depth > 8) return depth; // a cycle through the top menu
    for (int i = 1; menu->items[i] != nullptr; ++i) {
        const HelpMenu* sub = Help_FindMenu(menu->items[i]);
        if (sub != nullptr && sub != HelpState.menuHead) {
            deepest = std::max(deepest, MenuDepth(sub, depth + 1));
        }
    }
    return deepest;
}

TEST_F(NavTest, BundledManualLoadsSilentlyAndEveryItemLeadsSomewhere) {
    std::ifstream in(std::string(TAVRINO_SOURCE_DIR) + "/data/tavrino.hlp", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string path = HelpFile(std::string(std::istreambuf_iterator<char>(in), {}), "tavrino.hlp");

    // First start: full pass (a warning box would take the intro's Enter).
    Enter(), Esc();
    ASSERT_EQ(Help_Run(path.c_str(), 0), 0);
    ASSERT_TRUE(std::filesystem::exists(dir_.File("tavrino.cks")));
    EXPECT_TRUE(AnyRefreshShows(" Welcome to Tavrino "));
    // Second start through the index: a screen no item names would be reported.
    Help_Free();
    Enter(), Esc();
    ASSERT_EQ(Help_Run(path.c_str(), 0), 0);
    EXPECT_EQ(Headless::KeysLeft(), 0u);

    std::vector<const HelpScreen*> named;
    for (const HelpMenu* m = HelpState.menuHead; m != nullptr; m = m->next) {
        ASSERT_NE(m->items[0], nullptr) << m->title;
        EXPECT_TRUE(std::strcmp(m->items[0], "Back") == 0 || std::strcmp(m->items[0], "Leave") == 0)
            << m->title;
        for (int i = 1; m->items[i] != nullptr; ++i) {
            const HelpScreen* s = Help_FindScreen(m->items[i]);
            EXPECT_TRUE(Help_FindMenu(m->items[i]) != nullptr || s != nullptr) << m->items[i];
            if (s != nullptr) named.push_back(s);
        }
    }
    for (const HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        EXPECT_NE(std::find(named.begin(), named.end(), s), named.end()) << s->name;
        EXPECT_GT(s->lines, 0) << s->name;
    }
    EXPECT_GE(MenuDepth(HelpState.menuHead, 1), 3);
}

} // namespace
