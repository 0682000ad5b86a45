/*
 * Exercises window creation, copying, refreshing and freeing against an emulated text screen. A
 * window owns or shares a buffer laid out like the whole screen, so a cell sits at its screen row
 * and column whatever window writes it. Output changes that buffer alone; Win_Refresh then carries
 * the window's rectangle into VideoState.screenImage and the text page, and the tests compare
 * these three places. The fixture starts a colour screen of 25 rows by 80 columns, and tests that
 * need another mode close it and start again.
 */
#include "screen/cells.h"
#include "screen/video.h"
#include "screen/win.h"
#include "support.h"
#include "support/fixture.h"

#include <cstring>
#include <string>

namespace {

class WinTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Mode 3 gives the 25 by 80 screen that the literal sizes, 0x07 default attributes and row
        // loops below rely on. The base set-up has to run first, because the screen starts on top
        // of the state it prepares.
        StartScreen(3);
    }
};

std::string Repeat(char ch, int n) { return std::string(static_cast<size_t>(n), ch); }

struct GeometryCase {
    int rows, cols, top, left;
    int wantRows, wantCols;
};

// A size of zero or less means "up to the screen edge": 0 columns at left 20 become 80 - 20 = 60,
// and -3 rows at top 20 become 25 - 20 = 5. Positive sizes are kept as given.
TEST_F(WinTest, OpenAppliesTheSizeRule) {
    const GeometryCase cases[] = {
        {0, 0, 0, 0, 25, 80}, {5, 0, 10, 20, 5, 60}, {-3, 10, 20, 0, 5, 10},
        {3, 4, 1, 2, 3, 4},   {0, -7, 24, 79, 1, 1}, {25, 80, 0, 0, 25, 80},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Win_Open(" << c.rows << ", " << c.cols << ", " << c.top
                                        << ", " << c.left << ")");
        Window* w = Win_Open(c.rows, c.cols, c.top, c.left);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->rows, c.wantRows);
        EXPECT_EQ(w->cols, c.wantCols);
        EXPECT_EQ(w->top, c.top);
        EXPECT_EQ(w->left, c.left);
        // The view gets the raw request, not w's settled size, so it has to apply the same rule by
        // itself.
        Window* view = Win_OpenView(w, c.rows, c.cols, c.top, c.left);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->rows, c.wantRows);
        EXPECT_EQ(view->cols, c.wantCols);
        Win_Free(view);
        Win_Free(w);
    }
}

// The first argument of Scr_SetDefaultColor selects background (1) or foreground (0). Background 1
// goes in the high nibble and foreground 14 in the low one, which gives 0x1E for text and fill
// alike.
TEST_F(WinTest, NewWindowIsBlankInTheDefaultFill) {
    Scr_SetDefaultColor(1, 1, 0);
    Scr_SetDefaultColor(0, 14, 0);
    Window* w = Win_Open(4, 12, 3, 5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->curRow, 0);
    EXPECT_EQ(w->curCol, 0);
    EXPECT_EQ(w->scroll, 1);
    EXPECT_EQ(w->shared, 0);
    EXPECT_EQ(w->textAttr, 0x1E);
    EXPECT_EQ(w->fillAttr, 0x1E);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(WinRow(w, r), Repeat(' ', 12));
        // BufAttr takes screen coordinates, hence the window's top 3 and left 5 are added.
        for (int c = 0; c < 12; ++c) EXPECT_EQ(BufAttr(w, 3 + r, 5 + c), 0x1E);
    }
    Win_Free(w);
}

TEST_F(WinTest, ClearBlanksTheRectangleAndHomesTheCursor) {
    Window* w = Win_Open(3, 6, 2, 2);
    ASSERT_NE(w, nullptr);
    FillWindow(w, 'x');
    // Changed only after the fill, so 0x2F in a cell can come from nothing but Win_Clear.
    w->fillAttr = 0x2F;
    Win_Goto(w, 2, 4);
    EXPECT_EQ(Win_Clear(w), 1);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(WinRow(w, r), "      ");
        // Column 7 is the window's last one: left 2 plus 6 columns minus 1.
        EXPECT_EQ(BufAttr(w, 2 + r, 7), 0x2F);
    }
    EXPECT_EQ(w->curRow, 0);
    EXPECT_EQ(w->curCol, 0);
    Win_Free(w);
}

struct ColouredCase {
    int mode;
    int fg, bg;
    uint8_t want;
};

