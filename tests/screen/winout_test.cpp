/*
 * Exercises what is written into a window: characters, strings, tabs, scrolling, line editing,
 * frames, titles, colours and the opening animation. Most tests start from a window full of 'x'
 * whose text and fill attributes differ, so a written character, an erased cell and an untouched
 * one can be told apart. Output goes to the window's buffer and moves its cursor; the screen
 * changes only with a refresh, which scrolling and Win_Explode do themselves. The Headless records
 * of refreshed pictures show what was visible at each moment, and are cleared just before the call
 * under test.
 */
#include "screen/cells.h"
#include "screen/video.h"
#include "screen/win.h"
#include "support.h"
#include "support/fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class WinOutTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
};

// The two attributes differ in both nibbles, so a blank written in the text colours, or a
// character in the fill colours, is noticed.
constexpr uint8_t TextAttr = 0x1E;
constexpr uint8_t FillAttr = 0x2F;

// Takes a string because box-drawing characters are several bytes long in UTF-8. A count of zero
// or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A window full of 'x' in TextAttr, blanks to be written in FillAttr.
Window* Filled(int rows, int cols, int top, int left) {
    Window* w = Win_Open(rows, cols, top, left);
    // The attributes have to be set before FillWindow, which gives its cells the text attribute
    // the window has at that moment.
    w->textAttr = TextAttr;
    w->fillAttr = FillAttr;
    FillWindow(w, 'x');
    return w;
}

std::vector<std::string> Rows(const Window* w) {
    std::vector<std::string> rows;
    for (int r = 0; r < w->rows; ++r) rows.push_back(WinRow(w, r));
    return rows;
}

// The characters are sent one at a time from (curRow, curCol), and result is what the last of them
// returned.
struct OutCase {
    const char* name;
    int rows, cols, left;
    int scroll;
    int curRow, curCol;
    std::vector<int> chars;
    int result;
    int wantRow, wantCol;
    std::vector<std::string> wantRows;
};

const std::string X10 = "xxxxxxxxxx";

// Win_PutChar stops tabs at screen columns divisible by 8. At left 3, column 0 is screen 3, so the
// stop at 8 is window column 5. From column 6 (screen 9) the stop at 16 is beyond a 10-column
// window: the row is blanked, and the tab starts again at screen 3 on the next row and again ends
// at column 5. If the new row begins on a stop, it ends there. If no stop fits in the width, the
// result is 0.
const OutCase OutCases[] = {
    {"tab stops count from the screen edge",
     2,
     20,
     3,
     1,
     0,
     0,
     {9},
     1,
     0,
     5,
     {"     xxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxx"}},
    {"tab inside the row", 2, 10, 0, 1, 0, 4, {9}, 1, 0, 8, {"xxxx    xx", X10}},
    {"tab to the right edge wraps, writing nothing more",
     2,
     10,
     0,
     1,
     0,
     8,
     {9},
     1,
     1,
     0,
     {"xxxxxxxx  ", X10}},
    {"tab wraps, then aligns on the new row",
     2,
     10,
     3,
     1,
     0,
     6,
     {9},
     1,
     1,
     5,
     {"xxxxxx    ", "     xxxxx"}},
    {"tab wraps in a window on a tab stop", 2, 10, 8, 1, 0, 9, {9}, 1, 1, 0, {"xxxxxxxxx ", X10}},
    {"tab stop beyond a narrow window", 2, 4, 3, 1, 0, 0, {9}, 0, 1, 0, {"    ", "xxxx"}},
    {"tab off the last row of a fixed window",
     2,
     10,
     0,
     0,
     1,
     8,
     {9},
     0,
     1,
     0,
     {X10, "xxxxxxxx  "}},
    {"line feed erases the rest of the row",
     2,
     10,
     0,
     1,
     0,
     0,
     {'a', 'b', 'c', 10},
     1,
     1,
     0,
     {"abc       ", X10}},
    {"carriage return keeps the row",
     2,
     10,
     0,
     1,
     0,
     0,
     {'a', 'b', 'c', 13},
     1,
     0,
     0,
     {"abcxxxxxxx", X10}},
    {"line feed on the last row scrolls",
     2,
     10,
     0,
     1,
     1,
     0,
     {'a', 'b', 10},
     1,
     1,
     0,
     {"ab        ", "          "}},
    {"line feed on the last row of a fixed window",
     2,
     10,
     0,
     0,
     1,
     3,
     {10},
     0,
     1,
     0,
     {X10, "xxx       "}},
    {"backspace at column 0 does nothing", 2, 10, 0, 1, 1, 0, {8}, 1, 1, 0, {X10, X10}},
    {"backspace blanks the cell before",
     2,
     10,
     0,
     1,
     0,
     0,
     {'a', 'b', 8},
     1,
     0,
     1,
     {"a xxxxxxxx", X10}},
    {"last column moves to the next row", 2, 10, 0, 1, 0, 9, {'z'}, 1, 1, 0, {"xxxxxxxxxz", X10}},
    {"output goes on after a wrap",
     2,
     10,
     0,
     1,
     0,
     9,
     {'z', 'q'},
     1,
     1,
     1,
     {"xxxxxxxxxz", "qxxxxxxxxx"}},
    {"last cell of a fixed window stops output",
     2,
     10,
     0,
     0,
     1,
     9,
     {'z'},
     0,
     1,
     0,
     {X10, "xxxxxxxxxz"}},
    {"last cell of a scrolling window scrolls",
     2,
     10,
     0,
     1,
     1,
     9,
     {'z'},
     1,
     1,
     0,
     {"xxxxxxxxxz", "          "}},
    {"frame characters are stored as themselves",
     1,
     10,
     0,
     1,
     0,
     0,
     {0x2552, 0x2550},
     1,
     0,
     2,
     {"╒═xxxxxxxx"}},
    {"a character past the low byte is stored whole",
     1,
     10,
     0,
     1,
     0,
     0,
     {0x141},
     1,
     0,
     1,
     {"Łxxxxxxxxx"}},
};

