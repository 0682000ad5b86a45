/*
 * Checks how the screen layer starts and stops, shapes the cursor and sets colours, by reading
 * VideoState and what the headless platform recorded. The start-up tests set the start mode, and
 * where needed the requested mode and terminal size, before calling Scr_Init, because those decide
 * the mode, the page size and the two root windows. Scr_Close then has to free both windows and
 * bring back the start mode if another was set. The cursor and default colour tests need no
 * started screen and write to VideoState directly.
 */
#include "screen/video.h"
#include "screen/win.h"
#include "support.h"
#include "support/fixture.h"

#include <string>
#include <vector>

namespace {

class VideoTest : public HeadlessTest {};

struct ModeCase {
    const char* name;
    int startMode;
    int requested; // 100: none
    int mode;
    int cols;
    unsigned segment;
    // Both lists count from the reset before Scr_Init, so setByClose begins with the modes of
    // setAtInit. A start mode of 4 gives {3} and then {3, 4}; when the start mode is kept, nothing
    // is set at either end and both lists are empty.
    std::vector<int> setAtInit;
    std::vector<int> setByClose; // all mode sets after Scr_Close
};

// A requested mode replaces the start mode only if it is accepted, as 0, 2, 3 and 4 are here; 8
// and 32 leave the choice to the start mode. Without a request, the graphics modes 4 to 6 become
// 3, yet a requested 4 stays 4.
const ModeCase ModeCases[] = {
    {"colour text", 3, 100, 3, 80, 0xB800, {}, {}},
    {"monochrome", 7, 100, 7, 80, 0xB000, {}, {}},
    {"graphics 4 runs in 3", 4, 100, 3, 80, 0xB800, {3}, {3, 4}},
    {"graphics 5 runs in 3", 5, 100, 3, 80, 0xB800, {3}, {3, 5}},
    {"graphics 6 runs in 3", 6, 100, 3, 80, 0xB800, {3}, {3, 6}},
    {"-V2 from 3", 3, 2, 2, 80, 0xB800, {2}, {2, 3}},
    {"-V0 is 40 columns", 3, 0, 0, 40, 0xB800, {0}, {0, 3}},
    {"40-column start mode 1", 1, 100, 1, 40, 0xB800, {}, {}},
    {"-V3 from monochrome", 7, 3, 3, 80, 0xB800, {3}, {3, 7}},
    {"-V4 is taken unchanged", 3, 4, 4, 80, 0xB800, {4}, {4, 3}},
    {"-V8 is ignored", 3, 8, 3, 80, 0xB800, {}, {}},
    {"-V32 is ignored, 5 still becomes 3", 5, 32, 3, 80, 0xB800, {3}, {3, 5}},
    {"unknown start mode is kept", 9, 100, 9, 80, 0xB800, {}, {}},
};

// Without -V an 80-column mode takes the terminal's size, within 80x25 and
// 250x100; -V keeps the mode's own size at any terminal size.
struct SizeCase {
    const char* name;
    int startMode;
    int requested; // 100: none
    int termRows, termCols;
    int rows, cols;
};

// Rows and columns are limited separately: a terminal of 20 rows by 300 columns gives 25 by 250,
// one raised and the other capped. An ignored request such as 8 still lets the terminal's size
// through, while start mode 9 keeps 25 by 80 on a 40 by 120 terminal.
const SizeCase SizeCases[] = {
    {"80x25 stays 80x25", 3, 100, 25, 80, 25, 80},
    {"120x40 is taken", 3, 100, 40, 120, 40, 120},
    {"200x60 is taken", 3, 100, 60, 200, 60, 200},
    {"monochrome 120x40", 7, 100, 40, 120, 40, 120},
    {"1000x300 is capped", 3, 100, 300, 1000, 100, 250},
    {"wide and short", 3, 100, 20, 300, 25, 250},
    {"79x25 asks for 80x25", 3, 100, 25, 79, 25, 80},
    {"80x24 asks for 80x25", 3, 100, 24, 80, 25, 80},
    {"a zero size", 3, 100, 0, 0, 25, 80},
    {"-V3 at 200x60", 3, 3, 60, 200, 25, 80},
    {"-V7 at 120x40", 3, 7, 40, 120, 25, 80},
    {"-V1 at 200x60", 3, 1, 60, 200, 25, 40},
    {"-V8 is ignored", 3, 8, 40, 120, 40, 120},
    {"40-column start mode", 1, 100, 40, 120, 25, 40},
    {"unknown start mode", 9, 100, 40, 120, 25, 80},
};

TEST_F(VideoTest, InitTakesTheTerminalsSizeUnlessAModeIsAskedFor) {
    for (const SizeCase& c : SizeCases) {
        SCOPED_TRACE(c.name);
        Headless::Reset();
        // A fresh record forgets the pointers to the root windows, so the Scr_Close that ends each
        // pass must run before this line comes round again, or those windows would leak.
        VideoState = VideoRecord{};
        VideoState.requestedMode = static_cast<int16_t>(c.requested);
        Headless::SetStartMode(c.startMode, 0);
        Headless::SetTerminalSize(c.termRows, c.termCols);

        ASSERT_EQ(Scr_Init(), 1);
        EXPECT_EQ(VideoState.rows, c.rows);
        EXPECT_EQ(VideoState.cols, c.cols);
        EXPECT_EQ(Headless::PageRows(), c.rows);
        EXPECT_EQ(Headless::PageCols(), c.cols);
        ASSERT_NE(VideoState.background, nullptr);
        EXPECT_EQ(VideoState.background->rows, c.rows);
        EXPECT_EQ(VideoState.background->cols, c.cols);
        // The last cell of the screen is in every buffer and on the page.
        Window* corner = Win_Open(1, 1, c.rows - 1, c.cols - 1);
        ASSERT_NE(corner, nullptr);
        // The character fills the window's only cell, so any scroll after it would carry the Z off
        // the page.
        corner->scroll = 0;
        Win_PutChar(corner, 'Z');
        Win_Refresh(corner);
        EXPECT_EQ(Headless::Char(c.rows - 1, c.cols - 1), U'Z');
        // The row holds only blanks and the Z, one byte each in UTF-8, so its size in bytes equals
        // its columns.
        EXPECT_EQ(Headless::Row(c.rows - 1).size(), static_cast<size_t>(c.cols));
        Win_Free(corner);
        Scr_Close();
    }
    // Leaves nothing of the last case's request or size in the global record.
    VideoState = VideoRecord{};
}

TEST_F(VideoTest, InitChoosesModeAndCloseRestoresIt) {
    for (const ModeCase& c : ModeCases) {
        SCOPED_TRACE(c.name);
        Headless::Reset();
        VideoState = VideoRecord{};
        VideoState.requestedMode = static_cast<int16_t>(c.requested);
        // No terminal size is given here, so 25 rows are expected in every case and only the
        // columns vary with the mode.
        Headless::SetStartMode(c.startMode, 0);

        ASSERT_EQ(Scr_Init(), 1);
        EXPECT_EQ(VideoState.startMode, c.startMode);
        EXPECT_EQ(VideoState.mode, c.mode);
        EXPECT_EQ(VideoState.rows, 25);
        EXPECT_EQ(VideoState.cols, c.cols);
        EXPECT_EQ(Headless::ModesSet(), c.setAtInit);
        EXPECT_EQ(Headless::LastSegment(), c.segment);
        ASSERT_NE(VideoState.screenImage, nullptr);
        ASSERT_NE(VideoState.background, nullptr);
        EXPECT_EQ(VideoState.background->rows, 25);
        EXPECT_EQ(VideoState.background->cols, c.cols);

        EXPECT_EQ(Scr_Close(), 1);
        EXPECT_EQ(VideoState.screenImage, nullptr);
        EXPECT_EQ(VideoState.background, nullptr);
        EXPECT_EQ(Headless::ModesSet(), c.setByClose);
    }
}

TEST_F(VideoTest, UnknownStartModeIsReportedOnStandardError) {
    // An unknown mode is still accepted, so Scr_Init returns 1 and the message is a notice on
    // standard error, not a failure.
    Headless::SetStartMode(12, 0);
    ASSERT_EQ(Scr_Init(), 1);
    EXPECT_EQ(Headless::ConsoleErr(), "Unknown video mode = 12\n");
    EXPECT_EQ(Headless::ConsoleOut(), "");
}

TEST_F(VideoTest, KnownStartModeWritesNoConsoleText) {
    Headless::SetStartMode(7, 0);
    ASSERT_EQ(Scr_Init(), 1);
    EXPECT_EQ(Headless::ConsoleErr(), "");
}

TEST_F(VideoTest, InitBlanksTheScreenAndHomesTheCursor) {
    // The characters go straight into the page at two opposite corners, behind the back of the
    // window buffers, so a refresh that trusted its own record of the screen would leave them
    // standing.
    PlantInPage(0, 0, 'X');
    PlantInPage(24, 79, 'Y');
    Plat_SetCursorPos(12, 40);
    Headless::SetStartMode(3, 0); // no mode set, so only the refresh can blank it
    ASSERT_EQ(Scr_Init(), 1);
    ASSERT_EQ(Headless::Refreshes().size(), 1u);
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(Headless::Row(r), std::string(80, ' ')) << "row " << r;
        for (int c = 0; c < 80; ++c) ASSERT_EQ(Headless::Attr(r, c), 0x07) << r << "," << c;
    }
    EXPECT_EQ(Headless::CursorRow(), 0);
    EXPECT_EQ(Headless::CursorCol(), 0);
}

