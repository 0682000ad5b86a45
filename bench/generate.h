// A large help file for timing the loader, the index and the look-ups.
#pragma once

#include <string>

struct GeneratedHelp {
    int screens = 0;
    int menus = 0;
    long long bytes = 0;
    std::string firstScreen;
    std::string lastScreen;
    std::string lastMenu;
};

// The name of screen i (0-based) in the file written below.
std::string Gen_ScreenName(int i);
// Text line l (0-based) of screen i, without its line end.
std::string Gen_Line(int i, int l);

// Writes a help file of `screens` screens of `linesPerScreen` lines each. The
// menus form a tree of at most 39 items per menu (the way back and 38 names):
// the top menu names parts, parts name sections, and so on down to chapters that
// name the screens, so every screen is reached and no index check complains.
GeneratedHelp Gen_WriteHelp(const std::string& path, int screens, int linesPerScreen);