TEST_F(WinOutTest, PutCharRules) {
    for (const OutCase& c : OutCases) {
        SCOPED_TRACE(c.name);
        Window* w = Filled(c.rows, c.cols, 3, c.left);
        ASSERT_NE(w, nullptr);
        // Set after filling and before the first character; it decides whether running off the
        // last row scrolls or returns 0.
        w->scroll = static_cast<uint8_t>(c.scroll);
        ASSERT_EQ(Win_Goto(w, c.curRow, c.curCol), 1);
        int result = -1;
        // Earlier results are overwritten, so a row with several characters states only the final
        // one.
        for (int ch : c.chars) result = Win_PutChar(w, static_cast<char32_t>(ch));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(w->curRow, c.wantRow);
        EXPECT_EQ(w->curCol, c.wantCol);
        // The buffer is compared, not the screen, which this test does not refresh.
        EXPECT_EQ(Rows(w), c.wantRows);
        Win_Free(w);
    }
}

TEST_F(WinOutTest, CharactersTakeTextAttrAndBlanksFillAttr) {
    Window* w = Filled(2, 20, 0, 0);
    ASSERT_NE(w, nullptr);
    // A third attribute, so new characters differ from the 'x' cells as well as from the blanks.
    w->textAttr = 0x4E;
    Win_PutChar(w, 'a');
    Win_PutChar(w, 9); // blanks 1..7
    Win_PutChar(w, 'b');
    Win_PutChar(w, 'c');
    Win_PutChar(w, 8); // blanks 9
    EXPECT_EQ(WinRow(w, 0), "a       b xxxxxxxxxx");
    EXPECT_EQ(BufAttr(w, 0, 0), 0x4E);
    for (int col = 1; col <= 7; ++col) EXPECT_EQ(BufAttr(w, 0, col), FillAttr) << col;
    EXPECT_EQ(BufAttr(w, 0, 8), 0x4E);
    EXPECT_EQ(BufAttr(w, 0, 9), FillAttr);
    EXPECT_EQ(BufAttr(w, 0, 10), TextAttr);
    // The cursor is back at column 9 after the backspace, so the line feed blanks columns 9 to 19
    // in the fill attribute.
    Win_PutChar(w, 10);
    for (int col = 9; col < 20; ++col) EXPECT_EQ(BufAttr(w, 0, col), FillAttr) << col;
    Win_Free(w);
}