// The two colours are judged separately. With fg 16 and bg 2 the foreground is refused and keeps
// the default 7, giving 0x27; with fg 3 and bg 99 the background keeps 0, giving 0x03. In the
// other modes listed both are ignored and 0x07 remains.
TEST_F(WinTest, OpenColoredSetsColoursOnlyInMode3) {
    const ColouredCase cases[] = {
        {3, 14, 1, 0x1E}, {3, 15, 12, 0x4F}, // background 12 without blink is 4
        {3, 16, 2, 0x27},                    // foreground refused: the default nibble stays
        {3, 3, 99, 0x03}, {7, 14, 1, 0x07},  {2, 14, 1, 0x07}, {0, 14, 1, 0x07},
    };
    for (const ColouredCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " fg " << c.fg << " bg " << c.bg);
        // Only the mode number is changed, not the screen, so the buffers keep their 80-column
        // layout while Win_OpenColored takes its other branch.
        VideoState.mode = static_cast<int16_t>(c.mode);
        Window* w = Win_OpenColored(2, 5, 1, 1, c.fg, c.bg);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->textAttr, c.want);
        EXPECT_EQ(w->fillAttr, c.want);
        EXPECT_EQ(BufAttr(w, 1, 1), c.want);
        // The requested colours belong to the new window alone. If they stayed in VideoState, the
        // next plain Win_Open would inherit them.
        EXPECT_EQ(VideoState.textAttr, 0x07);
        EXPECT_EQ(VideoState.fillAttr, 0x07);
        Win_Free(w);
    }
}

TEST_F(WinTest, OpenColoredPutsTheDefaultsBackWhenMemoryIsShort) {
    // The record is obtained and the buffer is refused, so the call fails halfway, at a point
    // where the defaults still have to be restored.
    Headless::FailAllocation(2);
    EXPECT_EQ(Win_OpenColored(2, 5, 1, 1, 14, 1), nullptr);
    EXPECT_EQ(VideoState.textAttr, 0x07);
    EXPECT_EQ(VideoState.fillAttr, 0x07);
}

// Which allocation fails: the record (1) or the buffer (2). Nothing may stay
// allocated: the sanitizer build's leak check sees it.
TEST_F(WinTest, OpeningWithoutMemoryGivesNull) {
    // The failure is armed again before each call, since each open makes its own allocations and
    // has to undo a record whose buffer could not be had.
    for (long nth = 1; nth <= 2; ++nth) {
        SCOPED_TRACE(nth);
        Headless::FailAllocation(nth);
        EXPECT_EQ(Win_Open(3, 3, 0, 0), nullptr);
        Headless::FailAllocation(nth);
        EXPECT_EQ(Win_OpenOver(3, 3, 0, 0), nullptr);
        Headless::FailAllocation(nth);
        EXPECT_EQ(Win_OpenColored(3, 3, 0, 0, 1, 2), nullptr);
    }
    // A view borrows its parent's buffer, so the record is the one allocation that can fail here.
    Headless::FailAllocation(1);
    EXPECT_EQ(Win_OpenView(VideoState.background, 3, 3, 0, 0), nullptr);
}

TEST_F(WinTest, ViewWritesIntoItsParentAndFreeingItKeepsTheParent) {
    Window* parent = Win_Open(10, 30, 5, 10);
    ASSERT_NE(parent, nullptr);
    // Text and fill differ, and scroll is not the 1 of a new window, so a view that swapped the
    // attributes or took defaults would show.
    parent->textAttr = 0x1E;
    parent->fillAttr = 0x1F;
    parent->scroll = 0;
    FillWindow(parent, '.');
    Window* view = Win_OpenView(parent, 8, 28, 6, 11);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shared, 1);
    EXPECT_EQ(view->cells, parent->cells);
    EXPECT_EQ(view->scroll, 0);
    EXPECT_EQ(view->textAttr, 0x1E);
    EXPECT_EQ(view->fillAttr, 0x1F);
    EXPECT_EQ(view->curRow, 0);
    EXPECT_EQ(view->curCol, 0);
    EXPECT_EQ(BufText(parent, 6, 11, 3), "...") << "a view is not cleared";

    Win_PutString(view, "abc");
    // The parent's buffer must outlive this call. The checks after it read the cells again and
    // refresh from them. View cell (0, 0) is screen (6, 11), so the dots at columns 10 and 14 stay
    // around "abc".
    Win_Free(view);
    EXPECT_EQ(BufText(parent, 6, 10, 5), ".abc.");
    Win_Refresh(parent);
    EXPECT_EQ(Headless::Text(6, 10, 5), ".abc.");
    Win_Free(parent);
}

