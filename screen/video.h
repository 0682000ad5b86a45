// The one record of the display and the operations that bring the text screen
// up at start and put it back at exit.
#pragma once

#include <cstdint>

struct Window;

// The PC's sixteen colours, as an attribute's nibbles hold them.
enum PcColour : int {
    Colour_Black = 0,
    Colour_Blue = 1,
    Colour_Green = 2,
    Colour_Cyan = 3,
    Colour_Red = 4,
    Colour_Magenta = 5,
    Colour_Brown = 6,
    Colour_LightGrey = 7,
    Colour_DarkGrey = 8,
    Colour_Yellow = 14,
    Colour_White = 15,
};

// Which nibble Scr_SetDefaultColor and Win_SetColor set, and the blink bit.
constexpr int Colour_Foreground = 0;
constexpr int Colour_Background = 1;
constexpr int Blink_Off = 0;
constexpr int Blink_On = 1;

// Attribute bytes: light grey on black, and its reverse.
constexpr uint8_t Attr_Normal = 0x07;
constexpr uint8_t Attr_Reverse = 0x70;

// The video modes the screen layer tells apart.
constexpr int16_t Mode_Colour80 = 3; // the one mode where colours are set
constexpr int16_t Mode_Mono = 7;
constexpr int16_t Mode_Unset = 100; // not read yet, or none asked for

// Cursor shapes as (start, end) scan lines: the underline, and a start past the
// cell that hides it.
constexpr int Cursor_NormalStart = 6;
constexpr int Cursor_NormalEnd = 7;
constexpr int Cursor_Hidden = 8;

struct VideoRecord {
    int16_t rows = 0;
    int16_t cols = 0;
    uint8_t textAttr = Attr_Normal;
    uint8_t highlightAttr = Attr_Reverse;
    uint8_t fillAttr = Attr_Normal;
    int16_t startMode = Mode_Unset;
    int16_t mode = Mode_Unset;
    int16_t requestedMode = Mode_Unset; // none asked for with -V
    Window* screenImage = nullptr;
    Window* background = nullptr; // non-null once the full-screen display is up
};

extern VideoRecord VideoState;

// Fixes the video mode and opens the screen image and the background window;
// Scr_Done, or Scr_Refused when memory is short (the mode is put back).
int Scr_Init();
// Puts the start-up mode back and frees the two root windows; Scr_Done.
int Scr_Close();
// Reads the start-up mode into VideoState; Scr_Done.
int Scr_ReadMode();
// Sets the start-up mode again if the run changed it; Scr_Done.
int Scr_RestoreMode();
// Sets the cursor's scan lines (moved down to the monochrome cell in mode 7).
void Scr_CursorShape(int start, int end);
// The colour rule on the default attributes: Scr_Done, or Scr_Refused with
// nothing changed when colour is above 15.
int Scr_SetDefaultColor(int which, int colour, int blink);

// The colour rule of Scr_SetDefaultColor on any pair of attributes (Win_SetColor
// uses it on one window): Scr_Refused and nothing changed when colour is above 15.
int Scr_ApplyColor(uint8_t* textAttr, uint8_t* fillAttr, int which, int colour, int blink);

// True in the one mode where windows and dialogs set colours.
inline bool Scr_ColoursApplied() { return VideoState.mode == Mode_Colour80; }
