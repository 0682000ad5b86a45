// Keystrokes as 16-bit key codes: characters keep their code, extended keys and
// the control characters that stand for them map into 0xFF80..0xFFED, and a
// keystroke without meaning is -1.
#pragma once

#include "platform/platform.h"

#include <cstdint>

using KeyCode = int16_t;

constexpr KeyCode Key_Code(unsigned lowByte) { return static_cast<KeyCode>(0xFF00u | lowByte); }

constexpr KeyCode Key_None = -1;
constexpr KeyCode Key_Backspace = 8;
constexpr KeyCode Key_Tab = 9;
constexpr KeyCode Key_Enter = 13;
constexpr KeyCode Key_CtrlP = 16; // its own code: no PC key stands for it
constexpr KeyCode Key_CtrlX = 24;
constexpr KeyCode Key_Esc = 27;
constexpr KeyCode Key_Space = 32;
constexpr KeyCode Key_F1 = Key_Code(0x80);
constexpr KeyCode Key_Home = Key_Code(0x8A);
constexpr KeyCode Key_Left = Key_Code(0x8B);
constexpr KeyCode Key_End = Key_Code(0x8C);
constexpr KeyCode Key_Up = Key_Code(0x8D);
constexpr KeyCode Key_Down = Key_Code(0x8E);
constexpr KeyCode Key_ShiftTab = Key_Code(0x8F);
constexpr KeyCode Key_PgUp = Key_Code(0x9A);
constexpr KeyCode Key_Right = Key_Code(0x9B);
constexpr KeyCode Key_PgDn = Key_Code(0x9C);
constexpr KeyCode Key_Ins = Key_Code(0x9D);
constexpr KeyCode Key_Del = Key_Code(0x9E);
constexpr KeyCode Key_CtrlHome = Key_Code(0xAA);
constexpr KeyCode Key_CtrlLeft = Key_Code(0xAB);
constexpr KeyCode Key_CtrlEnd = Key_Code(0xAC);
constexpr KeyCode Key_CtrlPrtSc = Key_Code(0xAE);
constexpr KeyCode Key_CtrlPgUp = Key_Code(0xBA);
constexpr KeyCode Key_CtrlRight = Key_Code(0xBB);
constexpr KeyCode Key_CtrlPgDn = Key_Code(0xBC);
constexpr KeyCode Key_AltF1 = Key_Code(0xE0);
// The enhanced keyboard's Alt with the grey arrows (scans 155 and 157).
constexpr KeyCode Key_AltLeft = Key_Code(0xEB);
constexpr KeyCode Key_AltRight = Key_Code(0xED);
// Not a key: a wheel turn or a click, which Key_LastMouse describes. A loop
// that knows no mouse passes over it as over any code it does not use.
constexpr KeyCode Key_Mouse = Key_Code(0xF0);
// A typed character that code page 437 lacks; Key_LastChar tells which.
constexpr KeyCode Key_Char = Key_Code(0xF1);

extern int16_t Key_Extended; // 1 when the last code came from an extended key
constexpr int Key_ScanCount = 158;
extern const uint8_t Key_ScanTable[Key_ScanCount]; // scan code -> low byte of the key code

// Waits for a keystroke and returns its code (Key_None for one without
// meaning), setting Key_Extended; Ctrl-C calls BreakHook first. A mouse event
// gives Key_Mouse, with Key_Extended 0.
KeyCode Key_Get();
// Whether Key_Get would answer at once: a key, a mouse event or a break waits,
// or a key is to be given again.
bool Key_Ready();
// The code the last Key_Get returned (Key_None before any).
KeyCode Key_Last();
// The next Key_Get gives the last code again, with its Key_Extended, instead of
// reading: a key that closed a notice can still do what it was typed for.
void Key_GiveAgain();
// Back to the start: no last key, nothing to give again, Key_Extended 0.
void Key_Reset();
// The event behind the last Key_Mouse that Key_Get returned: what happened and
// the cell of the logical screen (outside it in a centred picture's margin).
MouseEvent Key_LastMouse();
// The character behind the last Key_Char that Key_Get returned.
char32_t Key_LastChar();
// The keyboard BIOS read: the character, or the key code's low byte as a
// negative number for an extended key (its scan in *scan); 0 when none came.
int16_t Key_ReadBios(int16_t* scan);
// Lets the platform act on a pending break.
void Key_BreakCheck();