TEST_F(WinTest, OpenOverSavesTheScreenAndTakesTheCursorInside) {
    Window* shown = Win_Open(0, 0, 0, 0);
    ASSERT_NE(shown, nullptr);
    FillWindow(shown, 's');
    // The refresh below carries this position to the screen image, and Win_OpenOver takes its
    // cursor from there; the window itself is gone by then.
    Win_Goto(shown, 10, 30);
    Win_Refresh(shown);
    Win_Free(shown);

    Window* inside = Win_OpenOver(5, 20, 8, 25);
    ASSERT_NE(inside, nullptr);
    // The screen cursor (10, 30) becomes relative to the new window: 10 - 8 = 2 and 30 - 25 = 5.
    EXPECT_EQ(inside->curRow, 2);
    EXPECT_EQ(inside->curCol, 5);
    EXPECT_EQ(WinRow(inside, 0), Repeat('s', 20));
    EXPECT_EQ(WinRow(inside, 4), Repeat('s', 20));

    Window* elsewhere = Win_OpenOver(5, 20, 0, 0);
    ASSERT_NE(elsewhere, nullptr);
    // Screen position (10, 30) lies outside this rectangle, so the cursor starts at home. The
    // picture is saved just the same.
    EXPECT_EQ(elsewhere->curRow, 0);
    EXPECT_EQ(elsewhere->curCol, 0);
    EXPECT_EQ(WinRow(elsewhere, 2), Repeat('s', 20));

    // The rectangle's last row and column: still inside.
    Window* corner = Win_OpenOver(3, 4, 8, 27);
    ASSERT_NE(corner, nullptr);
    // Rows 8 to 10 and columns 27 to 30 are covered, so (10, 30) is the bottom-right cell, (2, 3).
    EXPECT_EQ(corner->curRow, 2);
    EXPECT_EQ(corner->curCol, 3);
    Win_Free(inside);
    Win_Free(elsewhere);
    Win_Free(corner);
}

// A window with a distinct letter in every cell, so copies can be traced.
Window* Lettered(int rows, int cols, int top, int left) {
    // The letter moves on by one per row and per column and repeats after 26, and the attribute is
    // the screen row. Cell (2, 10) holds 'M' with attribute 2. A copy shifted along a diagonal
    // keeps the letters but not the attributes. The index is not clipped, so callers must pass a
    // rectangle that lies on the screen.
    Window* w = Win_Open(rows, cols, top, left);
    for (int r = 0; r < w->rows; ++r) {
        for (int c = 0; c < w->cols; ++c) {
            Cell* cell = w->cells + (top + r) * VideoState.cols + left + c;
            cell->ch = static_cast<char32_t>('A' + (top + r + left + c) % 26);
            cell->attr = static_cast<uint8_t>(top + r);
        }
    }
    return w;
}

// Rectangles are in screen coordinates, while each cursor is relative to its own window.
struct CopyCase {
    const char* name;
    int srcRows, srcCols, srcTop, srcLeft;
    int dstRows, dstCols, dstTop, dstLeft;
    int srcCurRow, srcCurCol;
    int wantCurRow, wantCurCol; // -1: the destination's cursor stays (1, 1)
};

