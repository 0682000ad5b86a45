#include "platform/common/termkeys.h"

#include "platform/common/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr size_t MaxBinding = 32;
// Longer than any key: a runaway sequence is swallowed up to its final byte.
constexpr size_t MaxSequence = 64;

// ---- PC scan codes ---------------------------------------------------------

// a to z on the US layout.
constexpr std::array<uint8_t, 26> LetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct ScanRow {
    const char* chars;
    uint8_t first; // the scan code of chars[0]; the row's keys count up from it
};

// The printable keys that are not letters, unshifted and shifted.
constexpr std::array<ScanRow, 10> PunctRows = {{
    {"1234567890-=", 2},
    {"!@#$%^&*()_+", 2},
    {"[]", 26},
    {"{}", 26},
    {";'`", 39},
    {":\"~", 39},
    {"\\", 43},
    {"|", 43},
    {",./", 51},
    {"<>?", 51},
}};

uint8_t AsciiScan(int c) {
    if (c >= 'a' && c <= 'z') return LetterScan[static_cast<size_t>(c - 'a')];
    if (c >= 'A' && c <= 'Z') return LetterScan[static_cast<size_t>(c - 'A')];
    if (c == ' ') return 57;
    for (const ScanRow& row : PunctRows) {
        const char* at = std::strchr(row.chars, c);
        if (c != 0 && at != nullptr) return static_cast<uint8_t>(row.first + (at - row.chars));
    }
    return 0;
}

// The scan codes of a key alone and with each modifier; 0: the PC has none.
struct SpecialScans {
    uint8_t plain, shift, ctrl, alt;
};

SpecialScans ScansOf(TermKey key) {
    switch (key) {
    case TermKey::Up: return {72, 0, 0, 0};
    case TermKey::Down: return {80, 0, 0, 0};
    case TermKey::Left: return {75, 0, 115, 155};
    case TermKey::Right: return {77, 0, 116, 157};
    case TermKey::Home: return {71, 0, 119, 0};
    case TermKey::End: return {79, 0, 117, 0};
    case TermKey::PgUp: return {73, 0, 132, 0};
    case TermKey::PgDn: return {81, 0, 118, 0};
    case TermKey::Ins: return {82, 0, 0, 0};
    case TermKey::Del: return {83, 0, 0, 0};
    case TermKey::BackTab: return {15, 0, 0, 0};
    default: break;
    }
    if (key >= TermKey::F1 && key <= TermKey::F10) {
        auto i = static_cast<uint8_t>(static_cast<int>(key) - static_cast<int>(TermKey::F1));
        return {static_cast<uint8_t>(59 + i), static_cast<uint8_t>(84 + i),
                static_cast<uint8_t>(94 + i), static_cast<uint8_t>(104 + i)};
    }
    return {0, 0, 0, 0};
}

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Alt with a letter, a digit, minus or equals: (0, scan).
uint8_t AltScan(int c) {
    if (IsLetter(c)) return AsciiScan(c);
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return 0;
}

// One byte below 0x80, or a code page 437 code from UTF-8 text.
bool SinglePair(int c, uint8_t eraseByte, KeyPair* out) {
    auto ch = static_cast<uint8_t>(c);
    if (c >= 0x80)
        *out = {ch, 0};
    else if (c == 0)
        *out = {0, 3}; // Ctrl-2 / Ctrl-Space, as the PC gives it
    else if (c == eraseByte)
        *out = {8, 14};
    else if (c == 8 || c == 127)
        *out = {127, 14}; // the PC's Ctrl-Backspace
    else if (c == 9)
        *out = {9, 15};
    else if (c == 10)
        *out = {10, 36};
    else if (c == 13)
        *out = {13, 28};
    else if (c == Esc)
        *out = {27, 1};
    else if (c <= 26)
        *out = {ch, LetterScan[static_cast<size_t>(c - 1)]};
    else if (c < 32)
        *out = {ch, std::array<uint8_t, 4>{43, 27, 7, 12}[static_cast<size_t>(c - 28)]};
    else
        *out = {ch, AsciiScan(c)};
    return true;
}

