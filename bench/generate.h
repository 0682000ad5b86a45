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
// Text line l (0-based) of screen i, without its line end; with `utf8`, a
// line of accented Latin and CJK text in UTF-8.
std::string Gen_Line(int i, int l, bool utf8 = false);

// Writes a help file of `screens` screens of `linesPerScreen` lines each. The
// menus form a tree of at most 39 items per menu (the way back and 38 names):
// the top menu names parts, parts name sections, and so on down to chapters that
// name the screens, so every screen is reached and no index check complains.
// With `utf8` the pages are UTF-8 text (the menus stay ASCII, as in a manual
// converted from a UTF-8 source), so every screen is decided a UTF-8 part.
GeneratedHelp Gen_WriteHelp(const std::string& path, int screens, int linesPerScreen,
                            bool utf8 = false);
