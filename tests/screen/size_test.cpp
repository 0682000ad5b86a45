// The layout on a screen larger than 80x25: every rule stated in rows and
// columns follows the screen's own, read back from the text page.
#include "base/str.h"
#include "help/help.h"
#include "lang/lang.h"
#include "screen/video.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "support/fixture.h"
#include "ui/menu.h"
#include "ui/msg.h"
#include "ui/pager.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace PcKeys;

struct Size {
    const char* name;
    int rows;
    int cols;
};
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.name; }

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The most items a help file's menu holds.
constexpr int ManyItems = 39;

// A help file: a top menu, a submenu leading to a menu of the most items a
// menu holds, and a screen of 150 numbered lines.
std::string LayoutHelp() {
    std::string text = "::MENU\nTop\nLeave\nSub\nLong\n"
                       "::MENU\nSub\nBack\nMany\n"
                       "::MENU\nMany\nBack\n";
    for (int i = 1; i < ManyItems; ++i) text += "Item " + std::to_string(i) + "\n";
    text += "::SCREEN\nLong\n";
    for (int i = 0; i < 150; ++i) text += "line " + std::to_string(i) + "\n";
    return text + "::END\n";
}

// The cells a UTF-8 text of single-width characters takes.
int CellCount(const std::string& text) {
    int cells = 0;
    for (char ch : text) cells += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return cells;
}

class LargeScreenTest : public HeadlessTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        R = GetParam().rows;
        C = GetParam().cols;
        Headless::SetTerminalSize(R, C);
        StartScreen(3);
        ASSERT_EQ(VideoState.rows, R);
        ASSERT_EQ(VideoState.cols, C);
    }

    void StartHelp() {
        for (int i = 11; i <= 19; ++i) MessageText.messages[i] = Str_Dup("MESSAGE %s %s");
        for (int i : {1, 11, 12, 13}) MessageText.errors[i] = Str_Dup("ERROR %s");
        ASSERT_EQ(InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                    MessageText.errors, 1, 11, 12, 13),
                  0);
        dir.Write("layout.hlp", LayoutHelp());
        path = dir.File("layout.hlp");
    }

    // The last refresh whose row holds text at col, or null.
    static const Headless::Snapshot* Showing(int row, int col, const std::string& text) {
        int cells = CellCount(text);
        const auto& all = Headless::Refreshes();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (Headless::TextOf(*it, row, col, cells) == text) return &*it;
        }
        return nullptr;
    }

    // A framed window's corners: top left at (top, left), bottom right at
    // (bottom, right).
    static void ExpectFrame(const Headless::Snapshot& s, int top, int left, int bottom, int right) {
        EXPECT_EQ(Headless::TextOf(s, top, left, 1), "╒") << top << "," << left;
        EXPECT_EQ(Headless::TextOf(s, top, right, 1), "╕") << top << "," << right;
        EXPECT_EQ(Headless::TextOf(s, bottom, left, 1), "╘") << bottom << "," << left;
        EXPECT_EQ(Headless::TextOf(s, bottom, right, 1), "╛") << bottom << "," << right;
    }

    int R = 0;
    int C = 0;
    TempDir dir;
    std::string path;
};

// A help page fills the screen: rows - 2 lines, the footer row at the bottom,
// and a page down moves by rows - 2 lines.
TEST_P(LargeScreenTest, HelpPageShowsRowsMinusTwoLines) {
    StartHelp();
    PgDn();
    Esc();
    EXPECT_EQ(Help_RunTopic("Long", path.c_str()), 0);

    const Headless::Snapshot* first = Showing(1, 1, "line 0 ");
    ASSERT_NE(first, nullptr);
    ExpectFrame(*first, 0, 0, R - 1, C - 1);
    EXPECT_EQ(Headless::TextOf(*first, R - 2, 1, 10), "line " + std::to_string(R - 3) + "   ");
    EXPECT_EQ(Headless::TextOf(*first, 0, C - 5, 3), " 1 ");
    EXPECT_EQ(Headless::TextOf(*first, 1, C - 1, 1), "│");

    const Headless::Snapshot* second = Showing(1, 1, "line " + std::to_string(R - 2) + " ");
    ASSERT_NE(second, nullptr);
    std::string last = "line " + std::to_string(2 * (R - 2) - 1) + " ";
    EXPECT_EQ(Headless::TextOf(*second, R - 2, 1, static_cast<int>(last.size())), last);
    EXPECT_EQ(Headless::TextOf(*second, 0, C - 5, 3), " 2 ");
}

// The top menu opens at row 6, column 10 and each level one row down and five
// columns right; a menu longer than the screen reaches its bottom row.
TEST_P(LargeScreenTest, MenusOpenAtSixTenAndCascade) {
    StartHelp();
    Down(), Enter(); // Sub
    Down(), Enter(); // Many
    End();
    Esc();
    EXPECT_EQ(Help_Run(path.c_str(), 0), 0);

    const Headless::Snapshot* top = Showing(6, 10, "╒═ Top ═╕");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Headless::TextOf(*top, 7, 10, 8), "│ Leave ");
    EXPECT_EQ(Headless::TextOf(*top, 10, 10, 1), "╘");

    const Headless::Snapshot* sub = Showing(7, 15, "╒═ Sub ═╕");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Headless::TextOf(*sub, 8, 15, 7), "│ Back ");

    // The most items a menu holds, from row 8: all of them below the frame where the screen
    // has room, else down to its last row.
    int bottom = std::min(8 + ManyItems + 1, R - 1);
    std::string last = "│ Item " + std::to_string(ManyItems - 1) + " ";
    const Headless::Snapshot* end = Showing(bottom - 1, 20, last);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(Headless::TextOf(*end, 8, 20, 1), "╒");
    EXPECT_EQ(Headless::TextOf(*end, bottom, 20, 1), "╘");
    EXPECT_EQ(PopupStack, nullptr);
}