TEST_F(VideoTest, DisplayPageZeroIsSelectedOnlyWhenAnotherWasShown) {
    // Starting on page 1 in a mode that is kept needs a page selection but no mode set; the second
    // half shows that starting on page 0 needs neither.
    Headless::SetStartMode(3, 1);
    ASSERT_EQ(Scr_Init(), 1);
    EXPECT_EQ(Headless::PagesSelected(), std::vector<int>{0});
    EXPECT_TRUE(Headless::ModesSet().empty());
    EXPECT_EQ(Headless::Refreshes().size(), 1u);
    // The windows must be freed before the record holding their pointers is replaced below.
    Scr_Close();

    Headless::Reset();
    VideoState = VideoRecord{};
    Headless::SetStartMode(3, 0);
    ASSERT_EQ(Scr_Init(), 1);
    EXPECT_TRUE(Headless::PagesSelected().empty());
}

// Allocation n of Scr_Init: 1 screen image record, 2 its buffer, 3 background
// record, 4 its buffer. Whichever fails, nothing stays allocated (the sanitizer
// build reports a leak otherwise) and the start mode is back.
TEST_F(VideoTest, InitWithoutMemoryRestoresModeAndLeavesNoRootWindow) {
    for (long nth = 1; nth <= 4; ++nth) {
        SCOPED_TRACE(nth);
        Headless::Reset();
        VideoState = VideoRecord{};
        // Start mode 5 makes Scr_Init set 3 first, so the way back shows as {3, 5}; a start mode
        // that is kept would record nothing to check.
        Headless::SetStartMode(5, 0);
        // Armed last, so that nth counts the allocations of Scr_Init and not those of the lines
        // above.
        Headless::FailAllocation(nth);
        EXPECT_EQ(Scr_Init(), 0);
        EXPECT_EQ(VideoState.screenImage, nullptr);
        EXPECT_EQ(VideoState.background, nullptr);
        EXPECT_EQ(Headless::ModesSet(), (std::vector<int>{3, 5}));
        EXPECT_EQ(Headless::Mode(), 5);
        EXPECT_EQ(Headless::ConsoleOut() + Headless::ConsoleErr(), "");
    }
}

