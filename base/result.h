// The result codes the layers hand each other. The screen layer answers done
// or refused, the dialogs how they were closed, the loaders and the help
// engine 0 for success and a negative code for each kind of failure.
#pragma once

// The screen layer (Scr_*, Win_*, WinList_*, Popup_*).
constexpr int Scr_Done = 1;
constexpr int Scr_Refused = 0;

// The dialogs: Msg_Show and Pager_Show return one of the two; Menu_Popup the
// index of the item chosen, or Dialog_Esc.
constexpr int Dialog_Ok = 0;
constexpr int Dialog_Esc = -1; // closed with Esc, or the call was refused

// The language loader, Lang_Load.
enum LangResult : int {
    Lang_Ok = 0,
    Lang_BadText = -1, // a text line without its quotes or its addition line
    Lang_BadFile = -2, // no valid header, or the section is not in the file
    Lang_NoFile = -3,  // the file is not found or cannot be opened
    Lang_NoMemory = 9, // a text could not be copied
};

// The help engine: Help_Load, Help_Run, Help_RunTopic and Help_Walk.
enum HelpResult : int {
    Help_Ok = 0,
    Help_IntroEsc = 1,        // Help_Load: the intro page was closed with Esc
    Help_Unwind = -1,         // Help_Walk: Esc or a refused menu, taking every level down
    Help_CannotOpen = -2,     // the help file cannot be opened
    Help_NoFile = -3,         // the help file is not on the search list
    Help_ScreenFirst = -5,    // the file's first block is a screen
    Help_EndInMenus = -6,     // the file ends inside the menus, or memory ran short
    Help_NotInitialised = -7, // InitHelp_Messages has not run
};

// The steps of the screen index (Index_Parse, Index_CheckMenus, Index_CheckFile)
// and its writer.
constexpr int Index_Usable = 0;
constexpr int Index_Unusable = -1;
constexpr int Index_Written = 0;
constexpr int Index_NotWritten = -1;

// Help_Free: 0, or -1 when no help file is loaded.
constexpr int Help_Freed = 0;
constexpr int Help_NotLoaded = -1;