bool CharPair(int c, int mods, uint8_t eraseByte, KeyPair* out) {
    if (c < 0 || c > 0xFF) return false;
    if ((mods & (TermMod_Alt | TermMod_Meta)) != 0 && c < 0x80) {
        uint8_t scan = AltScan(c);
        if (scan != 0) {
            *out = {0, scan};
            return true;
        }
    }
    if ((mods & TermMod_Ctrl) != 0 && IsLetter(c)) c &= 0x1F;
    if ((mods & TermMod_Shift) != 0 && c == 9) return TermKeys_PairOf(TermKey::BackTab, 0, out);
    return SinglePair(c, eraseByte, out);
}

// ---- Parsing -----------------------------------------------------------------

// What a sequence stands for: a key with modifiers, a character with modifiers,
// a mouse report, or nothing (an unknown sequence, dropped).
struct Decoded {
    TermKey key = TermKey::None;
    int ch = -1;
    int mods = 0;
    bool isMouse = false;
    MouseEvent mouse{};
    char32_t typed = 0; // a character code page 437 lacks
};

Decoded KeyOf(TermKey key, int mods) { return {key, -1, mods}; }
Decoded CharOf(int ch, int mods) { return {TermKey::None, ch, mods}; }

enum class Kind { NeedMore, LoneEsc, Done };

struct Parsed {
    Kind kind;
    size_t used; // bytes consumed; the rest is read afresh
    Decoded what;
    bool sequence; // a whole escape sequence, which an Esc in front makes Alt
};

Parsed NeedMore() { return {Kind::NeedMore, 0, {}, false}; }
Parsed LoneEsc() { return {Kind::LoneEsc, 1, CharOf(Esc, 0), false}; }
Parsed Sequence(size_t used, Decoded what) { return {Kind::Done, used, what, true}; }
Parsed Dropped(size_t used) { return {Kind::Done, used, {}, true}; }
Parsed AltChar(int c) { return {Kind::Done, 2, CharOf(c, TermMod_Alt), false}; }

bool HasLongerBinding(const TermKeyDecoder& d, std::string_view s) {
    auto it =
        std::lower_bound(d.bindings.begin(), d.bindings.end(), s,
                         [](const TermKeyBinding& b, std::string_view v) { return b.bytes < v; });
    for (; it != d.bindings.end() && it->bytes.compare(0, s.size(), s) == 0; ++it) {
        if (it->bytes.size() > s.size()) return true;
    }
    return false;
}

const TermKeyBinding* LongestBindingPrefix(const TermKeyDecoder& d, std::string_view s) {
    for (size_t n = std::min(s.size(), MaxBinding); n >= 2; --n) {
        std::string_view head = s.substr(0, n);
        auto it = std::lower_bound(
            d.bindings.begin(), d.bindings.end(), head,
            [](const TermKeyBinding& b, std::string_view v) { return b.bytes < v; });
        if (it != d.bindings.end() && it->bytes == head) return &*it;
    }
    return nullptr;
}

// The xterm modifier parameter: 1 + the modifier bits.
int ModsOfParam(int p) { return p >= 2 ? (p - 1) & 15 : 0; }

// Numeric parameters separated by ';'; false on anything else (sub-parameters,
// private markers), which no key of ours uses.
bool SplitParams(std::string_view text, std::vector<int>* params) {
    params->assign(1, 0);
    for (char c : text) {
        if (c == ';') {
            if (params->size() >= 4) return false;
            params->push_back(0);
        } else if (c >= '0' && c <= '9') {
            int& v = params->back();
            v = std::min(v * 10 + (c - '0'), 100000);
        } else {
            return false;
        }
    }
    return true;
}

TermKey LetterKey(char f) {
    switch (f) {
    case 'A': return TermKey::Up;
    case 'B': return TermKey::Down;
    case 'C': return TermKey::Right;
    case 'D': return TermKey::Left;
    case 'H': return TermKey::Home;
    case 'F': return TermKey::End;
    case 'P': return TermKey::F1;
    case 'Q': return TermKey::F2;
    case 'R': return TermKey::F3;
    case 'S': return TermKey::F4;
    default: return TermKey::None;
    }
}