// A list longer than the screen uses every row down to the bottom frame on the
// screen's last row, and End scrolls the last item onto the row above it.
TEST_P(LargeScreenTest, LongMenuReachesTheBottomRow) {
    std::vector<std::string> texts;
    for (int i = 0; i < 150; ++i) texts.push_back("Entry " + std::to_string(i));
    std::vector<const char*> items;
    for (const std::string& t : texts) items.push_back(t.c_str());
    items.push_back(nullptr);
    End();
    Enter();
    EXPECT_EQ(Menu_Popup(" Long ", items.data(), 0, 6, 10), 149);

    const Headless::Snapshot* open = Showing(R - 2, 10, "│ Entry " + std::to_string(R - 9) + " ");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Headless::TextOf(*open, 7, 10, 10), "│ Entry 0 ");
    EXPECT_EQ(Headless::TextOf(*open, R - 1, 10, 1), "╘");
    const Headless::Snapshot* end = Showing(R - 2, 10, "│ Entry 149 ");
    ASSERT_NE(end, nullptr);
    std::string firstShown = "│ Entry " + std::to_string(150 - (R - 8)) + " ";
    EXPECT_EQ(Headless::TextOf(*end, 7, 10, CellCount(firstShown)), firstShown);
    EXPECT_EQ(Headless::TextOf(*end, R - 1, 10, 1), "╘");
    Popup_Pop();
}

// The message box spans the screen's width with its top row seven rows from
// the bottom, the title centred, and leaves the rest of the screen alone.
TEST_P(LargeScreenTest, MessageBoxKeepsItsDistanceFromTheBottom) {
    Headless::PushKey(' ', 57);
    Msg_Show("%s", "the first row\nthe second");
    const Headless::Snapshot* box = Showing(R - 6, 2, "the first row");
    ASSERT_NE(box, nullptr);
    ExpectFrame(*box, R - 7, 0, R - 4, C - 1);
    EXPECT_EQ(Headless::TextOf(*box, R - 7, (C - 3) / 2, 3), " ! ");
    EXPECT_EQ(Headless::TextOf(*box, R - 5, 2, 10), "the second");
    EXPECT_EQ(Headless::TextOf(*box, R - 8, 0, C), Repeat(" ", C));
    EXPECT_EQ(Headless::TextOf(*box, R - 3, 0, C), Repeat(" ", C));
    EXPECT_EQ(Headless::Row(R - 7), Repeat(" ", C)) << "the box is taken down";
}

// Menus that fit the larger screen are accepted where 80 columns refuse them.
TEST_P(LargeScreenTest, MenuMayUseTheWholeWidth) {
    std::string wide(static_cast<size_t>(C - 10 - 4), 'W');
    const char* items[] = {wide.c_str(), nullptr};
    Enter();
    EXPECT_EQ(Menu_Popup(" T ", items, 0, 6, 10), 0);
    EXPECT_EQ(Headless::Text(6, C - 1, 1), "╕");
    Popup_Pop();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeScreenTest,
                         ::testing::Values(Size{"T120x40", 40, 120}, Size{"T200x60", 60, 200}),
                         [](const ::testing::TestParamInfo<Size>& p) { return p.param.name; });

// -V3 keeps the classic 80x25 picture on a large terminal: a page of 23 lines.
class ClassicModeTest : public HeadlessTest {};

TEST_F(ClassicModeTest, AskedForModeKeepsEightyByTwentyFive) {
    Headless::SetTerminalSize(60, 200);
    VideoState.requestedMode = 3;
    StartScreen(3);
    ASSERT_EQ(VideoState.rows, 25);
    ASSERT_EQ(VideoState.cols, 80);
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) texts.push_back("line " + std::to_string(i));
    std::vector<const char*> lines;
    for (const std::string& t : texts) lines.push_back(t.c_str());
    lines.push_back(nullptr);
    Esc();
    EXPECT_EQ(Pager_Show(" P ", lines.data(), nullptr, VideoState.rows, VideoState.cols), -1);
    const auto& all = Headless::Refreshes();
    auto shown = std::find_if(all.begin(), all.end(), [](const Headless::Snapshot& s) {
        return Headless::TextOf(s, 1, 1, 7) == "line 0 ";
    });
    ASSERT_NE(shown, all.end());
    EXPECT_EQ(shown->rows, 25);
    EXPECT_EQ(shown->cols, 80);
    EXPECT_EQ(Headless::TextOf(*shown, 23, 1, 8), "line 22 ");
    EXPECT_EQ(Headless::TextOf(*shown, 24, 0, 1), "╘");
    EXPECT_EQ(Headless::TextOf(*shown, 24, 79, 1), "╛");
}

} // namespace