TEST_F(WinOutTest, GotoTestsOnlyTheUpperBounds) {
    Window* w = Win_Open(3, 10, 5, 10);
    ASSERT_NE(w, nullptr);
    struct Case {
        int row, col, result, wantRow, wantCol;
    };
    // The cases share one window and build on each other: a refused move must leave the position
    // of the last accepted one. {1, 100} is refused as a whole, so its valid row is not taken
    // either.
    const Case cases[] = {
        {2, 9, 1, 2, 9}, {3, 0, 0, 2, 9},     {0, 10, 0, 2, 9},
        {0, 0, 1, 0, 0}, {-1, -5, 1, -1, -5}, {1, 100, 0, -1, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Win_Goto(" << c.row << ", " << c.col << ")");
        EXPECT_EQ(Win_Goto(w, c.row, c.col), c.result);
        EXPECT_EQ(w->curRow, c.wantRow);
        EXPECT_EQ(w->curCol, c.wantCol);
    }
    Win_Free(w);
}

TEST_F(WinOutTest, NegativeColumnWritesLeftOfTheWindow) {
    Window* bg = Win_Open(0, 0, 0, 0);
    Window* w = Win_OpenView(bg, 3, 10, 5, 10); // shares the screen-wide buffer
    ASSERT_NE(w, nullptr);
    // Column -2 is screen column 8. The four letters fill 8 to 11 and leave the cursor at window
    // column 2, so writing is not clipped at the window's left edge.
    Win_Goto(w, 0, -2);
    EXPECT_EQ(Win_PutString(w, "abcd"), 1);
    EXPECT_EQ(BufText(bg, 5, 8, 4), "abcd");
    EXPECT_EQ(w->curCol, 2);
    // A tab from there still stops on a screen tab stop: column 16.
    FillWindow(bg, 'x');
    // Screen column 8 is itself a stop, so the tab goes on to 16, which is window column 6, and
    // blanks the eight cells from 8 to 15.
    Win_Goto(w, 1, -2);
    EXPECT_EQ(Win_PutChar(w, 9), 1);
    EXPECT_EQ(BufText(bg, 6, 7, 10), "x        x");
    EXPECT_EQ(w->curCol, 6);
    Win_Free(w);
    Win_Free(bg);
}

TEST_F(WinOutTest, ScrollShowsTheWindowBeforeMovingTheRows) {
    Window* w = Filled(3, 10, 5, 5);
    ASSERT_NE(w, nullptr);
    Headless::ClearRefreshes();
    // The 30 characters fill the 3 by 10 window exactly. The last one lands in the bottom-right
    // cell and causes the scroll at once, without waiting for a further character.
    EXPECT_EQ(Win_PutString(w, "aaaaaaaaaabbbbbbbbbbcccccccccc"), 1);
    ASSERT_EQ(Headless::Refreshes().size(), 1u);
    // This picture was taken before the rows moved. Without that refresh the full bottom row would
    // scroll up in the buffer before it had been seen in its place.
    const Headless::Snapshot& shown = Headless::Refreshes()[0];
    EXPECT_EQ(SnapText(shown, 5, 5, 10), "aaaaaaaaaa");
    EXPECT_EQ(SnapText(shown, 6, 5, 10), "bbbbbbbbbb");
    EXPECT_EQ(SnapText(shown, 7, 5, 10), "cccccccccc");
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"bbbbbbbbbb", "cccccccccc", "          "}));
    EXPECT_EQ(BufAttr(w, 7, 5), FillAttr);
    EXPECT_EQ(w->curRow, 2);
    EXPECT_EQ(w->curCol, 0);
    EXPECT_EQ(Headless::Text(7, 5, 10), "cccccccccc") << "the scroll reaches the screen later";
    Win_Free(w);
}

TEST_F(WinOutTest, ScrollUpOfAFixedWindowDoesNothing) {
    Window* w = Filled(3, 10, 5, 5);
    ASSERT_NE(w, nullptr);
    Win_PutString(w, "top");
    w->scroll = 0;
    Headless::ClearRefreshes();
    // With scroll at 0 the call returns before the refresh as well as before the move.
    EXPECT_EQ(Win_ScrollUp(w), 0);
    EXPECT_TRUE(Headless::Refreshes().empty());
    EXPECT_EQ(WinRow(w, 0), "topxxxxxxx");
    w->scroll = 1;
    EXPECT_EQ(Win_ScrollUp(w), 1);
    EXPECT_EQ(Headless::Refreshes().size(), 1u);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{std::string(10, 'x'), std::string(10, 'x'),
                                                 std::string(10, ' ')}));
    EXPECT_EQ(w->curCol, 3) << "the cursor does not move";
    Win_Free(w);
}

TEST_F(WinOutTest, FixedWindowStopsAtItsLastCell) {
    Window* w = Filled(2, 5, 4, 4);
    ASSERT_NE(w, nullptr);
    w->scroll = 0;
    Headless::ClearRefreshes();
    // The tenth character, 'j', is stored and yields 0 because no cell follows it. The string ends
    // there, so "klmn" is dropped, and the cursor goes to column 0 of the last row.
    EXPECT_EQ(Win_PutString(w, "abcdefghijklmn"), 0);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"abcde", "fghij"}));
    EXPECT_EQ(w->curRow, 1);
    EXPECT_EQ(w->curCol, 0);
    EXPECT_TRUE(Headless::Refreshes().empty());
    Win_Free(w);
}

