// The terminal key decoder: bytes and timeouts in, PC pairs and mouse reports out. The first
// byte picks the decoder's settings; after it, the pair FF 00 stands for the
// escape timeout running out and FF FF for one byte FF.
#include "platform/common/termkeys.h"

#include <cstdint>
#include <cstdlib>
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
    TermKeys_Init(&d, Bindings(), (data[0] & 2) != 0 ? 0x08 : 0x7F, (data[0] & 1) != 0);
    std::vector<TermEvent> out;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            ++i;
            if (data[i] == 0x00) {
                TermKeys_Timeout(&d, &out);
                continue;
            }
        }
        TermKeys_Feed(&d, data[i], &out);
        if (d.pending.size() > 64) std::abort(); // a held sequence stays short
    }
    TermKeys_Timeout(&d, &out);
    if (TermKeys_Waiting(d)) std::abort(); // the timeout decides everything held
    Check(out);
    return 0;
}
