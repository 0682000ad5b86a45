// Reading pages of the help file: the keys a page and a menu add for going to
// any screen (:, Ctrl-P), marks (m, ') and the place before a jump (''), and
// the position each page opens at and is left at.
#pragma once

#include "help/help.h"
#include "ui/key.h"
#include "ui/pager.h"

#include <string>
#include <vector>

// The pages of one opening: the one shown now, and where a key on it jumps to.
struct Reading {
    HelpScreen* screen;
    const FindPattern* pattern; // a search the first page opens on, or null
    int line;
    int top;          // the top line, when no pattern places it
    HelpScreen* next; // the page a jump left this one for
    int nextTop;
    // The page's links and where they lead (PagerOpen's fields of the same names).
    const std::vector<PageLink>* links = nullptr;
    int selected = -1;
    const char* back = nullptr;
    bool forward = false;
};

// The first page: at `top`, or (for a negative one) where the screen was left.
Reading Reading_Begin(HelpScreen* screen, const FindPattern* pattern, int line, int top);
// Shows the page of r->screen, whose lines the help state holds, titled.
PagerClosed Reading_Page(Reading* r, const char* title);
// After a page closed: true, with r on the next page, when a key jumped.
bool Reading_Next(Reading* r, const PagerClosed& closed);
// The keys a menu of the walk adds: ':' and Ctrl-P, and ' with a letter.
bool Reading_MenuKey(void* context, KeyCode key);