TEST_F(WinOutTest, PutStringResults) {
    Window* w = Filled(2, 5, 4, 4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Win_PutString(w, ""), 1);
    EXPECT_EQ(Win_PutText(w, ""), 1);
    // Not UTF-8: code page 437 bytes, stored as the characters they stand for.
    EXPECT_EQ(Win_PutString(w, "\xD5\xCD"), 1);
    EXPECT_EQ(BufChar(w, 4, 4), Plat_Cp437Char(213));
    EXPECT_EQ(BufChar(w, 4, 5), Plat_Cp437Char(205));
    Win_Free(w);
}

struct TextCase {
    const char* name;
    int cols, left, scroll;
    const char* text;
    int result;
    std::string wantRow0;
    int wantCol;
};

// Win_PutText counts tab stops from the window's own left edge. After five letters the tab adds 8
// - 5 = 3 spaces, wherever the window stands. In the fixed window the tab at column 8 wants eight
// spaces but finds two cells, so the result is 0 and 'Z' is not written.
TEST_F(WinOutTest, PutTextTabsAlignWithinTheWindow) {
    const TextCase cases[] = {
        {"tab from column 0 is 8 spaces", 20, 3, 1, "\tZ", 1, "        Zxxxxxxxxxxx", 9},
        {"tab after 5 characters", 20, 3, 1, "abcde\tZ", 1, "abcde   Zxxxxxxxxxxx", 9},
        {"tab spaces stop at a fixed window's end", 10, 0, 0, "abcdefgh\tZ", 0, "abcdefgh  ", 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* w = Filled(1, c.cols, 2, c.left);
        ASSERT_NE(w, nullptr);
        w->scroll = static_cast<uint8_t>(c.scroll);
        EXPECT_EQ(Win_PutText(w, c.text), c.result);
        EXPECT_EQ(WinRow(w, 0), c.wantRow0);
        EXPECT_EQ(w->curCol, c.wantCol);
        // Window column 6 is a tab space in the first two cases. It has the text attribute,
        // whereas the blanks of a Win_PutChar tab take the fill attribute.
        EXPECT_EQ(BufAttr(w, 2, c.left + 6), TextAttr) << "tab spaces are written characters";
        Win_Free(w);
    }
    // Win_PutString keeps the screen's tab stops in the same window.
    Window* w = Filled(1, 20, 2, 3);
    ASSERT_NE(w, nullptr);
    Win_PutString(w, "\tZ");
    // Left 3 makes the first screen stop window column 5, so the same text gets five blanks here
    // and eight with Win_PutText.
    EXPECT_EQ(WinRow(w, 0), "     Zxxxxxxxxxxxxxx");
    Win_Free(w);
}

TEST_F(WinOutTest, ClearEolBlanksFromTheCursorOnly) {
    Window* w = Filled(2, 8, 1, 1);
    ASSERT_NE(w, nullptr);
    Win_Goto(w, 0, 3);
    EXPECT_EQ(Win_ClearEol(w), 1);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"xxx     ", "xxxxxxxx"}));
    // Screen (1, 4) is window (0, 3), the cursor's own cell: erasing includes it.
    EXPECT_EQ(BufAttr(w, 1, 4), FillAttr);
    EXPECT_EQ(w->curRow, 0);
    EXPECT_EQ(w->curCol, 3);
    Win_Free(w);
}

struct LineCase {
    const char* name;
    bool insert;
    int cursorRow;
    std::vector<std::string> want;
};