// The keys of the CSI n ~ family (xterm, VT220, rxvt).
TermKey TildeKey(int n) {
    switch (n) {
    case 1:
    case 7: return TermKey::Home;
    case 2: return TermKey::Ins;
    case 3: return TermKey::Del;
    case 4:
    case 8: return TermKey::End;
    case 5: return TermKey::PgUp;
    case 6: return TermKey::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<TermKey>(static_cast<int>(TermKey::F1) + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<TermKey>(static_cast<int>(TermKey::F6) + n - 17);
    case 23: return TermKey::F11;
    case 24: return TermKey::F12;
    default: return TermKey::None;
    }
}

// A Unicode character reported by number (CSI u, modifyOtherKeys).
Decoded NumberedChar(int cp, int mods) {
    if (cp < 0x80) return CharOf(cp, mods);
    int code = Cp437_FromUnicode(static_cast<char32_t>(cp));
    return code >= 0x80 ? CharOf(code, 0) : Decoded{};
}

Decoded DecodeCsi(std::string_view paramText, char final) {
    if (!paramText.empty() && paramText[0] >= '<' && paramText[0] <= '?') return {}; // private
    std::vector<int> p;
    if (!SplitParams(paramText, &p)) return {};
    int second = p.size() >= 2 ? ModsOfParam(p[1]) : 0;
    TermKey letter = LetterKey(final);
    if (letter != TermKey::None) return KeyOf(letter, second);
    switch (final) {
    case 'Z': return KeyOf(TermKey::BackTab, 0);
    case '~':
        if (p[0] == 27 && p.size() == 3) return NumberedChar(p[2], second);
        return KeyOf(TildeKey(p[0]), second);
    case '^': return KeyOf(TildeKey(p[0]), TermMod_Ctrl);
    case '$': return KeyOf(TildeKey(p[0]), TermMod_Shift);
    case '@': return KeyOf(TildeKey(p[0]), TermMod_Ctrl | TermMod_Shift);
    case 'a': return KeyOf(TermKey::Up, TermMod_Shift);
    case 'b': return KeyOf(TermKey::Down, TermMod_Shift);
    case 'c': return KeyOf(TermKey::Right, TermMod_Shift);
    case 'd': return KeyOf(TermKey::Left, TermMod_Shift);
    case 'u': return NumberedChar(p[0], second);
    default: return {};
    }
}

Decoded DecodeSs3(std::string_view paramText, char final) {
    std::vector<int> p;
    if (!SplitParams(paramText, &p)) return {};
    int mods = ModsOfParam(p.back());
    TermKey letter = LetterKey(final);
    if (letter != TermKey::None) return KeyOf(letter, mods);
    if (final == 'M') return KeyOf(TermKey::Enter, 0);
    if (final >= 'a' && final <= 'd')
        return KeyOf(LetterKey(static_cast<char>(final - 'a' + 'A')), TermMod_Ctrl);
    // The numeric keypad in application mode.
    static constexpr std::string_view Keypad = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') return CharOf(Keypad[static_cast<size_t>(final - 'j')], 0);
    if (final == 'X') return CharOf('=', 0);
    return {};
}

bool IsFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// ---- Mouse reports ---------------------------------------------------------------

// Parts of the button code: Shift, Alt and Ctrl held, the pointer moving, the
// wheel row. The low two bits name the button (3: released, in the older form).
constexpr int MouseModifierBits = 4 | 8 | 16;
constexpr int MouseMotionBit = 32;
constexpr int MouseWheelUp = 64;
constexpr int MouseWheelDown = 65;
constexpr int MouseOldRelease = 3;
// Numbers are capped while read, past anything valid, so none can overflow.
constexpr int MouseNumberCap = 100000;

bool MouseActionOf(int button, bool press, MouseAction* out) {
    if (!press || (button & MouseMotionBit) != 0) return false;
    switch (button & ~MouseModifierBits) {
    case 0: *out = MouseAction::LeftClick; return true;
    case MouseWheelUp: *out = MouseAction::WheelUp; return true;
    case MouseWheelDown: *out = MouseAction::WheelDown; return true;
    default: return false;
    }
}

// x and y are the terminal's 1-based column and row.
Decoded MouseOf(int button, int x, int y, bool press) {
    Decoded d;
    MouseAction action{};
    bool inRange = x >= 1 && y >= 1 && x <= TermMouse_MaxCell && y <= TermMouse_MaxCell;
    if (!inRange || !MouseActionOf(button, press, &action)) return d;
    d.isMouse = true;
    d.mouse = {action, y - 1, x - 1};
    return d;
}

// The parameters of CSI < b ; x ; y M (press) or m (release): exactly three
// numbers, none empty.
Decoded DecodeSgrMouse(std::string_view text, char final) {
    std::array<int, 3> v = {0, 0, 0};
    size_t n = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ';') {
            if (!digits || ++n == v.size()) return {};
            digits = false;
        } else if (c >= '0' && c <= '9') {
            v[n] = std::min(v[n] * 10 + (c - '0'), MouseNumberCap);
            digits = true;
        } else {
            return {};
        }
    }
    if (n != 2 || !digits) return {};
    return MouseOf(v[0], v[1], v[2], final == 'M');
}

