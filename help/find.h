// Finding text: the matches of a pattern in a page's lines, the screens of the
// loaded help file that hold it, and a screen named loosely. Matching is on
// plain text, on the characters a person sees (a CP437 part and its UTF-8
// twin match alike), ignoring case in every script unless the pattern holds a
// capital letter.
#pragma once

#include "help/help.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The most characters of a pattern that are matched; the rest is dropped.
constexpr int Find_PatternMax = 255;

// A pattern made ready for matching.
struct FindPattern {
    std::string text;   // as used: at most 255 characters, C0 controls but TAB left out
    bool foldCase;      // no capital letter in it: case is ignored
    bool ascii;         // every character matched is ASCII (after folding)
    std::u32string key; // the characters matched, folded when foldCase
    std::string bytes;  // the key as bytes when ascii
};

FindPattern Find_Prepare(std::string_view pattern);
// Makes a prepared pattern ignore case in every script whatever it holds, as
// screen names are matched loosely.
void Find_FoldAlways(FindPattern* p);
// True for a pattern that matches nothing (nothing left of it to match).
bool Find_IsEmpty(const FindPattern& p);

// One match in a line: where it starts and how much it covers, in bytes of the
// line and in the cells the pager shows (tabs to 8-column stops).
struct FindMatch {
    int line;
    int col;
    int cols;
    int byte;
    int bytes;
};

// The first match at or after byte `from` of a UTF-8 line; false when none.
bool Find_InLine(const FindPattern& p, std::string_view line, size_t from, FindMatch* out);
// Every match, left to right and not overlapping, in a null-terminated list of
// UTF-8 lines (a page's lines), in line order; none for an empty pattern.
std::vector<FindMatch> Find_InLines(const char* const* lines, std::string_view pattern);
std::vector<FindMatch> Find_InLinesPrepared(const char* const* lines, const FindPattern& p);
// The first match on or after `line` (wrapping to the first match), or -1 when
// there is none; for the page that follows a typed pattern.
int Find_FirstFrom(const std::vector<FindMatch>& matches, int line);
// The match after (forward) or before `current`, wrapping at the ends; -1 when
// there is none. `wrapped` (may be null) tells that the step went round.
int Find_Step(const std::vector<FindMatch>& matches, int current, bool forward, bool* wrapped);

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