TEST_F(VideoTest, CloseIsSafeWithRootWindowsAlreadyGone) {
    StartScreen(3);
    Win_Free(VideoState.background);
    // Cleared so that Scr_Close does not meet a pointer to a freed window; the screen image is
    // left for it to free.
    VideoState.background = nullptr;
    EXPECT_EQ(Scr_Close(), 1);
    EXPECT_EQ(VideoState.screenImage, nullptr);
}

struct ShapeCase {
    int mode;
    int start, end;
    std::pair<int, int> set;
};

TEST_F(VideoTest, CursorShapeFollowsTheCellHeight) {
    // In mode 7 lines up to 7 move down by 5, so (6, 7) becomes (11, 12), but an end line of 8 or
    // 9 gives (15, 15) whatever the start. Modes 2 and 3 pass the lines on, keeping only the low
    // byte: 0x120 becomes 0x20.
    const ShapeCase cases[] = {
        {7, 8, 8, {15, 15}}, {7, 6, 7, {11, 12}},
        {7, 0, 7, {5, 12}},  {7, 2, 9, {15, 15}},
        {3, 8, 8, {8, 8}},   {3, 6, 7, {6, 7}},
        {2, 6, 7, {6, 7}},   {3, 0x120, 0x107, {0x20, 0x07}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " (" << c.start << "," << c.end << ")");
        VideoState.mode = static_cast<int16_t>(c.mode);
        Scr_CursorShape(c.start, c.end);
        // Stops the test before back() is called on an empty list, which is undefined.
        ASSERT_FALSE(Headless::CursorShapes().empty());
        EXPECT_EQ(Headless::CursorShapes().back(), c.set);
    }
}

