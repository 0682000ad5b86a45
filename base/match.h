// Matching a pattern in lines of text, on the characters a person sees,
// ignoring case in every script unless the pattern holds a capital letter.
// The pattern is made ready once (Find_Prepare) and that is what every
// matcher of one search is handed.
#pragma once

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
// How many patterns Find_Prepare has made ready since the program started:
// one search makes its pattern ready once and hands that on.
int64_t Find_Preparations();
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

// ---- Bytes ------------------------------------------------------------------

// An ASCII key ready for the byte scan: each byte compared after OR-ing its
// mask (0x20 for a letter when case is ignored, which makes A and a alike).
struct ByteKey {
    const unsigned char* key;
    size_t len;
    unsigned char mask[Find_PatternMax];
};

void ByteKey_Init(ByteKey* k, const std::string& bytes, bool fold);
// The first place at or after `from` where the key lies in the bytes, or
// SIZE_MAX.
size_t ByteKey_Find(const ByteKey& k, const char* text, size_t n, size_t from);
// True when a byte of the n at p is 0x80 or above.
bool HasHighByte(const char* p, size_t n);
