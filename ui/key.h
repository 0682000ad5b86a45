// Keystrokes as 16-bit key codes: characters keep their code, extended keys and
// the control characters that stand for them map into 0xFF80..0xFFE9, and a
// keystroke without meaning is -1.
#pragma once

#include <cstdint>

using KeyCode = int16_t;

constexpr KeyCode Key_Code(unsigned lowByte) { return static_cast<KeyCode>(0xFF00u | lowByte); }

constexpr KeyCode KEY_NONE = -1;
constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_TAB = 9;
constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_CTRL_X = 24;
constexpr KeyCode KEY_ESC = 27;
constexpr KeyCode KEY_SPACE = 32;
constexpr KeyCode KEY_F1 = Key_Code(0x80);
constexpr KeyCode KEY_HOME = Key_Code(0x8A);
constexpr KeyCode KEY_LEFT = Key_Code(0x8B);
constexpr KeyCode KEY_END = Key_Code(0x8C);
constexpr KeyCode KEY_UP = Key_Code(0x8D);
constexpr KeyCode KEY_DOWN = Key_Code(0x8E);
constexpr KeyCode KEY_SHIFT_TAB = Key_Code(0x8F);
constexpr KeyCode KEY_PGUP = Key_Code(0x9A);
constexpr KeyCode KEY_RIGHT = Key_Code(0x9B);
constexpr KeyCode KEY_PGDN = Key_Code(0x9C);
constexpr KeyCode KEY_INS = Key_Code(0x9D);
constexpr KeyCode KEY_DEL = Key_Code(0x9E);
constexpr KeyCode KEY_CTRL_HOME = Key_Code(0xAA);
constexpr KeyCode KEY_CTRL_LEFT = Key_Code(0xAB);
constexpr KeyCode KEY_CTRL_END = Key_Code(0xAC);
constexpr KeyCode KEY_CTRL_PRTSC = Key_Code(0xAE);
constexpr KeyCode KEY_CTRL_PGUP = Key_Code(0xBA);
constexpr KeyCode KEY_CTRL_RIGHT = Key_Code(0xBB);
constexpr KeyCode KEY_CTRL_PGDN = Key_Code(0xBC);
constexpr KeyCode KEY_ALT_F1 = Key_Code(0xE0);

extern int16_t Key_Extended;              // 1 when the last code came from an extended key
extern const uint8_t Key_ScanTable[133];  // scan code -> low byte of the key code

KeyCode Key_Get();
int16_t Key_ReadBios(int16_t* scan);
void Key_BreakCheck();
