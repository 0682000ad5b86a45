// Matching a pattern in lines of text: the pattern made ready once, then
// matched on bytes where the fold allows it and on characters elsewhere.
#include "base/match.h"

#include "base/text.h"

#include <algorithm>
#include <cstring>

namespace {

// ---- Bytes --------------------------------------------------------------------

// Sixteen bytes at once through the compilers' vector types (g++ and clang),
// which every target lowers to its own vector unit or to plain words.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
constexpr size_t Lanes = 16;

Bytes16 Load16(const char* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Bytes16 Splat(unsigned char c) {
    Bytes16 v;
    for (size_t i = 0; i < Lanes; ++i) v[i] = c;
    return v;
}

bool AnyLane(Bytes16 v) {
    uint64_t w[2];
    std::memcpy(w, &v, sizeof w);
    return (w[0] | w[1]) != 0;
}

bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

bool ByteKey_At(const ByteKey& k, const unsigned char* p) {
    for (size_t i = 0; i < k.len; ++i) {
        if ((p[i] | k.mask[i]) != k.key[i]) return false;
    }
    return true;
}

} // namespace

void ByteKey_Init(ByteKey* k, const std::string& bytes, bool fold) {
    k->key = reinterpret_cast<const unsigned char*>(bytes.data());
    k->len = bytes.size();
    for (size_t i = 0; i < k->len; ++i) {
        k->mask[i] = fold && IsAsciiLetter(k->key[i]) ? 0x20 : 0;
    }
}

// The first place at or after `from` where the key lies in the bytes, or
// SIZE_MAX. The vector pass compares the key's first and last bytes at sixteen
// places at once and checks the whole key only where both agree.
size_t ByteKey_Find(const ByteKey& k, const char* text, size_t n, size_t from) {
    if (k.len == 0 || n < k.len || from > n - k.len) return SIZE_MAX;
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    const size_t last = k.len - 1;
    const size_t stop = n - k.len; // the last place a match may start
    size_t i = from;
    if (stop - from >= Lanes) {
        const Bytes16 m0 = Splat(k.mask[0]), c0 = Splat(k.key[0]);
        const Bytes16 mL = Splat(k.mask[last]), cL = Splat(k.key[last]);
        for (; i + Lanes <= stop + 1; i += Lanes) {
            Bytes16 hit = ((Load16(text + i) | m0) == c0) & ((Load16(text + i + last) | mL) == cL);
            if (!AnyLane(hit)) continue;
            for (size_t j = 0; j < Lanes; ++j) {
                if (hit[j] != 0 && ByteKey_At(k, u + i + j)) return i + j;
            }
        }
    }
    for (; i <= stop; ++i) {
        if (ByteKey_At(k, u + i)) return i;
    }
    return SIZE_MAX;
}

bool HasHighByte(const char* p, size_t n) {
    size_t i = 0;
    uint64_t acc = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        acc |= w;
    }
    for (; i < n; ++i) acc |= static_cast<unsigned char>(p[i]);
    return (acc & 0x8080808080808080ull) != 0;
}

namespace {

// ---- Characters ---------------------------------------------------------------

// Where a match in a line lies in cells, as the pager shows the line.
void PlaceInCells(std::string_view line, FindMatch* m) {
    std::string_view before = line.substr(0, static_cast<size_t>(m->byte));
    std::string_view hit = line.substr(static_cast<size_t>(m->byte), static_cast<size_t>(m->bytes));
    bool plain = !HasHighByte(line.data(), static_cast<size_t>(m->byte + m->bytes)) &&
                 std::memchr(line.data(), '\t', static_cast<size_t>(m->byte + m->bytes)) == nullptr;
    if (plain) {
        m->col = m->byte;
        m->cols = m->bytes;
        return;
    }
    m->col = Text_ColumnsFrom(before, 0);
    m->cols = Text_ColumnsFrom(hit, m->col) - m->col;
}

// A line taken apart into characters (folded when asked), with the byte where
// each begins and, past the last, the line's length.
struct Chars {
    std::u32string ch;
    std::vector<size_t> at;
};

void Chars_Fill(Chars* c, std::string_view line, bool fold) {
    c->ch.clear();
    c->at.clear();
    for (size_t pos = 0; pos < line.size();) {
        char32_t ch = 0;
        size_t n = Text_Decode(line, pos, &ch);
        c->ch.push_back(fold ? Text_Fold(ch) : ch);
        c->at.push_back(pos);
        pos += n;
    }
    c->at.push_back(line.size());
}

bool FindChars(const FindPattern& p, std::string_view line, size_t from, FindMatch* out) {
    Chars c;
    Chars_Fill(&c, line, p.foldCase);
    const size_t m = p.key.size();
    for (size_t i = 0; i + m <= c.ch.size(); ++i) {
        if (c.at[i] < from) continue;
        if (std::char_traits<char32_t>::compare(c.ch.data() + i, p.key.data(), m) != 0) continue;
        out->byte = static_cast<int>(c.at[i]);
        out->bytes = static_cast<int>(c.at[i + m] - c.at[i]);
        return true;
    }
    return false;
}

} // namespace

