#include "platform/common/mouse.h"

namespace {

struct MouseState {
    bool wanted = true;
    bool lastWasMouse = false;
    MouseEvent last{};
};

MouseState M;

} // namespace

KeyPair Mouse_Deliver(const MouseEvent* event, KeyPair key) {
    M.lastWasMouse = event != nullptr;
    if (event == nullptr) return key;
    M.last = *event;
    return {0, Plat_MouseScan};
}

bool Mouse_Wanted() { return M.wanted; }

void Mouse_Reset() { M = MouseState{}; }

bool Plat_LastMouse(MouseEvent* out) {
    if (!M.lastWasMouse) return false;
    *out = M.last;
    return true;
}

void Plat_SetMouse(bool on) { M.wanted = on; }