struct ColourCase {
    int which, colour, blink;
    uint8_t textBefore, fillBefore;
    int result;
    uint8_t textAfter, fillAfter;
};

// The low four bits hold the text colour, bits 4 to 6 the background and bit 7 blink. Setting one
// colour keeps the other but rewrites blink in both attributes: text colour 4 with blink turns
// 0x17 into 0x94 and 0x07 into 0x84, while background 3 without blink turns 0xC4 into 0x34. A
// colour whose low byte is 16 or 255 returns 0 and changes neither attribute.
const ColourCase ColourCases[] = {
    {1, 14, 0, 0x07, 0x07, 1, 0x67, 0x67}, // bit 7 is blink: 14 comes out as 6
    {1, 14, 1, 0x07, 0x07, 1, 0xE7, 0xE7},    {0, 16, 0, 0x07, 0x07, 0, 0x07, 0x07},
    {0, -1, 0, 0x07, 0x07, 0, 0x07, 0x07},    // low byte 255
    {0, 0x10F, 0, 0x07, 0x07, 1, 0x0F, 0x0F}, // only the low byte counts
    {0, 14, 0, 0x1A, 0x2B, 1, 0x1E, 0x2E},    {0, 4, 1, 0x17, 0x07, 1, 0x94, 0x84},
    {5, 3, 0, 0x1E, 0xC4, 1, 0x3E, 0x34}, // any non-zero which is the background
    {1, 0, 0, 0x9F, 0xF1, 1, 0x0F, 0x01},     {0, 15, 1, 0x00, 0x70, 1, 0x8F, 0xFF},
};

TEST_F(VideoTest, DefaultColourRule) {
    for (const ColourCase& c : ColourCases) {
        SCOPED_TRACE(testing::Message()
                     << "which " << c.which << " colour " << c.colour << " blink " << c.blink);
        VideoState.textAttr = c.textBefore;
        VideoState.fillAttr = c.fillBefore;
        EXPECT_EQ(Scr_SetDefaultColor(c.which, c.colour, c.blink), c.result);
        EXPECT_EQ(VideoState.textAttr, c.textAfter);
        EXPECT_EQ(VideoState.fillAttr, c.fillAfter);
    }
}

// Runs the same table through Win_SetColor, so a change to one colour rule has to be made in both.
TEST_F(VideoTest, WindowColourRuleMatchesTheDefaultOne) {
    StartScreen(3);
    Window* w = Win_Open(3, 10, 2, 2);
    ASSERT_NE(w, nullptr);
    for (const ColourCase& c : ColourCases) {
        SCOPED_TRACE(testing::Message()
                     << "which " << c.which << " colour " << c.colour << " blink " << c.blink);
        w->textAttr = c.textBefore;
        w->fillAttr = c.fillBefore;
        EXPECT_EQ(Win_SetColor(w, c.which, c.colour, c.blink), c.result);
        EXPECT_EQ(w->textAttr, c.textAfter);
        EXPECT_EQ(w->fillAttr, c.fillAfter);
    }
    // Colouring a window must leave the defaults as StartScreen set them.
    EXPECT_EQ(VideoState.textAttr, 0x07);
    EXPECT_EQ(VideoState.fillAttr, 0x07);
    Win_Free(w);
}

} // namespace
