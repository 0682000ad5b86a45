// The pop-up stack of save-under windows and the persistent-window list.
#pragma once

struct Window;

struct WinLink {
    Window* window;
    WinLink* next;
};

extern WinLink* PopupStack;  // top node, null when empty
extern WinLink* PersistList; // first node, null when empty

// Appends the window to the persistent list; 0 (Fatal_Exit when memory is short).
int WinList_Add(Window* w);
// Parks a save-under window on the pop-up stack, which then owns it; 0.
int Popup_Push(Window* w);
// Shows and frees the top save-under window, restoring the screen beneath it;
// 0, also when the stack is empty.
int Popup_Pop();
// Pops every pop-up and empties the persistent list (its windows stay with
// whoever opened them).
void WinList_Reset();