namespace {
int64_t Preparations = 0;
} // namespace

int64_t Find_Preparations() { return Preparations; }

FindPattern Find_Prepare(std::string_view pattern) {
    ++Preparations;
    FindPattern p{};
    bool capital = false;
    int count = 0;
    for (size_t pos = 0; pos < pattern.size() && count < Find_PatternMax;) {
        char32_t ch = 0;
        size_t n = Text_Decode(pattern, pos, &ch);
        if (ch >= 0x20 || ch == '\t') {
            p.text.append(pattern.substr(pos, n));
            p.key.push_back(ch);
            capital = capital || Text_IsUpper(ch);
            ++count;
        }
        pos += n;
    }
    p.foldCase = !capital;
    p.ascii = true;
    for (char32_t& ch : p.key) {
        if (p.foldCase) ch = Text_Fold(ch);
        if (ch >= 0x80) p.ascii = false;
    }
    if (p.ascii) {
        for (char32_t ch : p.key) p.bytes.push_back(static_cast<char>(ch));
    }
    return p;
}

bool Find_IsEmpty(const FindPattern& p) { return p.key.empty(); }

bool Find_InLine(const FindPattern& p, std::string_view line, size_t from, FindMatch* out) {
    if (p.key.empty() || from > line.size()) return false;
    // An ASCII key in an ASCII line: no character of the line folds to
    // another ASCII one, so bytes decide.
    if (p.ascii && !HasHighByte(line.data() + from, line.size() - from)) {
        ByteKey k;
        ByteKey_Init(&k, p.bytes, p.foldCase);
        size_t at = ByteKey_Find(k, line.data(), line.size(), from);
        if (at == SIZE_MAX) return false;
        out->byte = static_cast<int>(at);
        out->bytes = static_cast<int>(k.len);
    } else if (!FindChars(p, line, from, out)) {
        return false;
    }
    PlaceInCells(line, out);
    return true;
}

std::vector<FindMatch> Find_InLinesPrepared(const char* const* lines, const FindPattern& p) {
    std::vector<FindMatch> out;
    if (lines == nullptr || p.key.empty()) return out;
    for (int i = 0; lines[i] != nullptr; ++i) {
        std::string_view line(lines[i]);
        FindMatch m{};
        for (size_t from = 0; Find_InLine(p, line, from, &m);) {
            m.line = i;
            out.push_back(m);
            from = static_cast<size_t>(m.byte + (m.bytes > 0 ? m.bytes : 1));
        }
    }
    return out;
}

std::vector<FindMatch> Find_InLines(const char* const* lines, std::string_view pattern) {
    return Find_InLinesPrepared(lines, Find_Prepare(pattern));
}

int Find_FirstFrom(const std::vector<FindMatch>& matches, int line) {
    if (matches.empty()) return -1;
    auto it = std::lower_bound(matches.begin(), matches.end(), line,
                               [](const FindMatch& m, int l) { return m.line < l; });
    return it == matches.end() ? 0 : static_cast<int>(it - matches.begin());
}

int Find_Step(const std::vector<FindMatch>& matches, int current, bool forward, bool* wrapped) {
    if (wrapped != nullptr) *wrapped = false;
    int n = static_cast<int>(matches.size());
    if (n == 0) return -1;
    if (current < 0 || current >= n) return forward ? 0 : n - 1;
    int next = current + (forward ? 1 : -1);
    if (next < 0 || next >= n) {
        if (wrapped != nullptr) *wrapped = true;
        next = forward ? 0 : n - 1;
    }
    return next;
}

// The pattern made to ignore case whatever it holds.
void Find_FoldAlways(FindPattern* p) {
    if (p->foldCase) return;
    p->foldCase = true;
    p->ascii = true;
    p->bytes.clear();
    for (char32_t& ch : p->key) {
        ch = Text_Fold(ch);
        if (ch >= 0x80) p->ascii = false;
    }
    if (p->ascii) {
        for (char32_t ch : p->key) p->bytes.push_back(static_cast<char>(ch));
    }
}
