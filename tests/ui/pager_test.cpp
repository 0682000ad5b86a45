// The text pager: size and place, the page label, scrolling by a line and by a
// page within bounds, the keys that close it, and the screen put back after.
#include "base/str.h"
#include "support/fixture.h"

#include "screen/video.h"
#include "ui/key.h"
#include "ui/pager.h"
#include "ui/ui_support.h"

#include <string>
#include <vector>

namespace {

using namespace PcKeys;

std::string Rule(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "═";
    return s;
}

class PagerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }

    // The first line shown by a full-screen pager in a refresh, as its number,
    // after checking that every pane row holds the following lines.
    int FirstShown(const Headless::Snapshot& s, const TextList& lines, int paneRows = 23,
                   int top = 0) {
        std::string first = TextAt(s, top + 1, 1, 78);
        int found = -1;
        for (size_t i = 0; i < lines.texts.size(); ++i) {
            if (first == lines.texts[i] + std::string(78 - lines.texts[i].size(), ' '))
                found = static_cast<int>(i);
        }
        for (int r = 1; found >= 0 && r < paneRows; ++r) {
            size_t index = static_cast<size_t>(found + r);
            std::string want = index < lines.texts.size() ? lines.texts[index] : "";
            EXPECT_EQ(TextAt(s, top + 1 + r, 1, 78), want + std::string(78 - want.size(), ' '))
                << "pane row " << r;
        }
        return found;
    }

    std::string Label(const Headless::Snapshot& s) { return TextAt(s, 0, 70, 10); }
};

TEST_F(PagerTest, FullScreenFrameTitleFooterAndColours) {
    PaintBackdrop();
    TextList lines({"first line", "second"});
    Enter();
    EXPECT_EQ(Pager_Show("Title", lines.get(), "the footer", 0, 0), 0);
    const Headless::Snapshot& s = Shown(1);
    EXPECT_EQ(Headless::RowOf(s, 0), "╒" + Rule(36) + "Title" + Rule(37) + "╕");
    EXPECT_EQ(Headless::RowOf(s, 1), "│first line" + std::string(68, ' ') + "│");
    EXPECT_EQ(Headless::RowOf(s, 2), "│second" + std::string(72, ' ') + "│");
    EXPECT_EQ(Headless::RowOf(s, 3), "│" + std::string(78, ' ') + "│");
    EXPECT_EQ(Headless::RowOf(s, 24), "╘═ the footer " + Rule(65) + "╛");
    EXPECT_EQ(AttrAt(s, 0, 0), 0x1E);
    EXPECT_EQ(AttrAt(s, 0, 40), 0x1E);
    EXPECT_EQ(AttrAt(s, 24, 5), 0x1E);
    EXPECT_EQ(AttrAt(s, 12, 79), 0x1E);
    EXPECT_EQ(AttrAt(s, 1, 1), 0x17);
    EXPECT_EQ(AttrAt(s, 1, 50), 0x17);
    EXPECT_EQ(AttrAt(s, 20, 20), 0x17);
}

TEST_F(PagerTest, OtherModesUseTheDefaultAttributes) {
    Scr_Close();
    VideoState = VideoRecord{};
    StartScreen(7);
    TextList lines({"text"});
    Enter();
    Pager_Show("T", lines.get(), "foot", 0, 0);
    const Headless::Snapshot& s = Shown(1);
    for (int r : {0, 1, 12, 24}) {
        for (int c = 0; c < 80; ++c) ASSERT_EQ(AttrAt(s, r, c), 0x07) << r << "," << c;
    }
}

TEST_F(PagerTest, ScreenIsRestoredAfterClosing) {
    PaintBackdrop();
    PagePicture before = CurrentPage();
    TextList lines = NumberedLines(40);
    for (int rows : {0, 7, 12}) {
        PgDn();
        Down();
        Esc();
        EXPECT_EQ(Pager_Show("T", lines.get(), "f", rows, 50), -1);
        EXPECT_EQ(CurrentPage(), before) << "rows " << rows;
    }
}

