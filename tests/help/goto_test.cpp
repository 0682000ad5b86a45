// Going to any screen: the go-to box from a menu and from a page, its list
// filtered and ranked as the text is typed, its keys and the ways back; the
// menu path of each screen; marks, the place before a jump and the position a
// page was left at.
#include "base/fatal.h"
#include "base/str.h"
#include "help/goto.h"
#include "help/help.h"
#include "help/marks.h"
#include "lang/lang.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "support/fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace PcKeys;

void Type(const std::string& text) {
    for (char c : text) Headless::PushKey(static_cast<uint8_t>(c), 0);
}
void CtrlP() { Headless::PushKey(16, 25); }

// The screen as text, every row.
std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int r = 0; r < Headless::PageRows(); ++r) out.push_back(Headless::Row(r));
    return out;
}
bool Holds(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}
int RowHolding(const std::vector<std::string>& rows, const std::string& text) {
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
    return -1;
}

// Ctrl-C reaches the break routine inside every key wait: a test sees the
// screen as it is while a dialog waits.
std::vector<std::vector<std::string>> Peeks;
std::vector<std::vector<Cell>> PeekCells;
void RecordPeek() {
    Peeks.push_back(Rows());
    const Cell* page = Headless::Page();
    PeekCells.emplace_back(page, page + Headless::PageRows() * Headless::PageCols());
}
// The column where the text starts on the row of a peek, or -1.
int ColumnOf(size_t peek, int row, const std::string& text) {
    for (int c = 0; c < 80; ++c) {
        std::string at;
        for (size_t i = 0; i < text.size(); ++i)
            at += static_cast<char>(PeekCells[peek][static_cast<size_t>(row * 80 + c) + i].ch);
        if (at == text) return c;
    }
    return -1;
}
uint8_t AttrAt(size_t peek, int row, int col) {
    return PeekCells[peek][static_cast<size_t>(row * 80 + col)].attr;
}
void PeekKey() { Headless::PushKey(3, 46); }

// Top (6, 10) leads to Writing (7, 15) and on to Screens (8, 20).
std::string GotoFile() {
    std::string f = "::MENU\nTop\nLeave\nWriting help files\nSort invocation\n"
                    "::MENU\nWriting help files\nBack\nScreens\nMenus\n"
                    "::MENU\nScreens\nBack\nScreen names\n";
    f += "::SCREEN\nSort invocation\nsort line 0\n";
    f += "::SCREEN\nMenus\nmenus line 0\n";
    f += "::SCREEN\nScreen names\n";
    for (int i = 0; i < 60; ++i) f += "names line " + std::to_string(i) + "\n";
    f += "::SCREEN\nHidden page\nno menu names me\n";
    f += "::SCREEN\nresort\nresort line\n";
    f += "::END\n";
    return f;
}

class GotoTest : public HeadlessTest {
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
        savedBreak_ = BreakHook;
        BreakHook = RecordPeek;
        Peeks.clear();
        PeekCells.clear();
        dir_.Write("goto.hlp", GotoFile());
        path_ = dir_.File("goto.hlp");
    }
    void TearDown() override {
        BreakHook = savedBreak_;
        HeadlessTest::TearDown();
    }
    int Run() { return Help_Run(path_.c_str(), 0); }

    TempDir dir_;
    std::string path_;
    HookRoutine savedBreak_ = nullptr;
};

