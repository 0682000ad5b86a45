// The terminal key decoder: bytes from the terminal in, PC keyboard pairs
// (character code, scan code) out. No I/O: the caller feeds bytes as they
// arrive and reports when the escape timeout has run out, so a table test or a
// fuzzer can drive it exactly as the terminal backend does.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

// The keys a terminal sends sequences for, before modifiers.
enum class TermKey : uint8_t {
    None,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    BackTab,
    Enter, // the keypad's Enter
};

// Modifier bits as the xterm grammar counts them (the parameter is 1 + bits).
constexpr int TermMod_Shift = 1;
constexpr int TermMod_Alt = 2;
constexpr int TermMod_Ctrl = 4;
constexpr int TermMod_Meta = 8; // taken as Alt

// One byte string the terminal sends for a key, from terminfo or built in.
struct TermKeyBinding {
    std::string bytes;
    TermKey key;
    int mods;
};

// A terminfo capability that names a key string.
struct TermKeyCapability {
    const char* name;
    TermKey key;
    int mods;
};

// Every capability the backend asks terminfo for: the standard key strings
// (kcuu1, khome, kf1 ... kf10, kcbt, kent ...) and the extended ones with a
// modifier suffix (kUP, kUP3, kUP5, kLFT5, kHOM5, ...).
const std::vector<TermKeyCapability>& TermKeys_Capabilities();

// What the decoder delivers: a key, or a mouse report (the SGR form
// CSI < b ; x ; y M, and the older CSI M b x y). A report's position is the
// terminal's cell counted from 0; the caller moves it onto the logical screen.
// Only the wheel and the left button's press are reported; releases, motion
// and the other buttons are consumed and dropped.
struct TermEvent {
    bool isMouse;
    KeyPair key;
    MouseEvent mouse;
    char32_t typed = 0; // with key (0, Plat_CharScan): a character code page 437 lacks
};

// The largest row or column a report may name; a larger one is malformed.
constexpr int TermMouse_MaxCell = 10000;

struct TermKeyDecoder {
    std::vector<TermKeyBinding> bindings; // sorted by bytes
    uint8_t eraseByte = 0x7F;             // the terminal's Backspace (terminfo kbs)
    bool utf8 = true;                     // text arrives as UTF-8; else a high bit is Meta
    std::string pending;                  // an incomplete sequence
    bool skipping = false;                // swallowing an over-long control sequence
    bool mouseTail = false;               // a mouse report was cut by the timeout
};

// Sets the decoder up over the terminal's key strings. Strings that do not
// start with Esc, or that are too long to be a key, are left out.
void TermKeys_Init(TermKeyDecoder* d, const std::vector<TermKeyBinding>& bindings,
                   uint8_t eraseByte, bool utf8);

// Feeds one byte; completed keys and mouse reports are appended to out.
void TermKeys_Feed(TermKeyDecoder* d, uint8_t byte, std::vector<TermEvent>* out);

// The escape timeout ran out with nothing more arriving: whatever is pending
// is decided (a lone Esc is the Esc key, Esc and a letter Alt and the letter,
// an incomplete sequence is dropped). The rest of a mouse report cut off here
// (digits and ';' up to its M or m) is swallowed when it comes, never typed.
void TermKeys_Timeout(TermKeyDecoder* d, std::vector<TermEvent>* out);

// The same for a caller that takes keys only: mouse reports, and characters
// code page 437 lacks (which need TermEvent::typed), are dropped.
void TermKeys_Feed(TermKeyDecoder* d, uint8_t byte, std::vector<KeyPair>* out);
void TermKeys_Timeout(TermKeyDecoder* d, std::vector<KeyPair>* out);

// True while bytes are held: the caller waits at most the escape timeout.
bool TermKeys_Waiting(const TermKeyDecoder& d);

// The PC pair of a terminal key with modifiers; false when the PC has none.
bool TermKeys_PairOf(TermKey key, int mods, KeyPair* out);
