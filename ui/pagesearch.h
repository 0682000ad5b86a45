// Search in a page: the prompt typed on the bottom frame row, the matches of
// its pattern, the current one, and their highlight on the pane.
#pragma once

#include "base/match.h"
#include "ui/key.h"
#include "ui/pageview.h"

#include <cstdint>
#include <string>
#include <vector>

// A match in the page's lines: its line, and the pane cells it covers.
struct PageMatch {
    int line;
    int col;
    int cols;
};

// The attribute of a match on the pane: reverse in the monochrome look too.
constexpr uint8_t PageSearch_MatchAttr = 0x70;
// The most characters a pattern holds.
constexpr int PageSearch_PatternMax = 255;

enum class PageNotice : uint8_t { None, NotFound, Wrapped };

struct PageSearch {
    bool prompting;
    std::string typed; // the pattern in the prompt, UTF-8
    int typedChars;
    FindPattern pattern;            // the typed pattern made ready, as matched
    int startFirst;                 // the top line when the prompt opened
    std::vector<PageMatch> matches; // of the pattern shown; highlighted
    int current;                    // index into matches, -1 for none
    PageNotice notice;              // for the turn after the key that caused it
};

// Opens the prompt over a page whose top line is `first`.
void PageSearch_Open(PageSearch* s, int first);
// A key while the prompt is open.
PageStep PageSearch_PromptKey(PageSearch* s, KeyCode key, const PageView& v);
// n / N: the next or previous match, wrapping with a notice.
PageStep PageSearch_Step(PageSearch* s, bool forward, const PageView& v);
// Takes a pattern already made ready as if typed and accepted, the current
// match the first on or after `line`.
PageStep PageSearch_Start(PageSearch* s, const FindPattern& pattern, int line, const PageView& v);
// Paints the matches on the rows the pane shows.
void PageSearch_Paint(const PageSearch& s, const PageView& v);
// The pattern as the prompt shows it, in at most `cols` columns: its end, when
// it is wider.
std::string PageSearch_FieldText(const PageSearch& s, int cols);
