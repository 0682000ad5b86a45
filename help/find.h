// Finding text: the screens of the loaded help file that hold a pattern, and
// a screen named loosely. Matching (base/match.h) is on plain text, on the
// characters a person sees (a CP437 part and its UTF-8 twin match alike).
#pragma once

#include "base/match.h"
#include "help/help.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- Every screen -------------------------------------------------------------

// One screen that holds the pattern. `line` is the first text line (0 the line
// after the name line) that holds it, with the match's place there in cells and
// bytes of the decoded line, or -1 when only the name holds it; nameCol and
// nameCols place the match in the name, -1 when the name does not hold it.
struct FindHit {
    const HelpScreen* screen;
    int32_t line;
    int32_t col;
    int32_t cols;
    int32_t byte;
    int16_t nameCol;
    int16_t nameCols;
};

struct FindResults {
    // The screens whose name holds the pattern, in file order, then those whose
    // text alone holds it, in file order.
    std::vector<FindHit> hits;
    size_t nameHits = 0;
    int64_t searched = 0; // screens whose text was searched
    int64_t skipped = 0;  // screens whose name line was no longer where it was recorded
    bool complete = true; // false when the progress call stopped the search
    bool readable = true; // false when the help file could not be read at all
};

// Told how far the search has gone (`done` of `total` bytes); returns false to
// stop it, which keeps what was found so far.
using FindProgress = bool (*)(void* context, int64_t done, int64_t total);

// Searches every screen of the loaded help file as its open file holds it now
// (the file the pages are read from, also when another was renamed over it):
// each screen's text is read at its recorded position, after its name line is
// checked there, up to the keyword line (or end of file) that ends it.
// `progress` may be null.
FindResults Find_AllScreens(std::string_view pattern, FindProgress progress, void* context);
// The same for a pattern already prepared, which the caller keeps for marking
// the matches it shows.
FindResults Find_AllScreensPrepared(const FindPattern& pattern, FindProgress progress,
                                    void* context);
// The extra memory the results hold, in bytes.
size_t Find_ResultsBytes(const FindResults& r);

// ---- A screen by a loose name ------------------------------------------------

enum class FindLoose {
    None,      // nothing matches
    Exact,     // the screen of exactly that name
    NoCase,    // a screen whose name equals it ignoring case
    OnlyStart, // the one screen whose name starts with it, ignoring case
    List,      // several candidates: `candidates` to choose from
};

struct LooseName {
    FindLoose kind = FindLoose::None;
    const HelpScreen* screen = nullptr; // for Exact, NoCase and OnlyStart
    // For List: the names that start with it, then those with a word that
    // starts with it, those that hold it elsewhere, and those that hold its
    // letters in order, each in file order (ignoring case).
    std::vector<const HelpScreen*> candidates;
};

LooseName Find_ScreenByLooseName(const char* name);
// The screen of exactly that name, else the first one whose name equals it
// ignoring case (in every script), else null: what a link names. A name of
// UTF-8 text also finds a code page 437 screen name that shows the same.
const HelpScreen* Find_ScreenNamed(std::string_view name);
