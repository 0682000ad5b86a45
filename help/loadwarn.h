// The warnings of one load of a help file. A help file can hold a line too
// wide on every line or a million screens that no item names, and each box
// waits for a key; so a load shows at most a few boxes of each kind, then one
// box at its end that counts the rest, and Esc in any of them silences the
// rest of the load. What is loaded does not depend on any of this.
#pragma once

#include "ui/msg.h"

#include <cstdint>

enum class LoadWarning {
    LineTooWide,      // MESSAGES 19
    MenuAmongScreens, // MESSAGES 17
    NameLineLost,     // MESSAGES 13
    IndexMismatch,    // MESSAGES 14, 15, 16
    Orphan,           // MESSAGES 11, 12
};

constexpr int LoadWarn_Kinds = 5;
constexpr int LoadWarn_BoxesPerKind = 3;

struct LoadWarnRecord {
    int shown[LoadWarn_Kinds] = {};
    int64_t more[LoadWarn_Kinds] = {}; // warnings past the boxes shown
    bool silenced = false;             // Esc was pressed in one of them
};

extern LoadWarnRecord LoadWarnings;

// A fresh record for a load that starts.
void LoadWarn_Begin();
// True when a warning of this kind is to be shown now; false when it is only
// counted (or the load's warnings were silenced).
bool LoadWarn_Admit(LoadWarning kind);
// Takes note of how the box was closed (Msg_Show's result).
void LoadWarn_Closed(int msgResult);
// The boxes that count what was not shown, one per kind, unless silenced.
void LoadWarn_Finish();

template <class... A> void LoadWarn_Show(LoadWarning kind, const char* format, const A&... args) {
    if (LoadWarn_Admit(kind)) LoadWarn_Closed(Msg_Show(format, args...));
}