TEST_F(PagerTest, ClosingKeys) {
    TextList lines = NumberedLines(40);
    struct Case {
        uint8_t ch, scan;
        int result;
    };
    const std::vector<Case> cases = {
        {13, 28, 0}, {' ', 57, 0}, {10, 36, 0}, {10, 28, 0}, {27, 1, -1}};
    for (const Case& c : cases) {
        Headless::PushKey(c.ch, c.scan);
        EXPECT_EQ(Pager_Show("T", lines.get(), nullptr, 0, 0), c.result) << int(c.ch);
        EXPECT_EQ(Headless::KeysLeft(), 0u);
    }
}

// Ctrl-J shares the Down arrow's code; only the arrow scrolls.
TEST_F(PagerTest, DownArrowScrollsWhileCtrlJCloses) {
    TextList lines = NumberedLines(40);
    Down();
    Headless::PushKey(10, 36);
    EXPECT_EQ(Pager_Show("T", lines.get(), nullptr, 0, 0), 0);
    EXPECT_EQ(FirstShown(Shown(1), lines), 1);
}

// One page exactly: no label, and nothing moves.
TEST_F(PagerTest, OnePageHasNoLabelAndDoesNotMove) {
    TextList lines = NumberedLines(23);
    for (auto key : {Down, Up, PgDn, PgUp, Home, End}) key();
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    const auto& all = Headless::Refreshes();
    ASSERT_GE(all.size(), 8u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(FirstShown(Shown(1 + k), lines), 0) << "turn " << k;
        EXPECT_EQ(Label(Shown(1 + k)), Rule(9) + "╕");
    }
}

struct NavCase {
    int lineCount;
    std::vector<void (*)()> keys;
    std::vector<int> firstAfterEach; // first_shown at each key read, the first entry before any key
    std::vector<std::string> labels;
    const char* what;
};

TEST_F(PagerTest, NavigationStaysWithinBounds) {
    const std::vector<NavCase> cases = {
        {24,
         {Down, Down, Up, Up},
         {0, 1, 1, 0, 0},
         {" 1 ", " 1 ", " 1 ", " 1 ", " 1 "},
         "24 lines by line"},
        {24, {End, Home}, {0, 1, 0}, {" 1 ", " 1 ", " 1 "}, "24 lines End and Home"},
        {24,
         {PgDn, PgDn},
         {0, 1, 1},
         {" 1 ", " 1 ", " 1 "},
         "PgDn from the top lands on max_first"},
        {50,
         {PgDn, PgDn, PgUp, PgUp, PgUp},
         {0, 23, 27, 4, 0, 0},
         {" 1 ", " 2 ", " 2 ", " 1 ", " 1 ", " 1 "},
         "50 lines by page"},
        {50,
         {End, Down, Up, Home, Up},
         {0, 27, 27, 26, 0, 0},
         {" 1 ", " 2 ", " 2 ", " 2 ", " 1 ", " 1 "},
         "50 lines End and Home"},
        {70,
         {PgDn, PgDn, PgDn, Up},
         {0, 23, 46, 47, 46},
         {" 1 ", " 2 ", " 3 ", " 3 ", " 3 "},
         "the label follows the first line shown"},
        {70, {PgDn, Up}, {0, 23, 22}, {" 1 ", " 2 ", " 1 "}, "one line up goes back a page"},
    };
    for (const NavCase& c : cases) {
        TextList lines = NumberedLines(c.lineCount);
        Headless::ClearRefreshes();
        for (auto key : c.keys) key();
        Enter();
        EXPECT_EQ(Pager_Show("T", lines.get(), nullptr, 0, 0), 0);
        int turns = static_cast<int>(c.firstAfterEach.size());
        for (int t = 0; t < turns; ++t) {
            const Headless::Snapshot& s = Shown(turns - t); // Shown(0) is the restore
            EXPECT_EQ(FirstShown(s, lines), c.firstAfterEach[static_cast<size_t>(t)])
                << c.what << ", turn " << t;
            EXPECT_EQ(TextAt(s, 0, 75, 5), c.labels[static_cast<size_t>(t)] + "═╕")
                << c.what << ", turn " << t;
        }
    }
}

