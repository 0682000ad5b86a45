/*
 * Remembers, in one shared record, what the last delivered pair stood for, so that it can be
 * queried after the pair is received. Each delivery replaces the previous answer.
 */
#include "platform/common/mouse.h"

namespace {

struct MouseState {
    bool wanted = true;
    bool lastWasMouse = false;
    MouseEvent last{};
    char32_t typed = 0; // the character behind the last pair, or 0
};

MouseState M;

} // namespace

KeyPair Mouse_Deliver(const MouseEvent* event, KeyPair key) {
    M.lastWasMouse = event != nullptr;
    M.typed = 0;
    // M.last keeps its old event here; the cleared lastWasMouse stops Plat_LastMouse from
    // returning it.
    if (event == nullptr) return key;
    M.last = *event;
    return {0, Plat_MouseScan};
}

KeyPair Mouse_DeliverChar(char32_t ch) {
    M.lastWasMouse = false;
    M.typed = ch;
    return {0, Plat_CharScan};
}

bool Plat_LastChar(char32_t* out) {
    if (M.typed == 0) return false;
    *out = M.typed;
    return true;
}

bool Mouse_Wanted() { return M.wanted; }

void Mouse_Reset() { M = MouseState{}; }

bool Plat_LastMouse(MouseEvent* out) {
    if (!M.lastWasMouse) return false;
    *out = M.last;
    return true;
}

void Plat_SetMouse(bool on) { M.wanted = on; }
