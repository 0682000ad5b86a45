// The pop-up stack of save-under windows and the persistent-window list.
#pragma once

struct Window;

struct WinLink {
    Window* window;
    WinLink* next;
};

extern WinLink* PopupStack;  // top node, null when empty
extern WinLink* PersistList; // first node, null when empty

int WinList_Add(Window* w);
int Popup_Push(Window* w);
int Popup_Pop();