TEST_F(WinTest, CopyIntoCopiesExactlyTheOverlap) {
    // The source cursor is carried over by its screen position. In the first row, 0 + 7 is screen
    // row 7, which is row 2 of a destination at top 5. In "row by row", (2 + 3, 10 + 15) is (5,
    // 25), which is (1, 5) from (4, 20). A position outside the destination is not carried.
    const CopyCase cases[] = {
        {"full-width rows, one block", 10, 80, 0, 0, 10, 80, 5, 0, 7, 3, 2, 3},
        {"full-width, cursor outside", 10, 80, 0, 0, 10, 80, 5, 0, 2, 3, -1, -1},
        {"row by row", 5, 20, 2, 10, 5, 20, 4, 20, 3, 15, 1, 5},
        {"row by row, cursor outside", 5, 20, 2, 10, 5, 20, 4, 20, 0, 0, -1, -1},
        {"destination inside source", 20, 60, 1, 1, 3, 5, 10, 30, 9, 29, 0, 0},
        {"no overlap", 5, 10, 0, 0, 5, 10, 10, 40, 0, 0, -1, -1},
        {"touching edges only", 5, 10, 0, 0, 5, 10, 5, 10, 4, 9, -1, -1},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window* src = Lettered(c.srcRows, c.srcCols, c.srcTop, c.srcLeft);
        Window* dst = Win_Open(c.dstRows, c.dstCols, c.dstTop, c.dstLeft);
        ASSERT_NE(src, nullptr);
        ASSERT_NE(dst, nullptr);
        // Mark the destination's whole buffer, so any byte written outside
        // the overlap shows.
        std::fill_n(dst->cells, Cells_Total(), Cell{U'~', {0, 0}, '~', 0, 0});
        src->curRow = static_cast<int16_t>(c.srcCurRow);
        src->curCol = static_cast<int16_t>(c.srcCurCol);
        // No carried cursor in the table is (1, 1), so a cursor that was left alone can be told
        // from one that was set.
        dst->curRow = 1;
        dst->curCol = 1;

        // The result is 1 even when the rectangles share no cell.
        EXPECT_EQ(Win_CopyInto(src, dst), 1);
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 80; ++col) {
                // Both rectangles are half-open, so windows that only touch, such as rows 0 to 4
                // and rows 5 to 9, have no common cell.
                bool inSrc = row >= c.srcTop && row < c.srcTop + c.srcRows && col >= c.srcLeft &&
                             col < c.srcLeft + c.srcCols;
                bool inDst = row >= c.dstTop && row < c.dstTop + c.dstRows && col >= c.dstLeft &&
                             col < c.dstLeft + c.dstCols;
                if (inSrc && inDst) {
                    // Both buffers are read at the same screen position: a copy keeps cells in
                    // their place on the screen and does not align the two top-left corners.
                    ASSERT_EQ(BufChar(dst, row, col), BufChar(src, row, col)) << row << "," << col;
                    ASSERT_EQ(BufAttr(dst, row, col), BufAttr(src, row, col)) << row << "," << col;
                } else {
                    ASSERT_EQ(BufChar(dst, row, col), '~') << row << "," << col;
                    ASSERT_EQ(BufAttr(dst, row, col), '~') << row << "," << col;
                }
            }
        }
        EXPECT_EQ(dst->curRow, c.wantCurRow < 0 ? 1 : c.wantCurRow);
        EXPECT_EQ(dst->curCol, c.wantCurCol < 0 ? 1 : c.wantCurCol);
        Win_Free(src);
        Win_Free(dst);
    }
}

struct CostCase {
    int rows, cols, top, left;
    bool wholeImage;
};

// A byte planted in the text page outside the window survives a refresh that
// copies only the window's rectangle, and is replaced by the screen image's
// cell when the whole image is moved.
TEST_F(WinTest, RefreshCostDependsOnTheWindowSize) {
    // The product of rows and columns decides. 20 x 60 and 24 x 50 are 1200 cells and go by
    // rectangle; 15 x 81 is 1215 and moves the whole image, although only 80 of its columns are
    // visible.
    const CostCase cases[] = {
        {20, 60, 0, 0, false}, {21, 60, 0, 0, true}, {24, 50, 1, 30, false}, {1, 1, 12, 40, false},
        {24, 80, 0, 0, true},  {15, 81, 0, 0, true}, {3, 80, 22, 0, false},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
        Window* w = Win_Open(c.rows, c.cols, c.top, c.left);
        ASSERT_NE(w, nullptr);
        FillWindow(w, 'w');
        // Row 24 lies below each window that starts at row 0, and row 0 lies above the others.
        int outsideRow = c.top == 0 ? 24 : 0;
        // Goes into the page and not into the screen image, so the two disagree here until a
        // whole-image move overwrites it with the image's blank.
        PlantInPage(outsideRow, 0, '#');
        Headless::ClearRefreshes();

        Win_Refresh(w);
        ASSERT_EQ(Headless::Refreshes().size(), 1u) << "one update per refresh";
        EXPECT_EQ(Headless::Char(outsideRow, 0), c.wholeImage ? ' ' : '#');
        // Clipped to the screen edge: the 81-column window can show 80 cells.
        EXPECT_EQ(Headless::Text(c.top, c.left, std::min(c.cols, 80 - c.left)),
                  Repeat('w', std::min(c.cols, 80 - c.left)));
        EXPECT_EQ(Headless::Text(c.top + c.rows - 1 > 24 ? 24 : c.top + c.rows - 1, c.left, 1),
                  "w");
        // Leave the image blank for the next row of the table.
        Win_Refresh(VideoState.background);
        Win_Free(w);
    }
}

