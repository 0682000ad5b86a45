// The one record of the display and the operations that bring the text screen
// up at start and put it back at exit.
#pragma once

#include <cstdint>

struct Window;

struct VideoRecord {
    int16_t rows = 0;
    int16_t cols = 0;
    uint8_t textAttr = 0x07;
    uint8_t highlightAttr = 0x70;
    uint8_t fillAttr = 0x07;
    int16_t startMode = 100; // 100: not read yet
    int16_t mode = 100;
    int16_t requestedMode = 100; // 100: none asked for with -V
    Window* screenImage = nullptr;
    Window* background = nullptr; // non-null once the full-screen display is up
};

extern VideoRecord VideoState;

int Scr_Init();
int Scr_Close();
int Scr_ReadMode();
int Scr_RestoreMode();
void Scr_CursorShape(int start, int end);
int Scr_SetDefaultColor(int which, int colour, int blink);

// The colour rule of Scr_SetDefaultColor on any pair of attributes (Win_SetColor
// uses it on one window): 0 and nothing changed when colour is above 15.
int Scr_ApplyColor(uint8_t* textAttr, uint8_t* fillAttr, int which, int colour, int blink);

// True in the one mode where windows and dialogs set colours.
inline bool Scr_ColoursApplied() { return VideoState.mode == 3; }
