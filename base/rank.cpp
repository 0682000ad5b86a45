#include "base/rank.h"

#include "base/text.h"

#include <cstring>

namespace {

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A byte that ends a word before the next one: ASCII that is neither a letter
// nor a digit. Bytes of other scripts belong to words.
bool Separates(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) return false;
    return !((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'));
}

// The text's characters one after another in the name, others between them.
bool InOrder(std::string_view name, std::string_view text, bool asciiText) {
    if (asciiText) {
        // ASCII bytes stand only for themselves in UTF-8: one pass over the bytes.
        size_t t = 0;
        for (char c : name) {
            if (c == text[t] && ++t == text.size()) return true;
        }
        return false;
    }
    size_t n = 0;
    for (size_t t = 0; t < text.size();) {
        char32_t want = 0;
        t += Text_Decode(text, t, &want);
        bool found = false;
        while (n < name.size() && !found) {
            char32_t ch = 0;
            n += Text_Decode(name, n, &ch);
            found = ch == want;
        }
        if (!found) return false;
    }
    return true;
}

// Rank_Classify for a name known to rank no better than `best`.
RankClass ClassifyFrom(std::string_view name, std::string_view text, RankClass best,
                       bool asciiText) {
    if (best <= RankClass::Prefix && name.size() >= text.size() &&
        std::memcmp(name.data(), text.data(), text.size()) == 0)
        return name.size() == text.size() ? RankClass::Equal : RankClass::Prefix;
    if (best <= RankClass::Anywhere) {
        size_t at = name.find(text, 1);
        if (at != std::string_view::npos) {
            if (best == RankClass::Anywhere) return RankClass::Anywhere;
            for (; at != std::string_view::npos; at = name.find(text, at + 1)) {
                if (Separates(name[at - 1])) return RankClass::WordStart;
            }
            return RankClass::Anywhere;
        }
    }
    return InOrder(name, text, asciiText) ? RankClass::InOrder : RankClass::None;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool HoldsAt(std::string_view name, size_t at, std::string_view text) {
    if (name.size() - at < text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Lower(name[at + i]) != text[i]) return false;
    return true;
}

} // namespace

RankClass Rank_ClassifyAscii(std::string_view name, std::string_view text) {
    if (HoldsAt(name, 0, text))
        return name.size() == text.size() ? RankClass::Equal : RankClass::Prefix;
    RankClass found = RankClass::None;
    for (size_t at = 1; at + text.size() <= name.size(); ++at) {
        if (Lower(name[at]) != text[0] || !HoldsAt(name, at, text)) continue;
        if (Separates(name[at - 1])) return RankClass::WordStart;
        found = RankClass::Anywhere;
    }
    if (found != RankClass::None) return found;
    size_t t = 0;
    for (char c : name) {
        if (Lower(c) == text[t] && ++t == text.size()) return RankClass::InOrder;
    }
    return RankClass::None;
}

void Rank_FoldInto(std::string* out, std::string_view utf8) {
    if (!IsAscii(utf8)) {
        *out = Text_FoldString(utf8);
        return;
    }
    out->assign(utf8);
    for (char& c : *out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
}

std::string Rank_Fold(std::string_view utf8) {
    std::string out;
    Rank_FoldInto(&out, utf8);
    return out;
}

RankClass Rank_Classify(std::string_view name, std::string_view text) {
    return ClassifyFrom(name, text, RankClass::Equal, IsAscii(text));
}

void Rank_Add(RankList* list, std::string_view utf8Name) {
    if (list->starts.empty()) list->starts.push_back(0);
    static thread_local std::string folded;
    Rank_FoldInto(&folded, utf8Name);
    list->folded += folded;
    list->starts.push_back(static_cast<uint32_t>(list->folded.size()));
    list->filtered = false;
}

int Rank_Count(const RankList& list) {
    return list.starts.empty() ? 0 : static_cast<int>(list.starts.size() - 1);
}

void Rank_Filter(RankList* list, std::string_view utf8Text) {
    std::string text = Rank_Fold(utf8Text);
    uint32_t count = static_cast<uint32_t>(Rank_Count(*list));
    list->ranked.clear();
    if (text.empty()) {
        list->ranked.resize(count);
        for (uint32_t i = 0; i < count; ++i) list->ranked[i] = i;
        list->filtered = false;
        list->text.clear();
        return;
    }
    // Whatever matches a longer text matched the text it grew from, in every rank.
    bool grows = list->filtered && text.size() > list->text.size() &&
                 text.compare(0, list->text.size(), list->text) == 0;
    // The candidates go by in the names' order, so the new pool keeps it; the
    // ranks then place them with one counting pass, each rank in that order.
    std::vector<uint32_t>& pool = list->scratch;
    std::vector<uint8_t>& ranks = list->ranks;
    pool.clear();
    ranks.clear();
    size_t candidates = grows ? list->pool.size() : count;
    pool.reserve(candidates);
    ranks.reserve(candidates);
    uint32_t perRank[6] = {};
    const char* folded = list->folded.data();
    bool asciiText = IsAscii(text);
    const uint32_t* starts = list->starts.data();
    // A text that grows never lifts a name to a better rank than it had.
    auto rank = [&](uint32_t i, RankClass best) {
        std::string_view name(folded + starts[i], starts[i + 1] - starts[i]);
        RankClass c = ClassifyFrom(name, text, best, asciiText);
        if (c == RankClass::None) return;
        pool.push_back(i);
        ranks.push_back(static_cast<uint8_t>(c));
        ++perRank[static_cast<size_t>(c)];
    };
    if (grows) {
        for (size_t k = 0; k < list->pool.size(); ++k)
            rank(list->pool[k], static_cast<RankClass>(list->poolRanks[k]));
    } else {
        for (uint32_t i = 0; i < count; ++i) rank(i, RankClass::Equal);
    }
    uint32_t at[6] = {};
    for (size_t r = 1; r < 6; ++r) at[r] = at[r - 1] + perRank[r - 1];
    list->ranked.resize(pool.size());
    for (size_t k = 0; k < pool.size(); ++k) list->ranked[at[ranks[k]]++] = pool[k];
    std::swap(list->pool, list->scratch);
    std::swap(list->poolRanks, list->ranks);
    list->text = std::move(text);
    list->filtered = true;
}