// CSI M and three bytes, each 32 more than its number: what a terminal sends
// that reports the mouse but lacks the SGR form.
Parsed ParseOldMouse(std::string_view s, bool timedOut) {
    constexpr size_t Length = 6;
    if (s.size() < Length) return timedOut ? Dropped(s.size()) : NeedMore();
    int button = static_cast<uint8_t>(s[3]) - 32;
    int x = static_cast<uint8_t>(s[4]) - 32;
    int y = static_cast<uint8_t>(s[5]) - 32;
    bool press = (button & 3) != MouseOldRelease;
    return Sequence(Length, MouseOf(button, x, y, press));
}

// The start of an SGR mouse report and nothing but its parameters after it.
bool IsMouseReportStart(std::string_view s) {
    if (s.substr(0, 3) != "\x1b[<") return false;
    return std::all_of(s.begin() + 3, s.end(),
                       [](char c) { return c == ';' || (c >= '0' && c <= '9'); });
}

Parsed ParseCsi(std::string_view s, bool timedOut) {
    if (s.size() == 2) return timedOut ? AltChar('[') : NeedMore();
    if (s[2] == 'M') return ParseOldMouse(s, timedOut);
    size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    size_t paramEnd = i;
    // rxvt ends Shift-modified keys with '$', an intermediate byte elsewhere.
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F && !(s[i] == '$' && paramEnd > 2)) ++i;
    if (i == s.size()) return timedOut ? Dropped(s.size()) : NeedMore();
    auto f = static_cast<uint8_t>(s[i]);
    if (f == '$' || IsFinal(f)) {
        if (i != paramEnd && f != '$') return Dropped(i + 1);
        std::string_view params = s.substr(2, paramEnd - 2);
        if (!params.empty() && params[0] == '<' && (f == 'M' || f == 'm'))
            return Sequence(i + 1, DecodeSgrMouse(params.substr(1), static_cast<char>(f)));
        return Sequence(i + 1, DecodeCsi(params, static_cast<char>(f)));
    }
    return Dropped(i); // broken off; the byte that broke it is read afresh
}

Parsed ParseSs3(std::string_view s, bool timedOut) {
    if (s.size() == 2) return timedOut ? AltChar('O') : NeedMore();
    size_t i = 2;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    if (i == s.size()) return timedOut ? Dropped(s.size()) : NeedMore();
    auto f = static_cast<uint8_t>(s[i]);
    if (!IsFinal(f)) return Dropped(i);
    return Sequence(i + 1, DecodeSs3(s.substr(2, i - 2), static_cast<char>(f)));
}

Parsed ParseEscape(const TermKeyDecoder& d, std::string_view s, bool timedOut);