// A carriage return inside a line shows the difference between the two ways of
// drawing: a full redraw blanks the row after the text ("12"), the one line a
// scroll brings in is drawn over a blank row and keeps what the return passed
// over ("12CDEF"). So after a line move only the new line has the long form.
TEST_F(PagerTest, MovingByALineDrawsOnlyTheNewLine) {
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i) texts.push_back("ABCDEF\r" + std::to_string(10 + i));
    TextList lines(texts);
    Down();
    Up();
    PgDn();
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    auto pane = [](const Headless::Snapshot& s, int row) { return TextAt(s, 1 + row, 1, 6); };
    const Headless::Snapshot& afterDown = Shown(3);
    for (int r = 0; r < 22; ++r) EXPECT_EQ(pane(afterDown, r), std::to_string(11 + r) + "    ");
    EXPECT_EQ(pane(afterDown, 22), "33CDEF");
    const Headless::Snapshot& afterUp = Shown(2);
    EXPECT_EQ(pane(afterUp, 0), "10CDEF");
    for (int r = 1; r < 23; ++r) EXPECT_EQ(pane(afterUp, r), std::to_string(10 + r) + "    ");
    EXPECT_EQ(pane(afterUp, 22), "32    ") << "the line scrolled in at the bottom went out again";
    const Headless::Snapshot& afterPage = Shown(1);
    for (int r = 0; r < 23; ++r) EXPECT_EQ(pane(afterPage, r), std::to_string(17 + r) + "    ");
}

TEST_F(PagerTest, OneRefreshPerKey) {
    TextList lines = NumberedLines(60);
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    size_t baseline = Headless::Refreshes().size();
    Headless::ClearRefreshes();
    for (auto key : {Down, Up, PgDn, PgUp, End, Home}) key();
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_EQ(Headless::Refreshes().size(), baseline + 6);
}

// Accented characters share their low byte with cursor keys; they neither move
// nor close the pager.
TEST_F(PagerTest, AccentedCharactersAreNotNavigationKeys) {
    TextList lines = NumberedLines(60);
    PgDn();
    for (int scan : {32, 35, 36, 20, 128, 16})
        Headless::PushKey(0, static_cast<uint8_t>(scan)); // è î ì Ü £ Ä
    for (int ch : {138, 140, 141, 154, 156, 142}) Headless::PushKey(static_cast<uint8_t>(ch), 0);
    Esc();
    EXPECT_EQ(Pager_Show("T", lines.get(), nullptr, 0, 0), -1);
    for (int t = 1; t <= 13; ++t) EXPECT_EQ(FirstShown(Shown(t), lines), 23) << "turn " << t;
}

TEST_F(PagerTest, Geometry) {
    PaintBackdrop();
    struct Case {
        int rows, cols;
        int top, left, height, width;
    };
    const std::vector<Case> cases = {
        {7, 80, 12, 0, 7, 80},  {0, 0, 0, 0, 25, 80},     {30, 100, 0, 0, 25, 80},
        {-4, -1, 0, 0, 25, 80}, {10, 40, 10, 20, 10, 40}, {25, 79, 0, 0, 25, 79},
    };
    TextList lines = NumberedLines(3);
    for (const Case& c : cases) {
        PagePicture before = CurrentPage();
        Enter();
        Pager_Show("T", lines.get(), nullptr, c.rows, c.cols);
        const Headless::Snapshot& s = Shown(1);
        std::string where = std::to_string(c.rows) + "x" + std::to_string(c.cols);
        EXPECT_EQ(TextAt(s, c.top, c.left, 1), "╒") << where;
        EXPECT_EQ(TextAt(s, c.top + c.height - 1, c.left + c.width - 1, 1), "╛") << where;
        EXPECT_EQ(TextAt(s, c.top + 1, c.left + 1, 6), "line 0") << where;
        if (c.top > 0) {
            EXPECT_EQ(Headless::RowOf(s, c.top - 1), Headless::Text(c.top - 1, 0, 80)) << where;
        }
        if (c.top + c.height < 25) {
            int below = c.top + c.height;
            EXPECT_EQ(Headless::RowOf(s, below), Headless::Text(below, 0, 80)) << where;
        }
        if (c.left > 0) {
            EXPECT_EQ(CharAt(s, c.top, c.left - 1), Headless::Char(c.top, c.left - 1)) << where;
        }
        EXPECT_EQ(CurrentPage(), before);
    }
}

