#include "screen/video.h"

#include "base/result.h"
#include "platform/platform.h"
#include "screen/win.h"

#include <algorithm>
#include <cstdio>

VideoRecord VideoState;

namespace {

constexpr int UnknownMode = 7; // modes above this are not known text modes

int ChooseMode() {
    if (VideoState.requestedMode <= UnknownMode) return VideoState.requestedMode;
    int mode = VideoState.startMode;
    if (mode >= 4 && mode <= 6) return Mode_Colour80; // colour graphics: run in colour text
    return mode;
}

constexpr int ModeRows = 25;
constexpr int ModeCols = 80;
constexpr int NarrowModeCols = 40; // modes 0 and 1

// Asked for with -V, a mode keeps its own size, the classic look at any
// terminal size; otherwise an 80-column mode takes the terminal's size, never
// less than the mode's own and never more than the page holds.
ScreenSize ChooseSize(int mode) {
    bool narrow = mode == 0 || mode == 1;
    ScreenSize own{ModeRows, narrow ? NarrowModeCols : ModeCols};
    if (VideoState.requestedMode <= UnknownMode || narrow || mode > UnknownMode) return own;
    ScreenSize term = Plat_TerminalSize();
    return {std::clamp(term.rows, ModeRows, Plat_MaxRows),
            std::clamp(term.cols, ModeCols, Plat_MaxCols)};
}

void ReportUnknownMode(int mode) {
    char text[48];
    std::snprintf(text, sizeof text, "Unknown video mode = %d\n", mode);
    Plat_ConsoleErr(text);
}

// attribute = (attribute OR keep) AND (value OR ~keep) on one nibble.
uint8_t SetNibble(uint8_t attr, int which, int colour) {
    uint8_t value = static_cast<uint8_t>(colour & 0x0F);
    if (which == 0) return static_cast<uint8_t>((attr | 0x0F) & (value | 0xF0));
    uint8_t shifted = static_cast<uint8_t>(value << 4);
    return static_cast<uint8_t>((attr | 0xF0) & (shifted | 0x0F));
}

uint8_t SetBlink(uint8_t attr, int blink) {
    return static_cast<uint8_t>(blink != 0 ? attr | 0x80 : attr & 0x7F);
}

} // namespace

int Scr_ApplyColor(uint8_t* textAttr, uint8_t* fillAttr, int which, int colour, int blink) {
    if ((colour & 0xFF) > 15) return Scr_Refused;
    *textAttr = SetBlink(SetNibble(*textAttr, which, colour), blink);
    *fillAttr = SetBlink(SetNibble(*fillAttr, which, colour), blink);
    return Scr_Done;
}

int Scr_ReadMode() {
    VideoState.startMode = static_cast<int16_t>(Plat_ReadMode().mode);
    return Scr_Done;
}

int Scr_RestoreMode() {
    if (VideoState.mode != VideoState.startMode) Plat_SetMode(VideoState.startMode);
    return Scr_Done;
}

int Scr_Init() {
    if (VideoState.startMode > UnknownMode) {
        Scr_ReadMode();
        if (VideoState.startMode > UnknownMode) ReportUnknownMode(VideoState.startMode);
    }
    VideoState.mode = static_cast<int16_t>(ChooseMode());
    VideoModePage now = Plat_ReadMode();
    if (now.mode != VideoState.mode) Plat_SetMode(VideoState.mode);
    ScreenSize size = ChooseSize(VideoState.mode);
    Plat_SetPageSize(size.rows, size.cols);
    VideoState.rows = static_cast<int16_t>(size.rows);
    VideoState.cols = static_cast<int16_t>(size.cols);

    VideoState.screenImage = Win_Open(0, 0, 0, 0);
    if (VideoState.screenImage == nullptr) {
        Scr_RestoreMode();
        return Scr_Refused;
    }
    VideoState.background = Win_Open(0, 0, 0, 0);
    if (VideoState.background == nullptr) {
        Win_Free(VideoState.screenImage);
        VideoState.screenImage = nullptr;
        Scr_RestoreMode();
        return Scr_Refused;
    }
    Win_Refresh(VideoState.background);
    if (now.page != 0) Plat_SelectPage(0);
    return Scr_Done;
}

int Scr_Close() {
    Scr_RestoreMode();
    if (VideoState.background != nullptr) {
        Win_Free(VideoState.background);
        VideoState.background = nullptr;
    }
    if (VideoState.screenImage != nullptr) {
        Win_Free(VideoState.screenImage);
        VideoState.screenImage = nullptr;
    }
    return Scr_Done;
}

void Scr_CursorShape(int start, int end) {
    if (VideoState.mode == Mode_Mono) {
        // The monochrome cell has 14 scan lines; a start below it hides the cursor.
        if (end >= 8) {
            start = 15;
            end = 15;
        } else {
            start += 5;
            end += 5;
        }
    }
    Plat_SetCursorShape(static_cast<uint8_t>(start & 0xFF), static_cast<uint8_t>(end & 0xFF));
}

int Scr_SetDefaultColor(int which, int colour, int blink) {
    return Scr_ApplyColor(&VideoState.textAttr, &VideoState.fillAttr, which, colour, blink);
}