TEST_F(GotoTest, FromAMenuTypedPartOfANameToItsPageAndBack) {
    Type(":");
    PeekKey(); // 0: every screen
    Type("sort");
    PeekKey(); // 1: filtered
    Enter();
    PeekKey(); // 2: the page
    Esc();
    PeekKey(); // 3: the list again
    Esc();
    PeekKey(); // 4: the menu again
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 5u);
    EXPECT_TRUE(Holds(Peeks[0], " Go to "));
    EXPECT_TRUE(Holds(Peeks[0], " 5 of 5 "));
    EXPECT_TRUE(Holds(Peeks[1], " 2 of 5 ")) << "Sort invocation and resort";
    int first = RowHolding(Peeks[1], "Sort invocation");
    int second = RowHolding(Peeks[1], "resort");
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1) << "a prefix before a match elsewhere";
    EXPECT_TRUE(Holds(Peeks[2], "sort line 0"));
    EXPECT_TRUE(Holds(Peeks[3], " 2 of 5 "));
    EXPECT_FALSE(Holds(Peeks[4], " Go to "));
    EXPECT_TRUE(Holds(Peeks[4], "Writing help files"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(PopupStack, nullptr);
}

TEST_F(GotoTest, RowsShowTheMenuPathDimmed) {
    CtrlP();
    PeekKey();
    Esc();
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    const std::vector<std::string>& rows = Peeks[0];
    int names = RowHolding(rows, "Screen names");
    ASSERT_GT(names, 0);
    EXPECT_NE(rows[static_cast<size_t>(names)].find("Writing help files \u203A Screens"),
              std::string::npos)
        << rows[static_cast<size_t>(names)];
    int sortRow = RowHolding(rows, "Sort invocation");
    EXPECT_NE(rows[static_cast<size_t>(sortRow)].find("Top"), std::string::npos);
    int hidden = RowHolding(rows, "Hidden page");
    EXPECT_NE(rows[static_cast<size_t>(hidden)].find("no menu leads here"), std::string::npos);
    int col = ColumnOf(0, names, "Writing");
    ASSERT_GT(col, 0);
    int nameCol = ColumnOf(0, names, "Screen names");
    bool bar = AttrAt(0, names, nameCol) == 0x70;
    EXPECT_EQ(AttrAt(0, names, col), bar ? 0x78 : 0x18) << "dimmed";
    EXPECT_EQ(AttrAt(0, names, nameCol), bar ? 0x70 : 0x17);
}

TEST_F(GotoTest, PathsThroughTheMenus) {
    Headless::SetEndlessKeys(true); // whatever the load tells is passed over
    // The index goes beside the help file, as the walk would put it.
    std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", path_.c_str());
    ASSERT_EQ(Help_Load(path_.c_str()), 0);
    Headless::SetEndlessKeys(false);
    HelpState.loaded = 1;
    std::vector<MenuStep> way = Goto_PathTo(Help_FindScreen("Screen names"));
    ASSERT_EQ(way.size(), 3u);
    EXPECT_STREQ(way[0].menu->title, "Top");
    EXPECT_EQ(way[0].item, 1);
    EXPECT_STREQ(way[1].menu->title, "Writing help files");
    EXPECT_EQ(way[1].item, 1);
    EXPECT_STREQ(way[2].menu->title, "Screens");
    EXPECT_EQ(way[2].item, 1);
    EXPECT_EQ(Goto_PathText(way), "Writing help files \u203A Screens");
    EXPECT_EQ(Goto_PathText(Goto_PathTo(Help_FindScreen("Sort invocation"))), "Top");
    EXPECT_TRUE(Goto_PathTo(Help_FindScreen("Hidden page")).empty());
}

// Down, End, Home, PgDn and the wheel move the bar; a click opens the row.
TEST_F(GotoTest, ListKeysAndAClick) {
    Type(":");
    Down();
    Enter(); // the second screen in file order: Menus
    PeekKey();
    Esc();
    End();
    Enter(); // the last: resort
    PeekKey();
    Esc();
    Headless::PushMouse(MouseAction::WheelDown, 10, 10);
    Home();
    Enter(); // the first: Sort invocation
    PeekKey();
    Esc();
    PeekKey(); // the list, to find a row to click
    Esc();
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 4u);
    EXPECT_TRUE(Holds(Peeks[0], "menus line 0"));
    EXPECT_TRUE(Holds(Peeks[1], "resort line"));
    EXPECT_TRUE(Holds(Peeks[2], "sort line 0"));
    int hidden = RowHolding(Peeks[3], "Hidden page");
    ASSERT_GT(hidden, 0);

    Peeks.clear();
    Type(":");
    Headless::PushMouse(MouseAction::LeftClick, hidden, 10);
    PeekKey();
    Esc();
    Esc();
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(Holds(Peeks[0], "no menu names me"));
}

// Nothing matches: an empty list, Enter does nothing, Backspace brings them back.
TEST_F(GotoTest, NoMatchThenBackspace) {
    Type(":zzz");
    PeekKey();
    Enter();
    Headless::PushKey(8, 14);
    Headless::PushKey(8, 14);
    Headless::PushKey(8, 14);
    PeekKey();
    Esc();
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(Holds(Peeks[0], " 0 of 5 "));
    EXPECT_TRUE(Holds(Peeks[1], " 5 of 5 "));
}

