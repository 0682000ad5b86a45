// Names ranked against a typed text, ignoring case: a name equal to the text
// first, then those that start with it, those with a word that starts with it,
// those that hold it anywhere, and last those that hold its letters in order;
// names of one rank keep their order. The names are folded once, and a text
// that grows refilters only the names that matched before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class RankClass : uint8_t { Equal, Prefix, WordStart, Anywhere, InOrder, None };

// UTF-8 text folded for ranking (case folded; ASCII by a table, which is most names).
std::string Rank_Fold(std::string_view utf8);
// The same into *out, whose room is reused: no allocation for most names.
void Rank_FoldInto(std::string* out, std::string_view utf8);
// How a folded name ranks against a folded, non-empty text.
RankClass Rank_Classify(std::string_view name, std::string_view text);
// The same for an ASCII name not folded, without a copy of it.
RankClass Rank_ClassifyAscii(std::string_view name, std::string_view text);

struct RankList {
    std::string folded;             // every name folded, one after another
    std::vector<uint32_t> starts;   // name i is folded[starts[i], starts[i + 1])
    std::string text;               // the folded text of the last filter
    bool filtered = false;          // `pool` holds the matches of `text`
    std::vector<uint32_t> pool;     // the names matching `text`, in their order
    std::vector<uint32_t> ranked;   // the same, ranked; every name for an empty text
    std::vector<uint8_t> poolRanks; // the rank of each name in `pool`
    std::vector<uint32_t> scratch;  // room the next filter reuses
    std::vector<uint8_t> ranks;
};

void Rank_Add(RankList* list, std::string_view utf8Name);
int Rank_Count(const RankList& list);
// Ranks the names against the text; `ranked` then holds the indexes of those
// that match, best first.
void Rank_Filter(RankList* list, std::string_view utf8Text);