// Esc in front of a whole sequence is Alt (terminals that send Alt as an Esc
// prefix); in front of anything else it is the Esc key on its own.
Parsed ParseAltSequence(const TermKeyDecoder& d, std::string_view s, bool timedOut) {
    Parsed inner = ParseEscape(d, s.substr(1), timedOut);
    if (inner.kind == Kind::NeedMore) return inner;
    if (inner.kind == Kind::Done && inner.sequence) {
        inner.used += 1;
        inner.what.mods |= TermMod_Alt;
        return inner;
    }
    return LoneEsc();
}

Parsed ParseEscape(const TermKeyDecoder& d, std::string_view s, bool timedOut) {
    if (!timedOut && HasLongerBinding(d, s)) return NeedMore();
    if (const TermKeyBinding* b = LongestBindingPrefix(d, s))
        return Sequence(b->bytes.size(), KeyOf(b->key, b->mods));
    if (s.size() == 1) return timedOut ? LoneEsc() : NeedMore();
    auto c = static_cast<uint8_t>(s[1]);
    if (c == '[') return ParseCsi(s, timedOut);
    if (c == 'O') return ParseSs3(s, timedOut);
    if (c == Esc) return ParseAltSequence(d, s, timedOut);
    if (c < 0x80) return AltChar(c);
    return LoneEsc();
}

// ---- UTF-8 -----------------------------------------------------------------------

bool IsLead(uint8_t b) { return b >= 0xC2 && b <= 0xF4; }
bool IsContinuation(uint8_t b) { return b >= 0x80 && b <= 0xBF; }

// The second byte's range rules out overlong forms, surrogates and code points
// past U+10FFFF.
bool SecondByteFits(uint8_t lead, uint8_t second) {
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second < 0xA0;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second < 0x90;
    return true;
}

Parsed ParseUtf8(std::string_view s, bool timedOut) {
    auto lead = static_cast<uint8_t>(s[0]);
    size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = lead & (lead < 0xE0 ? 0x1F : lead < 0xF0 ? 0x0F : 0x07);
    for (size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return timedOut ? Dropped(s.size()) : NeedMore();
        auto b = static_cast<uint8_t>(s[i]);
        if (!IsContinuation(b) || (i == 1 && !SecondByteFits(lead, b))) return Dropped(i);
        cp = (cp << 6) | (b & 0x3F);
    }
    int code = Cp437_FromUnicode(cp);
    if (code >= 0x80) return Sequence(length, CharOf(code, 0));
    // A character the page lacks (or one it holds only as a control code, which
    // typed text never is) is delivered as itself.
    Decoded typed;
    typed.typed = cp;
    return Sequence(length, typed);
}

// ---- Delivery ----------------------------------------------------------------

void Emit(const TermKeyDecoder& d, const Decoded& what, std::vector<TermEvent>* out) {
    if (what.isMouse) {
        out->push_back({true, {}, what.mouse});
        return;
    }
    if (what.typed != 0) {
        out->push_back({false, {0, Plat_CharScan}, {}, what.typed});
        return;
    }
    KeyPair pair{};
    bool known = what.key != TermKey::None ? TermKeys_PairOf(what.key, what.mods, &pair)
                                           : CharPair(what.ch, what.mods, d.eraseByte, &pair);
    if (known) out->push_back({false, pair, {}});
}

bool StartsSequence(const TermKeyDecoder& d, uint8_t byte) {
    return byte == Esc || (d.utf8 && IsLead(byte));
}

// A byte that is a key on its own.
void EmitByte(const TermKeyDecoder& d, uint8_t byte, std::vector<TermEvent>* out) {
    if (byte < 0x80)
        Emit(d, CharOf(byte, 0), out);
    else if (!d.utf8)
        Emit(d, CharOf(byte & 0x7F, TermMod_Meta), out);
    // In UTF-8 a stray continuation or an invalid lead byte is dropped.
}

