// A check of a help file without loading it: one pass over the file with the
// loader's reads, which finds every problem the viewer would show a reader at
// run time, and those it would not, each at its line. Nothing is written.
#pragma once

#include "base/diag.h"

#include <cstdint>
#include <string>
#include <vector>

struct HelpCheckOptions {
    int width = 80; // the screen's columns that a page's lines must fit
};

struct OutlineItem {
    std::string text; // as the file holds it
    int64_t line;
    int width = 0; // in the menu's columns, as shown
};

struct OutlineMenu {
    std::string title;
    int64_t line;                   // the title line
    std::vector<OutlineItem> items; // the first 39; the first one is the way back
    int width = 0;                  // of the title as the menu shows it, its blanks included
};

struct OutlineScreen {
    std::string name;
    int64_t line;           // the name line
    int64_t offset;         // where the name line begins
    int64_t lines;          // its text lines
    bool utf8 = false;      // its part is UTF-8, else code page 437
    std::string shown = {}; // the name as it shows
    bool linked = false;    // its file holds ::LINKS: its text shows without the markup
};

// A link of a screen's text, in a file with ::LINKS.
struct OutlineLink {
    std::string target; // the name it gives, as shown (UTF-8)
    int64_t line;
    size_t screen; // the screen whose text holds it
};

// The menus and screens as the loader's full pass finds them.
struct HelpOutline {
    std::vector<OutlineMenu> menus;
    std::vector<OutlineScreen> screens;
    bool linked = false; // the header holds ::LINKS
    std::vector<OutlineLink> links;
};

// Reads the file once; false when it cannot be read. `diag` may be null when
// only the outline is wanted.
bool HelpCheck_Scan(const char* path, const HelpCheckOptions& options, HelpOutline* outline,
                    DiagList* diag);
// The checks over the menus and screens a scan found.
void HelpCheck_Outline(const HelpOutline& outline, DiagList* diag);
// Both: the whole check of one help file; false when it cannot be read.
bool HelpCheck_File(const char* path, const HelpCheckOptions& options, DiagList* diag);

// A screen's text lines as the pager shows them (at most 736, UTF-8), read from the
// file at the screen's name line; false when the file cannot be read there.
bool HelpCheck_ScreenText(const char* path, const OutlineScreen& screen,
                          std::vector<std::string>* lines);