TEST_F(WinOutTest, DeleteAndInsertLine) {
    // Deleting moves the rows below the cursor up and blanks the last one. Inserting moves the
    // cursor's row and those below it down, and the old last row is lost. On the last row both
    // come to the same thing: that row is blanked.
    const LineCase cases[] = {
        {"delete at row 1", false, 1, {"r0  ", "r2  ", "r3  ", "    "}},
        {"delete at row 0", false, 0, {"r1  ", "r2  ", "r3  ", "    "}},
        {"delete on the last row", false, 3, {"r0  ", "r1  ", "r2  ", "    "}},
        {"insert at row 1", true, 1, {"r0  ", "    ", "r1  ", "r2  "}},
        {"insert at row 0", true, 0, {"    ", "r0  ", "r1  ", "r2  "}},
        {"insert on the last row", true, 3, {"r0  ", "r1  ", "r2  ", "    "}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* w = Filled(4, 4, 6, 6);
        ASSERT_NE(w, nullptr);
        w->scroll = 0; // neither looks at it
        // The 16 characters fill the 4 by 4 window to its last cell. With scrolling on, the final
        // one would push "r0" out before the test begins.
        Win_PutString(w, "r0  r1  r2  r3  ");
        Win_Goto(w, c.cursorRow, 2);
        Headless::ClearRefreshes();
        EXPECT_EQ(c.insert ? Win_InsertLine(w) : Win_DeleteLine(w), 1);
        EXPECT_EQ(Rows(w), c.want);
        // Both calls work on whole rows, so the column plays no part and the cursor stays where it
        // was.
        EXPECT_EQ(w->curRow, c.cursorRow);
        EXPECT_EQ(w->curCol, 2);
        EXPECT_TRUE(Headless::Refreshes().empty());
        Win_Free(w);
    }
}

// Needs at least two rows and two columns, since both corner rows and both corners of each are
// added in any case. Two rows give no side lines.
std::vector<std::string> FramePicture(int rows, int cols, const std::string& inside) {
    std::vector<std::string> pic;
    pic.push_back("╒" + Repeat("═", cols - 2) + "╕");
    for (int r = 1; r < rows - 1; ++r) pic.push_back("│" + Repeat(inside, cols - 2) + "│");
    pic.push_back("╘" + Repeat("═", cols - 2) + "╛");
    return pic;
}

TEST_F(WinOutTest, FrameDrawsTheBorderAndStopsScrolling) {
    Window* w = Filled(4, 6, 2, 3);
    ASSERT_NE(w, nullptr);
    Win_Frame(w);
    EXPECT_EQ(Rows(w), FramePicture(4, 6, "x"));
    // Scrolling has to be off before the bottom-right corner is written, and it stays off. The
    // cursor then rests at (3, 0), where a fixed window leaves it after its last cell.
    EXPECT_EQ(w->scroll, 0);
    EXPECT_EQ(w->curRow, 3);
    EXPECT_EQ(w->curCol, 0);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(BufAttr(w, 2, 3 + c), TextAttr);
        EXPECT_EQ(BufAttr(w, 5, 3 + c), TextAttr);
    }
    // Writing the bottom-right corner did not scroll the frame away.
    EXPECT_EQ(Win_PutString(w, "more"), 1);
    // "more" went over the bottom border, where the cursor had been left; the top border is still
    // in its row.
    EXPECT_EQ(WinRow(w, 0), "╒════╕");
    Win_Free(w);
}

TEST_F(WinOutTest, BorderPutsTheSideCharacterOnTheCorners) {
    Window* w = Filled(3, 5, 0, 0);
    ASSERT_NE(w, nullptr);
    Win_Goto(w, 1, 2);
    // Unlike Win_Frame, this keeps the cursor and the scroll flag as they were.
    EXPECT_EQ(Win_Border(w, '|', '-'), 1);
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"|---|", "|xxx|", "|---|"}));
    EXPECT_EQ(w->curRow, 1);
    EXPECT_EQ(w->curCol, 2);
    EXPECT_EQ(w->scroll, 1);
    Win_Free(w);
}

// Degenerate sizes: whatever is drawn, every cell outside the rectangle keeps
// the marker the whole buffer was filled with.
TEST_F(WinOutTest, SmallFramesStayInsideTheirWindow) {
    struct Size {
        int rows, cols;
    };
    const Size sizes[] = {{1, 1}, {1, 6}, {6, 1}, {0, 5}, {5, 0}, {-2, 4}, {4, -3}, {2, 2}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.rows << " x " << s.cols);
        Window* w = Win_Open(3, 3, 10, 10);
        ASSERT_NE(w, nullptr);
        std::fill_n(w->cells, Cells_Total(), Cell{U'~', {0, 0}, '~', 0, 0});
        // The sizes are written into the record because Win_Open would turn zero or less into the
        // distance to the screen edge.
        w->rows = static_cast<int16_t>(s.rows);
        w->cols = static_cast<int16_t>(s.cols);
        Win_Frame(w);
        Win_Border(w, 'v', 'h');
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 80; ++col) {
                // For a size of zero or less this is false everywhere, so such a window may not
                // change a single cell.
                bool inside = row >= 10 && row < 10 + s.rows && col >= 10 && col < 10 + s.cols;
                if (!inside) {
                    ASSERT_EQ(BufChar(w, row, col), '~') << row << "," << col;
                }
            }
        }
        Win_Free(w);
    }
}