TEST_F(WinTest, RefreshKeepsTheScreenImageInStepWithThePage) {
    Window* a = Win_Open(5, 10, 2, 2);
    Window* b = Win_Open(21, 70, 4, 5); // big enough to move the whole image
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    FillWindow(a, 'a');
    FillWindow(b, 'b');
    Win_Refresh(a);
    Win_Refresh(b);
    // a's rows above b survive b's whole-image move because the image held them.
    EXPECT_EQ(Headless::Text(2, 2, 10), Repeat('a', 10));
    EXPECT_EQ(Headless::Text(3, 2, 10), Repeat('a', 10));
    // Columns 2 to 4 still belong to a; from column 5 on b covers it, three cells of a and seven
    // of b.
    EXPECT_EQ(Headless::Text(4, 2, 10), "aaabbbbbbb");
    EXPECT_TRUE(std::equal(Headless::Page(), Headless::Page() + Cells_Total(),
                           VideoState.screenImage->cells));
    Win_Free(a);
    Win_Free(b);
}

TEST_F(WinTest, RefreshPutsTheHardwareCursorAtTheWindowCursor) {
    Window* w = Win_Open(6, 20, 5, 10);
    ASSERT_NE(w, nullptr);
    Win_Goto(w, 2, 3);
    Win_Refresh(w);
    // Window position (2, 3) plus the corner (5, 10) gives screen (7, 13).
    EXPECT_EQ(Headless::CursorRow(), 7);
    EXPECT_EQ(Headless::CursorCol(), 13);
    EXPECT_EQ(VideoState.screenImage->curRow, 7);
    EXPECT_EQ(VideoState.screenImage->curCol, 13);
    ASSERT_FALSE(Headless::Refreshes().empty());
    EXPECT_EQ(Headless::Refreshes().back().cursorRow, 7);
    EXPECT_EQ(Headless::Refreshes().back().cursorCol, 13);

    // A cursor above the screen is not carried: the image's cursor stays.
    w->curRow = -6;
    Win_Refresh(w);
    EXPECT_EQ(Headless::CursorRow(), 7);
    EXPECT_EQ(Headless::CursorCol(), 13);
    Win_Free(w);
}

TEST_F(WinTest, RefreshInMonochromeWritesSegmentB000) {
    // SetUp has already started mode 3. That screen is closed and the record emptied, so that
    // nothing of it carries over into mode 7.
    Scr_Close();
    Headless::Reset();
    VideoState = VideoRecord{};
    StartScreen(7);
    Window* w = Win_Open(2, 2, 0, 0);
    ASSERT_NE(w, nullptr);
    // Selects the colour segment first, so the 0xB000 read below has to come from the refresh.
    Plat_VideoPage(0xB800);
    Win_Refresh(w);
    EXPECT_EQ(Headless::LastSegment(), 0xB000u);
    Win_Free(w);
}

// At 40 columns the buffers and the text page hold 1000 cells, and a refresh
// that moves the whole image moves exactly those (the sanitizer build sees a
// write past the page).
TEST_F(WinTest, FortyColumnScreenUsesHalfThePage) {
    Scr_Close();
    Headless::Reset();
    VideoState = VideoRecord{};
    StartScreen(1);
    ASSERT_EQ(VideoState.cols, 40);
    ASSERT_EQ(Headless::PageRows() * Headless::PageCols(), 1000);
    Window* line = Win_Open(1, 10, 1, 0);
    ASSERT_NE(line, nullptr);
    Win_PutString(line, "hello");
    Win_Refresh(line);
    // Row 1 begins at cell 40 here, not 80; a fixed stride of 80 would put the text on row 2.
    EXPECT_EQ(Glyph_RowText(Headless::Page() + 40, 40, 0, 5), "hello");
    Window* big = Win_Open(30, 41, 0, 0); // 1230 cells, off the screen
    ASSERT_NE(big, nullptr);
    FillWindow(big, 'b');
    Win_Refresh(big);
    EXPECT_TRUE(
        std::equal(Headless::Page(), Headless::Page() + 1000, VideoState.screenImage->cells));
    EXPECT_EQ(Headless::Page()[999].ch, U'b') << "the last cell of the screen";
    Win_Free(line);
    Win_Free(big);
}

