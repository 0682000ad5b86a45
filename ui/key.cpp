#include "ui/key.h"

#include "base/fatal.h"

#include "platform/platform.h"

int16_t Key_Extended = 0;

// Low byte of the key code for each scan code. Scans 16-50 and 120-131 are the
// Alt-letter and Alt-digit rows, whose bytes are code page 437 characters.
// clang-format off
const uint8_t Key_ScanTable[Key_ScanCount] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 0-9
    0x00, 0x00, 0x00, 0x00, 0x00, 0x8F, 0x8E, 0x8F, 0x90, 0x99, // 10-19: Shift-Tab, Alt-Q..R
    0x9A, 0x83, 0x84, 0x85, 0xA0, 0x86, 0x00, 0x00, 0x00, 0x00, // 20-29: Alt-T..P
    0x88, 0x89, 0x8A, 0x82, 0x8B, 0x8C, 0x8D, 0xA1, 0x93, 0x00, // 30-39: Alt-A..L
    0x00, 0x00, 0x00, 0x00, 0x94, 0x95, 0xA2, 0x96, 0x81, 0x97, // 40-49: Alt-Z..N
    0xA3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, // 50-59: Alt-M, F1
    0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x00, // 60-69: F2-F10
    0x00, 0x8A, 0x8D, 0x9A, 0x00, 0x8B, 0x00, 0x9B, 0x00, 0x8C, // 70-79: Home Up PgUp Left Right End
    0x8E, 0x9C, 0x9D, 0x9E, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, // 80-89: Down PgDn Ins Del, Shift-F1..
    0x96, 0x97, 0x98, 0x99, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, // 90-99: ..Shift-F10, Ctrl-F1..
    0xA6, 0xA7, 0xA8, 0xA9, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, // 100-109: ..Ctrl-F10, Alt-F1..
    0xE6, 0xE7, 0xE8, 0xE9, 0xAE, 0xAB, 0xBB, 0xAC, 0xBC, 0xAA, // 110-119: ..Alt-F10, Ctrl-PrtSc..Ctrl-Home
    0x92, 0x91, 0x80, 0x87, 0xA5, 0xA4, 0x98, 0x9B, 0x9C, 0x9D, // 120-129: Alt-1..Alt-0
    0xAE, 0xAF, 0xBA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 130-139: Alt-minus, Alt-equals, Ctrl-PgUp
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 140-149
    0x00, 0x00, 0x00, 0x00, 0x00, 0xEB, 0x00, 0xED,             // 150-157: Alt-Left, Alt-Right
};
// clang-format on

namespace {

// Control characters 0-31 as key codes; Key_None where a character means nothing.
// Several stand for cursor keys, as the WordStar-style editors of the time had it.
// clang-format off
constexpr KeyCode ControlKeys[32] = {
    Key_None,      // 0: Ctrl-2, Ctrl-Break
    Key_None,      // 1
    Key_Home,      // 2: Ctrl-B
    Key_CtrlPgDn, // 3: Ctrl-C, after the break hook
    Key_PgDn,      // 4: Ctrl-D
    Key_CtrlEnd,  // 5: Ctrl-E
    Key_None,      // 6
    Key_Del,       // 7: Ctrl-G
    Key_Backspace, // 8
    Key_Tab,       // 9
    Key_Down,      // 10: Ctrl-J, Ctrl-Enter
    Key_Up,        // 11: Ctrl-K
    Key_Right,     // 12: Ctrl-L
    Key_Enter,     // 13
    Key_End,       // 14: Ctrl-N
    Key_None,      // 15
    Key_CtrlP,     // 16: Ctrl-P, the go-to key
    Key_None,      Key_None, Key_None, // 17-19
    Key_CtrlHome, // 20: Ctrl-T
    Key_PgUp,      // 21: Ctrl-U
    Key_Ins,       // 22: Ctrl-V
    Key_None,      // 23
    Key_CtrlX,    // 24
    Key_None,      Key_None, // 25-26
    Key_Esc,       // 27
    Key_None,      Key_None, Key_None, Key_None, // 28-31
};
// clang-format on

MouseEvent LastMouse{}; // the event behind the last Key_Mouse
char32_t LastChar = 0;  // the character behind the last Key_Char

// The last code Key_Get returned, and whether the next Key_Get gives it again.
KeyCode LastKey = Key_None;
int16_t LastExtended = 0;
bool GiveAgain = false;

constexpr int CtrlC = 3;
constexpr int CtrlBackspace = 127;

bool IsAltCharacterScan(int scan) {
    return (scan >= 16 && scan <= 50) || (scan >= 120 && scan <= 131);
}

KeyCode TranslateControl(int ch) {
    if (ch == CtrlBackspace) return Key_Del;
    if (ch == CtrlC && BreakHook != nullptr) BreakHook();
    return ControlKeys[ch];
}

} // namespace

int16_t Key_ReadBios(int16_t* scan) {
    KeyPair k = Plat_ReadKey();
    if (k.ch == 0 && k.scan == 0) {
        Key_BreakCheck();
        return 0;
    }
    if (k.ch != 0) return k.ch;
    *scan = k.scan;
    if (k.scan >= Key_ScanCount) return 0;
    return static_cast<int8_t>(Key_ScanTable[k.scan]);
}

void Key_BreakCheck() { Plat_StdinStatus(); }

namespace {

KeyCode ReadKey() {
    Key_Extended = 0;
    int16_t scan = 0;
    int16_t v = Key_ReadBios(&scan);
    if (v == 0 && scan == Plat_MouseScan && Plat_LastMouse(&LastMouse)) return Key_Mouse;
    if (v == 0 && scan == Plat_CharScan && Plat_LastChar(&LastChar)) return Key_Char;
    if (v >= 32 && v != CtrlBackspace) return v;
    if (v < 0) {
        if (IsAltCharacterScan(scan)) return static_cast<KeyCode>(v & 0x00FF);
        Key_Extended = 1;
        return v;
    }
    return TranslateControl(v);
}

} // namespace

KeyCode Key_Get() {
    if (GiveAgain) {
        GiveAgain = false;
        Key_Extended = LastExtended;
        return LastKey;
    }
    LastKey = ReadKey();
    LastExtended = Key_Extended;
    return LastKey;
}

KeyCode Key_Last() { return LastKey; }

void Key_GiveAgain() { GiveAgain = true; }

void Key_Reset() {
    Key_Extended = 0;
    LastKey = Key_None;
    LastExtended = 0;
    GiveAgain = false;
}

bool Key_Ready() { return GiveAgain || Plat_KeyReady(); }

MouseEvent Key_LastMouse() { return LastMouse; }

char32_t Key_LastChar() { return LastChar; }