TEST_F(WinOutTest, TitleIsCentredOnTheTopRow) {
    struct Case {
        int cols;
        const char* title;
        int col;
    };
    // The column is half the free width, rounded down: (40 - 9) / 2 = 15, and (40 - 39) / 2 = 0.
    // The longest title thus covers the left corner and leaves the right one, which is the cell
    // tested after the title.
    const Case cases[] = {{40, "123456789", 15},
                          {40, "123456789012345678901234567890123456789", 0},
                          {10, "abc", 3},
                          {9, " ! ", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Window* w = Filled(3, c.cols, 1, 0);
        ASSERT_NE(w, nullptr);
        Win_Frame(w);
        int len = static_cast<int>(std::strlen(c.title));
        EXPECT_EQ(Win_Title(w, c.title), 0);
        EXPECT_EQ(BufText(w, 1, c.col, len), c.title);
        EXPECT_EQ(BufAttr(w, 1, c.col), TextAttr);
        if (c.col > 0) {
            EXPECT_EQ(BufText(w, 1, c.col - 1, 1), c.col == 1 ? "╒" : "═");
        }
        EXPECT_EQ(BufText(w, 1, c.col + len, 1), c.col + len == c.cols - 1 ? "╕" : "═");
        Win_Free(w);
    }
}

TEST_F(WinOutTest, TitleTooLongIsReportedAndChangesNothing) {
    Window* w = Filled(3, 40, 1, 0);
    ASSERT_NE(w, nullptr);
    Win_Frame(w);
    std::vector<std::string> before = Rows(w);
    // Queued beforehand, because the message box waits for a key inside Win_Title.
    Headless::PushKey(13, 28); // closes the message box
    // The title has 40 characters, as many as the window has columns. The limit is one less.
    EXPECT_EQ(Win_Title(w, "1234567890123456789012345678901234567890"), -1);
    EXPECT_EQ(Headless::KeysLeft(), 0u) << "the message box waited for its key";
    bool shown = false;
    // The box is closed by now, so the recorded pictures are searched instead of the present
    // screen.
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        for (int r = 0; r < 25; ++r) {
            if (Headless::RowOf(s, r).find("Internal Window Error: Title is longer than window:") !=
                std::string::npos) {
                shown = true;
            }
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(Rows(w), before);
    // Row 2 is where Win_Frame left the cursor; the refused title has not moved it.
    EXPECT_EQ(w->curRow, 2);
    Win_Free(w);
}

TEST_F(WinOutTest, TitleOfAWindowWithoutRowsWritesNothing) {
    Window* w = Win_Open(3, 10, 10, 10);
    ASSERT_NE(w, nullptr);
    const Cell mark{U'~', {0, 0}, '~', 0, 0};
    std::fill_n(w->cells, Cells_Total(), mark);
    // Emptied after opening, as Win_Open does not produce a window of no rows. The title fits the
    // width, so the result is 0, yet there is no top row to write it on.
    w->rows = 0;
    EXPECT_EQ(Win_Title(w, "abc"), 0);
    for (int i = 0; i < Cells_Total(); ++i) ASSERT_EQ(w->cells[i], mark) << i;
    Win_Free(w);
}

TEST_F(WinOutTest, NullTitleIsRefusedSilently) {
    Window* w = Filled(3, 40, 1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Win_Title(w, nullptr), -1);
    // A null title gives the same -1 as one that is too long, but without the message box, so no
    // key is needed here.
    EXPECT_TRUE(Headless::Refreshes().empty());
    EXPECT_EQ(WinRow(w, 0), std::string(40, 'x'));
    Win_Free(w);
}

TEST_F(WinOutTest, SetColorAppliesToWhatIsWrittenNext) {
    Window* w = Filled(1, 10, 0, 0);
    ASSERT_NE(w, nullptr);
    Win_PutChar(w, 'a');
    // Background 4 replaces the high nibble of both attributes and leaves the low ones: text 0x1E
    // becomes 0x4E and fill 0x2F becomes 0x4F. Cells already written keep their colour.
    EXPECT_EQ(Win_SetColor(w, 1, 4, 0), 1);
    Win_PutChar(w, 'b');
    Win_PutChar(w, 8);
    EXPECT_EQ(BufAttr(w, 0, 0), TextAttr);
    EXPECT_EQ(BufAttr(w, 0, 1), 0x4F) << "the backspace blank in the new fill";
    Win_PutChar(w, 'c');
    EXPECT_EQ(BufAttr(w, 0, 1), 0x4E);
    // Foreground 16 is outside the four bits of a colour; the call returns 0 and the attribute
    // stays.
    EXPECT_EQ(Win_SetColor(w, 0, 16, 0), 0);
    EXPECT_EQ(w->textAttr, 0x4E);
    Win_Free(w);
}

struct Rect {
    int rows, cols, top, left;
};

// The snapshot shows an empty frame of r's size at r's place.
void ExpectFrame(const Headless::Snapshot& s, const Rect& r) {
    std::vector<std::string> want = FramePicture(r.rows, r.cols, " ");
    for (int i = 0; i < r.rows; ++i) {
        EXPECT_EQ(SnapText(s, r.top + i, r.left, r.cols), want[static_cast<size_t>(i)])
            << "frame " << r.rows << "x" << r.cols << " at " << r.top << "," << r.left << " row "
            << i;
    }
}

struct ExplodeCase {
    Rect window;
    std::vector<Rect> frames;
};

TEST_F(WinOutTest, ExplodeDrawsGrowingFramesThenTheWindow) {
    // Frames grow from the middle by two rows and four columns a step, up to the window's size
    // rounded down to even. For 6 x 10 at (5, 10) the middle is (8, 15): step 1 is 2 x 4 at (7,
    // 13), step 2 is 4 x 8 at (6, 11), and step 3 would be 12 wide but is held to 10. The
    // 80-column window gets ten frames, the last 40 wide, and then appears whole.
    const ExplodeCase cases[] = {
        {{6, 10, 5, 10}, {{2, 4, 7, 13}, {4, 8, 6, 11}, {6, 10, 5, 10}}},
        {{4, 80, 18, 0},
         {{2, 4, 19, 38},
          {4, 8, 18, 36},
          {4, 12, 18, 34},
          {4, 16, 18, 32},
          {4, 20, 18, 30},
          {4, 24, 18, 28},
          {4, 28, 18, 26},
          {4, 32, 18, 24},
          {4, 36, 18, 22},
          {4, 40, 18, 20}}},
        {{7, 9, 2, 3}, {{2, 4, 4, 5}, {4, 8, 3, 3}, {6, 8, 2, 3}}},
    };
    for (const ExplodeCase& c : cases) {
        const Rect& r = c.window;
        SCOPED_TRACE(testing::Message()
                     << r.rows << "x" << r.cols << " at " << r.top << "," << r.left);
        // Blanks what the previous case left on the screen.
        Win_Refresh(VideoState.background);
        Window* w = Filled(r.rows, r.cols, r.top, r.left);
        ASSERT_NE(w, nullptr);
        Win_Goto(w, 0, 0);
        Win_PutString(w, "hello");
        Headless::ClearRefreshes();

        EXPECT_EQ(Win_Explode(w), 0);
        const auto& shots = Headless::Refreshes();
        // One refresh for each frame and one for the window itself.
        ASSERT_EQ(shots.size(), c.frames.size() + 1);
        for (size_t i = 0; i < c.frames.size(); ++i) ExpectFrame(shots[i], c.frames[i]);
        // The sixth character is the 'x' after the text: the last picture has the real contents,
        // not an empty frame.
        EXPECT_EQ(SnapText(shots.back(), r.top, r.left, 6), "hellox");
        EXPECT_TRUE(std::equal(shots.back().page.begin(), shots.back().page.end(),
                               VideoState.screenImage->cells));
        EXPECT_EQ(Headless::Attr(r.top + 1, r.left), TextAttr);
        Win_Free(w);
    }
}

// With a limit, as the fuzz targets set one for long key runs, the records
// keep the latest pictures, in order, and drop the oldest.
TEST_F(WinOutTest, PictureLimitKeepsTheLatestPictures) {
    Window* bg = VideoState.background;
    ASSERT_NE(bg, nullptr);
    Headless::ClearRefreshes();
    Headless::SetPictureLimit(3);
    // Picture i shows i + 1 letters. Of the six, the limit of 3 leaves those with four, five and
    // six.
    for (int i = 0; i < 6; ++i) {
        Win_Goto(bg, 0, i);
        Win_PutChar(bg, static_cast<char32_t>('a' + i));
        Win_Refresh(bg);
    }
    // Lifts the limit but keeps the three pictures already held, hence 3 + 5 = 8 at the end.
    Headless::SetPictureLimit(0);
    const auto& refreshes = Headless::Refreshes();
    const auto& shown = Headless::Shown();
    ASSERT_EQ(refreshes.size(), 3u);
    ASSERT_EQ(shown.size(), 3u);
    const char* const latest[3] = {"abcd", "abcde", "abcdef"};
    for (size_t i = 0; i < 3; ++i) {
        int len = static_cast<int>(std::strlen(latest[i]));
        EXPECT_EQ(Headless::TextOf(refreshes[i], 0, 0, len), latest[i]) << "refresh " << i;
        EXPECT_EQ(Headless::TextOf(shown[i].picture, 0, 0, len), latest[i]) << "picture " << i;
        // and not a later picture's letter after them
        EXPECT_NE(Headless::CellOf(refreshes[i], 0, len).ch, static_cast<char32_t>('a' + len))
            << "refresh " << i;
    }
    // Without the limit every picture is kept again.
    for (int i = 0; i < 5; ++i) Win_Refresh(bg);
    EXPECT_EQ(Headless::Refreshes().size(), 8u);
}

// The opening frames reach the terminal as they are drawn, not only the last
// picture at the next key wait, and the window shown after them too.
TEST_F(WinOutTest, ExplodeShowsEveryFrameAsItIsDrawn) {
    Window* w = Filled(6, 10, 5, 10);
    ASSERT_NE(w, nullptr);
    Headless::ClearRefreshes();
    ASSERT_EQ(Win_Explode(w), 0);
    const auto& shown = Headless::Shown();
    const auto& refreshes = Headless::Refreshes();
    // Three frames for a 6 by 10 window, then the window.
    ASSERT_EQ(refreshes.size(), 4u);
    ASSERT_EQ(shown.size(), refreshes.size()) << "each refresh is shown";
    for (size_t i = 0; i < shown.size(); ++i) {
        // atWait would mark a picture that reached the terminal only when the program stopped for
        // a key.
        EXPECT_FALSE(shown[i].atWait) << "picture " << i;
        EXPECT_EQ(shown[i].picture.page, refreshes[i].page) << "picture " << i;
    }
    ExpectFrame(shown[0].picture, {2, 4, 7, 13});
    ExpectFrame(shown[1].picture, {4, 8, 6, 11});
    EXPECT_EQ(SnapText(shown.back().picture, 5, 10, 10), std::string(10, 'x'));
    // Nothing changed since: the wait for a key shows nothing more.
    PcKeys::Esc();
    Plat_ReadKey();
    EXPECT_EQ(Headless::Shown().size(), 4u);
    Win_Free(w);
}

TEST_F(WinOutTest, ExplodeFramesTakeTheWindowColours) {
    Window* w = Filled(6, 10, 5, 10);
    ASSERT_NE(w, nullptr);
    Headless::ClearRefreshes();
    Win_Explode(w);
    const Headless::Snapshot& first = Headless::Refreshes().front();
    // Cell (7, 13) is the top-left corner of the first frame, 2 x 4 in the middle of the window.
    EXPECT_EQ(first.page[7 * 80 + 13].attr, TextAttr);
    Win_Free(w);
}

TEST_F(WinOutTest, ExplodeWithoutMemoryShowsTheWindowAtOnce) {
    Window* w = Filled(6, 10, 5, 10);
    ASSERT_NE(w, nullptr);
    Headless::ClearRefreshes();
    // The animation needs memory of its own. When it cannot have it, the result is -1, but the
    // window is still shown, in a single refresh.
    Headless::FailAllocation(1);
    EXPECT_EQ(Win_Explode(w), -1);
    ASSERT_EQ(Headless::Refreshes().size(), 1u);
    EXPECT_EQ(Headless::Text(5, 10, 10), std::string(10, 'x'));
    Win_Free(w);
}

// Thin windows give frames of no rows or no columns: the screen outside the
// window never changes during the animation.
TEST_F(WinOutTest, ExplodeOfThinWindowsStaysInsideThem) {
    // Half of one row or column rounds down to zero, so these frames have no height or no width.
    // The last rectangle fills the bottom-right corner of the screen, where a cell too many would
    // fall outside it.
    const Rect thin[] = {{1, 30, 10, 20}, {12, 1, 5, 40}, {1, 1, 0, 0}, {2, 3, 23, 77}};
    for (const Rect& r : thin) {
        SCOPED_TRACE(testing::Message() << r.rows << "x" << r.cols);
        Window* marks = Win_Open(0, 0, 0, 0);
        ASSERT_NE(marks, nullptr);
        FillWindow(marks, '~');
        // Puts the marks into the screen image as well as the page, so they remain the background
        // after their window is freed.
        Win_Refresh(marks);
        Win_Free(marks);
        Window* w = Filled(r.rows, r.cols, r.top, r.left);
        ASSERT_NE(w, nullptr);
        Headless::ClearRefreshes();
        EXPECT_EQ(Win_Explode(w), 0);
        // Each picture is examined, since the final one could hide a stray cell that a later frame
        // had covered up.
        for (const Headless::Snapshot& s : Headless::Refreshes()) {
            for (int row = 0; row < 25; ++row) {
                for (int col = 0; col < 80; ++col) {
                    bool inside = row >= r.top && row < r.top + r.rows && col >= r.left &&
                                  col < r.left + r.cols;
                    if (!inside) {
                        ASSERT_EQ(s.page[row * 80 + col].ch, U'~') << row << "," << col;
                    }
                }
            }
        }
        EXPECT_EQ(Headless::Text(r.top, r.left, 1), "x");
        Win_Free(w);
    }
}

} // namespace