// One or two rows or columns leave no pane; the pager keeps one text cell
// inside its frame instead, so paging has a page size to divide by.
TEST_F(PagerTest, TinySizesKeepOneTextCell) {
    PaintBackdrop();
    PagePicture before = CurrentPage();
    TextList lines = NumberedLines(5, "");
    for (int side : {1, 2}) {
        Down();
        PgDn();
        Enter();
        EXPECT_EQ(Pager_Show("", lines.get(), nullptr, side, side), 0);
        const Headless::Snapshot& s = Shown(1);
        EXPECT_EQ(TextAt(s, 14, 38, 3), "╒═╕") << side;
        EXPECT_EQ(TextAt(s, 15, 38, 3), "│2│") << side;
        EXPECT_EQ(TextAt(s, 16, 38, 3), "╘═╛") << side;
        EXPECT_EQ(CharAt(s, 14, 37), Headless::Char(14, 37)) << side;
        EXPECT_EQ(CharAt(s, 15, 41), Headless::Char(15, 41)) << side;
        EXPECT_EQ(CurrentPage(), before) << side;
    }
}

// Rows 7 on 25 rows: five lines a page.
TEST_F(PagerTest, SevenRowsShowFiveLinesAPage) {
    TextList lines = NumberedLines(12);
    PgDn();
    Enter();
    Pager_Show("T", lines.get(), nullptr, 7, 80);
    EXPECT_EQ(FirstShown(Shown(2), lines, 5, 12), 0);
    EXPECT_EQ(FirstShown(Shown(1), lines, 5, 12), 5);
    EXPECT_EQ(TextAt(Shown(1), 12, 75, 5), " 2 ═╕");
    EXPECT_EQ(TextAt(Shown(1), 18, 0, 1), "╘");
}

// A line the pane cuts ends in the cut mark.
TEST_F(PagerTest, LinesAreCutToThePaneAndTabsAlign) {
    TextList lines({std::string(100, 'L'), "a\tb", std::string(300, 'x')});
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    const Headless::Snapshot& s = Shown(1);
    EXPECT_EQ(Headless::RowOf(s, 1), "│" + std::string(77, 'L') + "»│");
    EXPECT_EQ(TextAt(s, 2, 1, 10), "a       b ");
    EXPECT_EQ(Headless::RowOf(s, 3), "│" + std::string(77, 'x') + "»│");
    EXPECT_EQ(Headless::RowOf(s, 4), "│" + std::string(78, ' ') + "│");
}

// A tab that starts inside the pane but reaches past it must not spill onto
// the next row, which matters when a line is drawn alone above others.
TEST_F(PagerTest, TabAtTheEdgeStaysOnItsRow) {
    std::vector<std::string> texts = {std::string(76, 'T') + "\tgone"};
    for (int i = 1; i < 40; ++i) texts.push_back("LINE" + std::to_string(i));
    TextList lines(texts);
    Down();
    Up();
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    const Headless::Snapshot& s = Shown(1);
    EXPECT_EQ(Headless::RowOf(s, 1), "│" + std::string(76, 'T') + " »│");
    EXPECT_EQ(TextAt(s, 2, 0, 7), "│LINE1 ");
}

