/*
 * Tracks windows in two linked lists, a last-in, first-out pop-up stack that restores the screen
 * as it unwinds and a persistent list kept in insertion order.
 */
#include "screen/winlist.h"

#include "base/fatal.h"

#include "platform/platform.h"
#include "screen/win.h"

WinLink* PopupStack = nullptr;
WinLink* PersistList = nullptr;

namespace {

WinLink* NewLink(Window* w, WinLink* next) {
    auto* link = static_cast<WinLink*>(Plat_Alloc(sizeof(WinLink)));
    // Callers link the node in without a null check, so failure must not return.
    if (link == nullptr) Fatal_Exit();
    link->window = w;
    link->next = next;
    return link;
}

} // namespace

int WinList_Add(Window* w) {
    WinLink** end = &PersistList;
    while (*end != nullptr) end = &(*end)->next;
    *end = NewLink(w, nullptr);
    return 0;
}

int Popup_Push(Window* w) {
    PopupStack = NewLink(w, PopupStack);
    return 0;
}

void WinList_Reset() {
    while (PopupStack != nullptr) Popup_Pop();
    while (PersistList != nullptr) {
        WinLink* next = PersistList->next;
        Plat_Free(PersistList);
        PersistList = next;
    }
}

int Popup_Pop() {
    WinLink* top = PopupStack;
    if (top == nullptr) return 0;
    WinLink* below = top->next;
    // The saved cells must reach the screen before their buffer is freed.
    Win_Refresh(top->window);
    Win_Free(top->window);
    Plat_Free(top);
    PopupStack = below;
    return 0;
}
