// The Next, Prev and Up of a page made of an info node: its first line names
// them ("Next: A   Prev: B   Up: C"), and ] [ ^ on the page go there.
#pragma once

#include "ui/key.h"

#include <cstddef>
#include <string>
#include <vector>

struct InfoMoves {
    std::string next, prev, up; // each a screen of the loaded file, or empty
};

// The moves a page offers, from its first line; none unless the loaded file
// was made of an info manual, and only those whose screen is there.
InfoMoves InfoNav_Moves(const char* firstLine);
// The bottom frame's text naming the keys of the moves offered; empty for none.
std::string InfoNav_Footer(const InfoMoves& moves);
// The screen a key moves to, or empty when the key is none of ] [ ^ or that
// move is not offered.
std::string InfoNav_Target(const InfoMoves& moves, KeyCode key);

// An entry of the manual's index: the page it opens (its place among the
// screens, from 0), the line to open it at, and the entry as shown (UTF-8).
struct InfoIndexEntry {
    size_t screen;
    int top;
    std::string label;
};
// The index entries the loaded file holds (one made of an info manual keeps
// them in the remarks before its first keyword); none for a help file.
std::vector<InfoIndexEntry> InfoNav_IndexEntries();