TEST_F(PagerTest, Footer) {
    struct Case {
        const char* footer;
        std::string bottom;
    };
    const std::string longFooter(100, 'F');
    const std::vector<Case> cases = {
        {nullptr, "╘" + Rule(78) + "╛"},
        {"", "╘═  " + Rule(75) + "╛"},
        {"Esc: back", "╘═ Esc: back " + Rule(66) + "╛"},
        {longFooter.c_str(), "╘═ " + std::string(74, 'F') + " ═╛"},
    };
    TextList lines = NumberedLines(2);
    for (const Case& c : cases) {
        Enter();
        Pager_Show("T", lines.get(), c.footer, 0, 0);
        EXPECT_EQ(Headless::RowOf(Shown(1), 24), c.bottom) << (c.footer ? c.footer : "(null)");
    }
}

TEST_F(PagerTest, EmptyListShowsTheFrameAndIgnoresNavigation) {
    TextList lines(std::vector<std::string>{});
    for (auto key : {Down, Up, PgDn, PgUp, Home, End}) key();
    Esc();
    EXPECT_EQ(Pager_Show("Empty", lines.get(), "foot", 0, 0), -1);
    for (int t = 1; t <= 7; ++t) {
        const Headless::Snapshot& s = Shown(t);
        EXPECT_EQ(TextAt(s, 0, 37, 5), "Empty");
        for (int r = 1; r < 24; ++r)
            ASSERT_EQ(Headless::RowOf(s, r), "│" + std::string(78, ' ') + "│") << r;
        EXPECT_EQ(TextAt(s, 24, 0, 8), "╘═ foot ");
        EXPECT_EQ(TextAt(s, 0, 75, 5), Rule(4) + "╕");
    }
}

// Three rows leave one line a page: 150 pages, a label of five characters that
// must end before the top-right corner, and the frame put back when the label
// shrinks again.
TEST_F(PagerTest, LabelsBeyondNinetyNinePagesKeepTheCorner) {
    TextList lines = NumberedLines(150);
    End();
    Home();
    Enter();
    Pager_Show("T", lines.get(), nullptr, 3, 80);
    const int top = 2 * ((25 - 3) / 3);
    EXPECT_EQ(TextAt(Shown(3), top, 70, 10), Rule(5) + " 1 ═╕");
    EXPECT_EQ(TextAt(Shown(2), top, 70, 10), Rule(4) + " 150 ╕");
    EXPECT_EQ(TextAt(Shown(1), top, 70, 10), Rule(5) + " 1 ═╕");
}

TEST_F(PagerTest, FitWidth) {
    struct Case {
        std::string text;
        int width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        {"abc", -4, ""},
        {"a\tb", 8, "a\t"},
        {"a\tb", 9, "a\tb"},
        {"a\tb", 5, "a\t"},
        {"\t\tx", 16, "\t\t"},
        {"\t\tx", 17, "\t\tx"},
        {"1234567\tx", 8, "1234567\t"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        std::vector<char> buf(c.text.begin(), c.text.end());
        buf.push_back('\0');
        Str_FitWidth(buf.data(), c.width);
        EXPECT_EQ(std::string(buf.data()), c.expected) << "\"" << c.text << "\" width " << c.width;
    }
}

// Allocations 1 and 2 are the save-under window, 3 and 4 the frame window, 5
// the pane: whatever was opened is taken down before the fatal exit, the
// save-under window with the one refresh that paints back what it saved.
TEST_F(PagerTest, NoMemoryForAWindowEndsTheProgram) {
    TextList lines = NumberedLines(3);
    struct Case {
        long nth;
        const char* report;
    };
    const Case cases[] = {{1, "fatal exit: 0\n"},
                          {2, "fatal exit: 0\n"},
                          {3, "fatal exit: 1\n"},
                          {4, "fatal exit: 1\n"},
                          {5, "fatal exit: 1\n"}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                ReportRefreshesAtFatalExit();
                Headless::FailAllocation(c.nth);
                Pager_Show("T", lines.get(), nullptr, 0, 0);
            },
            ::testing::ExitedWithCode(1), c.report)
            << "allocation " << c.nth;
    }
}

} // namespace