TEST_F(WinTest, CloseShowsThenFreesAndFreeDoesNotTouchTheScreen) {
    Window* w = Win_Open(3, 3, 1, 1);
    ASSERT_NE(w, nullptr);
    FillWindow(w, 'c');
    Window* other = Win_Open(3, 3, 10, 10);
    ASSERT_NE(other, nullptr);
    FillWindow(other, 'f');
    Headless::ClearRefreshes();
    // Freeing drops contents that were not refreshed, so the 'f' cells do not appear. Win_Close
    // refreshes once before it frees.
    EXPECT_EQ(Win_Free(other), 1);
    EXPECT_TRUE(Headless::Refreshes().empty());
    EXPECT_EQ(Headless::Text(10, 10, 3), "   ");
    EXPECT_EQ(Win_Close(w), 1);
    EXPECT_EQ(Headless::Refreshes().size(), 1u);
    EXPECT_EQ(Headless::Text(2, 1, 3), "ccc");
}

// Windows partly or wholly off the screen, and cursors far outside: every
// operation stays within the buffers and the page (the sanitizer build checks
// each access), and what does land on the screen is right.
TEST_F(WinTest, WindowsOffTheScreenNeverWritePastTheirBuffers) {
    struct Geometry {
        int rows, cols, top, left;
    };
    // Between them the rectangles cross each screen edge. Two lie wholly outside, one above and
    // one below and to the right, and {30, 90, -5, -5} sticks out on four sides.
    const Geometry geometries[] = {
        {10, 10, 20, 5}, {10, 30, 0, 70}, {30, 90, -5, -5}, {5, 5, -10, 0},
        {3, 3, 40, 90},  {2, 200, 23, 0}, {100, 2, 0, 78},
    };
    for (const Geometry& g : geometries) {
        SCOPED_TRACE(testing::Message()
                     << g.rows << "x" << g.cols << " at " << g.top << "," << g.left);
        Window* w = Win_Open(g.rows, g.cols, g.top, g.left);
        ASSERT_NE(w, nullptr);
        Win_PutString(
            w, "a long line of text that wraps\tand\ttabs\nand scrolls\n\n\n\n\n\n\n\n\n\n\n");
        // Negative positions are accepted by Win_Goto, so the output functions themselves have to
        // drop cells that fall before the buffer.
        Win_Goto(w, -300, -300);
        Win_PutString(w, "far above");
        Win_Goto(w, w->rows - 1, w->cols - 1);
        Win_PutText(w, "x\ty");
        w->curRow = 1;
        Win_InsertLine(w);
        Win_DeleteLine(w);
        Win_ClearEol(w);
        // Win_Frame turns scrolling off, so it comes after the output that is meant to scroll.
        Win_Frame(w);
        Win_Title(w, "T");
        Win_Refresh(w);
        Window* over = Win_OpenOver(g.rows, g.cols, g.top, g.left);
        ASSERT_NE(over, nullptr);
        Win_CopyInto(w, over);
        Win_CopyInto(over, VideoState.screenImage);
        Win_Explode(w);
        Win_Close(over);
        Win_Free(w);
    }
    Win_Refresh(VideoState.background);
    // The background's own buffer still has a blank top row, so the output above did not spill
    // into it there.
    EXPECT_EQ(Headless::Row(0), Repeat(' ', 80));
}

TEST_F(WinTest, OffScreenPartOfAWindowIsDroppedAndTheRestShows) {
    Window* w = Win_Open(10, 10, 20, 5); // rows 25 to 29 lie below the screen
    ASSERT_NE(w, nullptr);
    FillWindow(w, 'v');
    Win_Refresh(w);
    for (int r = 20; r < 25; ++r) EXPECT_EQ(Headless::Text(r, 5, 10), Repeat('v', 10)) << r;
    EXPECT_EQ(Headless::Text(19, 5, 10), Repeat(' ', 10));

    // Text placed wholly before the start of the buffer changes nothing.
    Window* top = Win_Open(5, 20, 0, 0);
    ASSERT_NE(top, nullptr);
    // Row -3 puts the text 240 cells before the buffer's first cell.
    Win_Goto(top, -3, 0);
    Win_PutString(top, "hidden");
    Win_Refresh(top);
    EXPECT_EQ(Headless::Row(0), Repeat(' ', 80));
    Win_Free(top);
    Win_Free(w);
}

} // namespace