void Resolve(TermKeyDecoder* d, bool timedOut, std::vector<TermEvent>* out) {
    while (!d->pending.empty()) {
        auto first = static_cast<uint8_t>(d->pending[0]);
        if (!StartsSequence(*d, first)) {
            EmitByte(*d, first, out);
            d->pending.erase(0, 1);
            continue;
        }
        Parsed r =
            first == Esc ? ParseEscape(*d, d->pending, timedOut) : ParseUtf8(d->pending, timedOut);
        if (r.kind == Kind::NeedMore) {
            if (d->pending.size() > MaxSequence) {
                // A mouse report's tail is known exactly; anything else is
                // swallowed up to its final byte.
                (IsMouseReportStart(d->pending) ? d->mouseTail : d->skipping) = true;
                d->pending.clear();
            }
            return;
        }
        Emit(*d, r.what, out);
        d->pending.erase(0, r.used);
    }
}

const std::vector<TermKeyBinding>& BuiltinBindings() {
    // The Linux console's F1 to F5, which the xterm grammar would misread.
    static const std::vector<TermKeyBinding> builtins = {
        {"\x1b[[A", TermKey::F1, 0}, {"\x1b[[B", TermKey::F2, 0}, {"\x1b[[C", TermKey::F3, 0},
        {"\x1b[[D", TermKey::F4, 0}, {"\x1b[[E", TermKey::F5, 0},
    };
    return builtins;
}

std::vector<TermKeyCapability> BuildCapabilities() {
    std::vector<TermKeyCapability> caps = {
        {"kcuu1", TermKey::Up, 0},
        {"kcud1", TermKey::Down, 0},
        {"kcub1", TermKey::Left, 0},
        {"kcuf1", TermKey::Right, 0},
        {"khome", TermKey::Home, 0},
        {"kend", TermKey::End, 0},
        {"kpp", TermKey::PgUp, 0},
        {"knp", TermKey::PgDn, 0},
        {"kich1", TermKey::Ins, 0},
        {"kdch1", TermKey::Del, 0},
        {"kcbt", TermKey::BackTab, 0},
        {"kent", TermKey::Enter, 0},
        {"kri", TermKey::Up, TermMod_Shift},
        {"kind", TermKey::Down, TermMod_Shift},
        {"kLFT", TermKey::Left, TermMod_Shift},
        {"kRIT", TermKey::Right, TermMod_Shift},
        {"kHOM", TermKey::Home, TermMod_Shift},
        {"kEND", TermKey::End, TermMod_Shift},
        {"kPRV", TermKey::PgUp, TermMod_Shift},
        {"kNXT", TermKey::PgDn, TermMod_Shift},
        {"kIC", TermKey::Ins, TermMod_Shift},
        {"kDC", TermKey::Del, TermMod_Shift},
        {"kUP", TermKey::Up, TermMod_Shift},
        {"kDN", TermKey::Down, TermMod_Shift},
    };
    static const char* const FKeys[] = {"kf1", "kf2", "kf3", "kf4",  "kf5",  "kf6",
                                        "kf7", "kf8", "kf9", "kf10", "kf11", "kf12"};
    for (int i = 0; i < 12; ++i)
        caps.push_back({FKeys[i], static_cast<TermKey>(static_cast<int>(TermKey::F1) + i), 0});
    // The extended names: a base and a suffix 2 to 8, the xterm parameter.
    struct Base {
        const char* name;
        TermKey key;
    };
    static const Base Bases[] = {{"kUP", TermKey::Up},    {"kDN", TermKey::Down},
                                 {"kLFT", TermKey::Left}, {"kRIT", TermKey::Right},
                                 {"kHOM", TermKey::Home}, {"kEND", TermKey::End},
                                 {"kPRV", TermKey::PgUp}, {"kNXT", TermKey::PgDn},
                                 {"kIC", TermKey::Ins},   {"kDC", TermKey::Del}};
    static std::vector<std::string> names;
    names.reserve(std::size(Bases) * 7);
    for (const Base& b : Bases) {
        for (int suffix = 2; suffix <= 8; ++suffix)
            names.push_back(b.name + std::to_string(suffix));
    }
    size_t n = 0;
    for (const Base& b : Bases) {
        for (int suffix = 2; suffix <= 8; ++suffix)
            caps.push_back({names[n++].c_str(), b.key, suffix - 1});
    }
    return caps;
}

} // namespace

