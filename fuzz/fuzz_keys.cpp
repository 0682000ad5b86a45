// The terminal key decoder: bytes and timeouts in, PC pairs and mouse reports out. The first
// byte picks the decoder's settings (with 4, the key strings are one for each
// capability the backend asks terminfo for, as a terminal could define them);
// after it, the pair FF 00 stands for the escape timeout running out and FF FF
// for one byte FF. A second decoder fed the same bytes for keys alone must
// give the same keys, the mouse reports and the characters without a PC key
// left out.
#include "platform/common/termkeys.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::vector<TermKeyBinding>& Bindings() {
    static const std::vector<TermKeyBinding> list = {
        {"\x1b[A", TermKey::Up, 0},      {"\x1bOA", TermKey::Up, 0},
        {"\x1b[B", TermKey::Down, 0},    {"\x1b[D", TermKey::Left, 0},
        {"\x1b[C", TermKey::Right, 0},   {"\x1b[H", TermKey::Home, 0},
        {"\x1b[1~", TermKey::Home, 0},   {"\x1b[4~", TermKey::End, 0},
        {"\x1b[5~", TermKey::PgUp, 0},   {"\x1b[6~", TermKey::PgDn, 0},
        {"\x1b[2~", TermKey::Ins, 0},    {"\x1b[3~", TermKey::Del, 0},
        {"\x1bOP", TermKey::F1, 0},      {"\x1b[15~", TermKey::F5, 0},
        {"\x1b[Z", TermKey::BackTab, 0}, {"\x1b[1;5D", TermKey::Left, TermMod_Ctrl},
        {"\x1bOM", TermKey::Enter, 0},
    };
    return list;
}

// "CSI <n> ; <mods> ~" for the nth capability: strings a terminal may well
// send, which the built-in list lacks.
const std::vector<TermKeyBinding>& CapabilityBindings() {
    static const std::vector<TermKeyBinding> list = [] {
        std::vector<TermKeyBinding> l;
        int n = 30;
        for (const TermKeyCapability& c : TermKeys_Capabilities())
            l.push_back({"\x1b[" + std::to_string(n++) + "~", c.key, c.mods});
        return l;
    }();
    return list;
}

bool InRange(int v) { return v >= 0 && v < TermMouse_MaxCell; }

void Check(const std::vector<TermEvent>& out) {
    for (const TermEvent& e : out) {
        if (e.isMouse) {
            if (!InRange(e.mouse.row) || !InRange(e.mouse.col)) std::abort();
            if (static_cast<int>(e.mouse.action) > static_cast<int>(MouseAction::LeftClick))
                std::abort();
        } else if (e.key.ch == 0 && e.key.scan == 0) {
            std::abort(); // (0, 0) means Ctrl-Break
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TermKeyDecoder d;
    TermKeyDecoder keysOnly;
    const std::vector<TermKeyBinding>& bindings =
        (data[0] & 4) != 0 ? CapabilityBindings() : Bindings();
    uint8_t erase = (data[0] & 2) != 0 ? 0x08 : 0x7F;
    TermKeys_Init(&d, bindings, erase, (data[0] & 1) != 0);
    TermKeys_Init(&keysOnly, bindings, erase, (data[0] & 1) != 0);
    std::vector<TermEvent> out;
    std::vector<KeyPair> keys;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            ++i;
            if (data[i] == 0x00) {
                TermKeys_Timeout(&d, &out);
                TermKeys_Timeout(&keysOnly, &keys);
                continue;
            }
        }
        TermKeys_Feed(&d, data[i], &out);
        TermKeys_Feed(&keysOnly, data[i], &keys);
        if (d.pending.size() > 64) std::abort(); // a held sequence stays short
    }
    TermKeys_Timeout(&d, &out);
    TermKeys_Timeout(&keysOnly, &keys);
    if (TermKeys_Waiting(d)) std::abort(); // the timeout decides everything held
    Check(out);
    size_t k = 0;
    for (const TermEvent& e : out) {
        if (e.isMouse || e.typed != 0) continue;
        if (k >= keys.size() || keys[k].ch != e.key.ch || keys[k].scan != e.key.scan) std::abort();
        ++k;
    }
    if (k != keys.size()) std::abort(); // the keys alone are the same keys
    return 0;
}
