// Going to any screen by its name: the menus that lead to each screen, and the
// go-to box, a field above the list of every screen ranked against the text
// typed.
#pragma once

#include "help/help.h"

#include <string>
#include <vector>

// Language file numbers (MESSAGES) of the go-to texts, each with built-in English.
enum GotoText : int {
    GotoText_Title = 70,  // the box's title
    GotoText_Count = 71,  // %d the screens listed, %d the screens in all
    GotoText_NoMenu = 72, // in place of the menu path of a screen no menu leads to
};
const char* Goto_Text(GotoText number);

// One step of the way through the menus to a screen: a menu and the item of
// it that leads on.
struct MenuStep {
    HelpMenu* menu;
    int item;
};
// The shortest way from the top menu to the screen, top first (the last item
// names the screen); empty when no menu leads to it.
std::vector<MenuStep> Goto_PathTo(const HelpScreen* screen);
// The way as the list shows it: the menus' titles below the top menu, joined
// by " › " (the top menu's own title for a screen it names); "" for none.
std::string Goto_PathText(const std::vector<MenuStep>& path);

// The go-to box over the screen until Esc; a page chosen opens over it and
// closing the page returns to the list.
void Goto_Run();