const std::vector<TermKeyCapability>& TermKeys_Capabilities() {
    static const std::vector<TermKeyCapability> caps = BuildCapabilities();
    return caps;
}

bool TermKeys_PairOf(TermKey key, int mods, KeyPair* out) {
    if (key == TermKey::Enter) {
        *out = {13, 28};
        return true;
    }
    SpecialScans s = ScansOf(key);
    // The PC BIOS ranks Alt over Ctrl over Shift; a modifier the key has no
    // code for is left out rather than losing the key.
    uint8_t scan = s.plain;
    if ((mods & TermMod_Shift) != 0 && s.shift != 0) scan = s.shift;
    if ((mods & TermMod_Ctrl) != 0 && s.ctrl != 0) scan = s.ctrl;
    if ((mods & (TermMod_Alt | TermMod_Meta)) != 0 && s.alt != 0) scan = s.alt;
    if (scan == 0) return false;
    *out = {0, scan};
    return true;
}

void TermKeys_Init(TermKeyDecoder* d, const std::vector<TermKeyBinding>& bindings,
                   uint8_t eraseByte, bool utf8) {
    *d = TermKeyDecoder{};
    d->eraseByte = eraseByte;
    d->utf8 = utf8;
    for (const auto* list : {&bindings, &BuiltinBindings()}) {
        for (const TermKeyBinding& b : *list) {
            if (b.bytes.size() >= 2 && b.bytes.size() <= MaxBinding &&
                static_cast<uint8_t>(b.bytes[0]) == Esc) {
                d->bindings.push_back(b);
            }
        }
    }
    // The first string listed for a sequence wins.
    std::stable_sort(
        d->bindings.begin(), d->bindings.end(),
        [](const TermKeyBinding& a, const TermKeyBinding& b) { return a.bytes < b.bytes; });
    auto dup = std::unique(
        d->bindings.begin(), d->bindings.end(),
        [](const TermKeyBinding& a, const TermKeyBinding& b) { return a.bytes == b.bytes; });
    d->bindings.erase(dup, d->bindings.end());
}

void TermKeys_Feed(TermKeyDecoder* d, uint8_t byte, std::vector<TermEvent>* out) {
    if (d->mouseTail) {
        if ((byte >= '0' && byte <= '9') || byte == ';') return;
        d->mouseTail = false;
        if (byte == 'M' || byte == 'm') return;
    }
    if (d->skipping) {
        bool ends = IsFinal(byte);
        bool breaks = byte < 0x20 || byte >= 0x80;
        if (ends || breaks) d->skipping = false;
        if (!breaks) return;
    }
    if (d->pending.empty() && !StartsSequence(*d, byte)) {
        EmitByte(*d, byte, out);
        return;
    }
    d->pending.push_back(static_cast<char>(byte));
    Resolve(d, false, out);
}

void TermKeys_Timeout(TermKeyDecoder* d, std::vector<TermEvent>* out) {
    d->skipping = false;
    // Left alone, the rest of a report cut here would arrive as typed keys.
    bool cutReport = IsMouseReportStart(d->pending);
    Resolve(d, true, out);
    if (cutReport) d->mouseTail = true;
}

namespace {

void KeysOnly(const std::vector<TermEvent>& events, std::vector<KeyPair>* out) {
    for (const TermEvent& e : events) {
        if (!e.isMouse && e.typed == 0) out->push_back(e.key);
    }
}

} // namespace

void TermKeys_Feed(TermKeyDecoder* d, uint8_t byte, std::vector<KeyPair>* out) {
    std::vector<TermEvent> events;
    TermKeys_Feed(d, byte, &events);
    KeysOnly(events, out);
}

void TermKeys_Timeout(TermKeyDecoder* d, std::vector<KeyPair>* out) {
    std::vector<TermEvent> events;
    TermKeys_Timeout(d, &events);
    KeysOnly(events, out);
}

bool TermKeys_Waiting(const TermKeyDecoder& d) { return !d.pending.empty() || d.skipping; }
