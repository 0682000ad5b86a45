// Finding things from the viewer: the find box a menu opens, the list of the
// screens that hold a text, and a screen asked for by a loose name.
#pragma once

// Language file numbers (MESSAGES) of the finding texts, each with built-in
// English for a file that lacks it.
enum FindText : int {
    FindText_BoxTitle = 50, // the find box's title
    FindText_Prompt = 51,   // before the field
    FindText_NoMatch = 52,  // %s the text
    FindText_Results = 53,  // %s the text, %d the count of screens
    FindText_Progress = 54, // %d kilobytes read, %d kilobytes in all
    FindText_Names = 55,    // %s the name, %d the count of screens
};

// The text of that number, or its built-in English.
const char* FindUI_Text(FindText number);

// The find box over the menus: a text typed and searched for in every screen,
// the list of results, their pages; returns when the box or the list is left.
void FindUI_FromMenu();
// The list of the screens that hold the text, their pages opened from it,
// until it is closed; a box when no screen holds it.
void FindUI_Results(const char* text);
// The screen of exactly that name, else one named like it, else the list of
// those named like it; the not-found box when there is none.
void FindUI_ShowLoose(const char* name);