// From a page the box opens over it, and Esc gives the page back as it was.
TEST_F(GotoTest, FromAPageAndBackToIt) {
    Down(), Enter(); // Writing help files
    Down(), Enter(); // Screens
    Down(), Enter(); // Screen names
    PgDn();
    Type(":men");
    Enter(); // Menus
    PeekKey();
    Esc(); // back to the list
    Esc(); // back to the page
    PeekKey();
    Esc(); // the page
    Esc(); // every menu
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(Holds(Peeks[0], "menus line 0"));
    EXPECT_TRUE(Holds(Peeks[1], "names line 23")) << "the page at the line it was on";
    EXPECT_FALSE(Holds(Peeks[1], " Go to "));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// ---- Marks and positions ----------------------------------------------------------

// m and a letter on a page, ' and the letter in a menu and on another page,
// '' back to before the jump.
TEST_F(GotoTest, MarksAndTheJumpBack) {
    Down(), Enter(); // Writing help files
    Down(), Enter(); // Screens
    Down(), Enter(); // Screen names
    PgDn();
    Type("ma");
    PeekKey(); // 0: mark set
    Esc();     // the page
    Esc();     // every menu
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(Holds(Peeks[0], "mark a set"));

    Peeks.clear();
    Type("'a");
    PeekKey(); // 0: the mark's page from the top menu
    Esc();
    Down(), Down(), Enter(); // Sort invocation
    Type("'a");
    PeekKey(); // 1: the mark's page in place of Sort invocation
    Type("''");
    PeekKey(); // 2: back on Sort invocation
    Type("'b");
    PeekKey(); // 3: no mark b
    Esc();
    PeekKey(); // 4: the menu: the jumps were one page
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 5u);
    EXPECT_TRUE(Holds(Peeks[0], "names line 23"));
    EXPECT_FALSE(Holds(Peeks[0], "names line 22"));
    EXPECT_TRUE(Holds(Peeks[1], "names line 23"));
    EXPECT_TRUE(Holds(Peeks[2], "sort line 0"));
    EXPECT_TRUE(Holds(Peeks[3], "no mark b"));
    EXPECT_TRUE(Holds(Peeks[4], "Sort invocation"));
    EXPECT_FALSE(Holds(Peeks[4], "sort line 0"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// A page opens where it was left; Home still goes to the top line.
TEST_F(GotoTest, PageOpensWhereItWasLeft) {
    Down(), Down(), Enter(); // Sort invocation: short, never moves
    Esc();
    Type(":names");
    Enter();
    PgDn();
    Down();
    Esc(); // the page, left at line 24
    Enter();
    PeekKey(); // 0: opened again
    Home();
    PeekKey(); // 1
    Esc();
    Esc();
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(Holds(Peeks[0], "names line 24"));
    EXPECT_FALSE(Holds(Peeks[0], "names line 23"));
    EXPECT_TRUE(Holds(Peeks[1], "names line 0"));
}

} // namespace

// ---- The state file ----------------------------------------------------------------

namespace {

class StateTest : public GotoTest {
protected:
    void SetUp() override {
        GotoTest::SetUp();
        setenv("XDG_STATE_HOME", state_.path.c_str(), 1);
    }
    // A new start of the viewer: nothing held in memory, the file loaded afresh.
    void Restart() {
        // The full pass again: an index start would tell of the screens no
        // menu names, in boxes that take keys.
        std::filesystem::remove(dir_.File("goto.cks"));
        Help_Release();
        HelpState = HelpRecord{};
        Marks_Reset();
        Peeks.clear();
        PeekCells.clear();
    }
    std::string Dir() const { return state_.path + "/tavrino"; }
    std::string StateFile() {
        std::string p = Marks_StatePath(false);
        return p;
    }
    // Reads Screen names down to line 24 and marks it b, then leaves.
    void ReadAndMark() {
        Type(":names");
        Enter();
        PgDn();
        Down();
        Type("mb");
        Esc();
        Esc();
        Esc();
        ASSERT_EQ(Run(), 0);
    }
    // A start that opens Screen names again and peeks at it.
    void Reopen() {
        Type(":names");
        Enter();
        PeekKey();
        Esc();
        Esc();
        Esc();
        ASSERT_EQ(Run(), 0);
    }
    TempDir state_;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(StateTest, WrittenOnEachChangeAndReadByTheNextStart) {
    ReadAndMark();
    struct stat st {};
    ASSERT_EQ(stat(Dir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string file = StateFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.rfind(Dir() + "/", 0), 0u);
    EXPECT_NE(file.find("goto.hlp.state"), std::string::npos) << "named as the cache names";
    EXPECT_EQ(Slurp(file), "tavrino state 1\r\nlast Screen names\r\npos 24 Screen names\r\n"
                           "mark b 24 Screen names\r\n");

    Restart();
    Reopen();
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(Holds(Peeks[0], "names line 24"));
    EXPECT_FALSE(Holds(Peeks[0], "names line 23"));

    Restart();
    Type("'b");
    PeekKey();
    Esc();
    Esc();
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(Holds(Peeks[0], "names line 24")) << "the mark survives the start";
}

// The last screen opens at its line with the menus that lead to it behind it.
TEST_F(StateTest, ResumeOpensTheMenusAndTheLastPage) {
    Down(), Enter(); // Writing help files
    Down(), Enter(); // Screens
    Down(), Enter(); // Screen names
    PgDn();
    PgDn();
    Esc();
    Esc();
    ASSERT_EQ(Run(), 0);

    Restart();
    Marks_RequestResume();
    PeekKey(); // 0: the page
    Esc();
    PeekKey(); // 1: the menus behind it
    Esc();
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 2u);
    EXPECT_TRUE(Holds(Peeks[0], "names line 37")) << "its line: 60 - 23";
    EXPECT_FALSE(Holds(Peeks[0], "names line 36"));
    EXPECT_TRUE(Holds(Peeks[1], " Screens "));
    EXPECT_TRUE(Holds(Peeks[1], " Writing help files "));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(PopupStack, nullptr);
}

TEST_F(StateTest, ResumeWithNothingRememberedIsAPlainStart) {
    Marks_RequestResume();
    PeekKey();
    Esc();
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(Holds(Peeks[0], " Top "));
}

TEST_F(StateTest, NoStateReadsAndWritesNothing) {
    Marks_SetEnabled(false);
    ReadAndMark();
    EXPECT_FALSE(std::filesystem::exists(Dir() + "/"));
    EXPECT_TRUE(std::filesystem::is_empty(state_.path));
}

// A directory or file that cannot be used: the viewer goes on, remembers
// nothing across starts, and leaves what it found alone.
TEST_F(StateTest, RefusedPlaces) {
    const struct {
        const char* what;
        void (*make)(const std::string& base);
    } cases[] = {
        {"the directory is a file",
         [](const std::string& base) { std::ofstream(base + "/tavrino") << "not a dir"; }},
        {"the directory is a symbolic link",
         [](const std::string& base) {
             std::filesystem::create_directory(base + "/elsewhere");
             std::filesystem::create_directory_symlink(base + "/elsewhere", base + "/tavrino");
         }},
        {"others may write in the directory",
         [](const std::string& base) {
             std::filesystem::create_directory(base + "/tavrino");
             chmod((base + "/tavrino").c_str(), 0777);
         }},
    };
    for (const auto& c : cases) {
        TempDir base;
        setenv("XDG_STATE_HOME", base.path.c_str(), 1);
        c.make(base.path);
        Restart();
        ReadAndMark();
        Restart();
        Reopen();
        ASSERT_EQ(Peeks.size(), 1u) << c.what;
        EXPECT_TRUE(Holds(Peeks[0], "names line 0")) << c.what;
        std::string elsewhere = base.path + "/elsewhere";
        EXPECT_TRUE(!std::filesystem::exists(elsewhere) || std::filesystem::is_empty(elsewhere))
            << c.what << ": a link is never followed";
        EXPECT_EQ(StateFile(), "") << c.what;
        size_t entries = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(base.path)) {
            (void)e;
            ++entries;
        }
        EXPECT_LE(entries, 2u) << c.what << ": nothing written";
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.what;
    }
}

TEST_F(StateTest, AnotherUsersDirectoryIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
    std::filesystem::create_directory(Dir());
    chmod(Dir().c_str(), 0700);
    ASSERT_EQ(chown(Dir().c_str(), 12345, 12345), 0);
    ReadAndMark();
    EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

// The file's place holds a directory: it cannot be replaced, and nothing stops.
TEST_F(StateTest, UnwritableStateFile) {
    ReadAndMark();
    std::string file = StateFile();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    Restart();
    ReadAndMark();
    EXPECT_TRUE(std::filesystem::is_directory(file));
    Restart();
    Reopen();
    ASSERT_EQ(Peeks.size(), 1u);
    EXPECT_TRUE(Holds(Peeks[0], "names line 0"));
}

// What the file holds is taken line by line: a file of something else is
// passed over whole, a line cut short, an unknown or malformed line and one
// whose screen is gone are left out.
TEST_F(StateTest, CorruptOrTruncatedFiles) {
    ReadAndMark(); // makes the directory and tells the file's name
    std::string file = StateFile();
    const struct {
        const char* what;
        const char* bytes;
        const char* shownLine; // on the reopened page's top row
    } cases[] = {
        {"good", "tavrino state 1\npos 30 Screen names\n", "names line 30"},
        {"another header", "something else\npos 30 Screen names\n", "names line 0"},
        {"empty", "", "names line 0"},
        {"cut in its last line", "tavrino state 1\npos 30 Screen names", "names line 0"},
        {"screen gone", "tavrino state 1\npos 30 Gone page\npos 5 Screen names\n", "names line 5"},
        {"negative", "tavrino state 1\npos -4 Screen names\n", "names line 0"},
        {"not a number", "tavrino state 1\npos x3 Screen names\n", "names line 0"},
        {"huge", "tavrino state 1\npos 99999999999999999999 Screen names\n", "names line 0"},
        {"past the end", "tavrino state 1\npos 900 Screen names\n", "names line 37"},
        {"binary", "tavrino state 1\n\x01\x02\xff\xfe\npos 7 Screen names\n", "names line 7"},
        {"a bad mark", "tavrino state 1\nmark ! 3 Screen names\nmark c\n", "names line 0"},
    };
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        Restart();
        Reopen();
        ASSERT_EQ(Peeks.size(), 1u) << c.what;
        std::string top = Peeks[0].size() > 1 ? Peeks[0][1] : "";
        EXPECT_NE(top.find(std::string(c.shownLine) + " "), std::string::npos)
            << c.what << ": " << top;
    }
}

} // namespace

namespace {

// A box opened from a page opened from a box filters for its own text; the
// first box comes back with its own list.
TEST_F(GotoTest, BoxFromAPageOfABox) {
    Type(":sort");
    Enter(); // Sort invocation
    Type(":men");
    PeekKey(); // 0: the second box
    Esc();     // back to the page
    Esc();     // back to the first box
    PeekKey(); // 1
    Down();
    Enter();   // resort
    PeekKey(); // 2
    Esc();
    Esc();
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 3u);
    EXPECT_TRUE(Holds(Peeks[0], " 1 of 5 ")) << "Menus";
    EXPECT_TRUE(Holds(Peeks[1], " 2 of 5 "));
    EXPECT_TRUE(Holds(Peeks[1], "resort"));
    EXPECT_FALSE(Holds(Peeks[1], "Menus "));
    EXPECT_TRUE(Holds(Peeks[2], "resort line"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// The help file rewritten while the box is open: the page opened next reads
// it anew, and the box's list is made again from the new records (a screen
// added is listed, one gone is not); a mark, kept by its screen's name, leads
// to that screen in the new file; and Esc in the menu the box was opened from
// still leaves it.
std::function<void()> ChangeOnBreak;
void ChangeOrPeek() {
    if (!ChangeOnBreak) return RecordPeek();
    ChangeOnBreak();
    ChangeOnBreak = nullptr;
}

TEST_F(GotoTest, AFileChangedUnderTheBoxRemakesItsList) {
    BreakHook = ChangeOrPeek;
    ChangeOnBreak = [this] {
        std::string text = GotoFile();
        auto swap = [&](const std::string& from, const std::string& to) {
            text.replace(text.find(from), from.size(), to);
        };
        swap("Sort invocation\nsort line 0\n", "Sort invocation\nnew first line\nsort line 0\n");
        swap("Hidden page\nno menu names me\n", "Added later\nadded line\n");
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    };
    Type(":sort");
    Enter(); // Sort invocation
    Type("ma");
    Esc();     // the box again
    PeekKey(); // the file changes
    Enter();   // Sort invocation read anew
    Enter();   // closes the box that tells of the change
    PeekKey(); // 0: the page from the new file
    Esc();
    for (int i = 0; i < 4; ++i) Headless::PushKey(8, 14); // Backspace
    PeekKey();                                            // 1: every screen
    Type("added");
    PeekKey(); // 2: the screen added
    Enter();
    PeekKey(); // 3: its page
    Esc();
    Esc(); // the menu
    Type("'a");
    PeekKey(); // 4: the mark's page
    Esc();
    PeekKey(); // 5: the top menu, which Esc leaves
    Esc();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Peeks.size(), 6u);
    EXPECT_TRUE(Holds(Peeks[0], "new first line"));
    EXPECT_TRUE(Holds(Peeks[1], " 5 of 5 "));
    EXPECT_TRUE(Holds(Peeks[1], "Added later"));
    EXPECT_FALSE(Holds(Peeks[1], "Hidden page"));
    EXPECT_TRUE(Holds(Peeks[2], " 1 of 5 "));
    EXPECT_TRUE(Holds(Peeks[3], "added line"));
    EXPECT_TRUE(Holds(Peeks[4], "new first line"));
    EXPECT_TRUE(Holds(Peeks[5], "Writing help files"));
    EXPECT_FALSE(Holds(Peeks[5], "Error"));
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(PopupStack, nullptr);
}

} // namespace
