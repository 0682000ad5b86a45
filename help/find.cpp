// Find_: matching a pattern in lines, in every screen of the help file, and a
// screen name given loosely.
#include "help/find.h"

#include "base/rank.h"
#include "base/text.h"
#include "help/scan.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdio>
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

// An ASCII key ready for the byte scan: each byte compared after OR-ing its
// mask (0x20 for a letter when case is ignored, which makes A and a alike).
struct ByteKey {
    const unsigned char* key;
    size_t len;
    unsigned char mask[Find_PatternMax];
};

void ByteKey_Init(ByteKey* k, const std::string& bytes, bool fold) {
    k->key = reinterpret_cast<const unsigned char*>(bytes.data());
    k->len = bytes.size();
    for (size_t i = 0; i < k->len; ++i) {
        k->mask[i] = fold && IsAsciiLetter(k->key[i]) ? 0x20 : 0;
    }
}

bool ByteKey_At(const ByteKey& k, const unsigned char* p) {
    for (size_t i = 0; i < k.len; ++i) {
        if ((p[i] | k.mask[i]) != k.key[i]) return false;
    }
    return true;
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

FindPattern Find_Prepare(std::string_view pattern) {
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

// ---- Searching one screen -------------------------------------------------------

namespace {

constexpr int ScreensPerService = 1024;

struct Search {
    FindPattern pattern;
    ByteKey key;
    bool bom = false;
    TextFile* file = nullptr;
    int64_t size = 0;
};

// True when the text of the screen ends at `regionEnd` or before it: the bytes
// just before are a keyword line, or regionEnd is the end of the file.
bool EndsByRegion(const char* textBegin, size_t regionLen, bool fileEnd) {
    if (fileEnd) return true;
    static const std::string_view Tails[] = {"::SCREEN\n", "::SCREEN\r\n", "::MENU\n",
                                             "::MENU\r\n", "::END\n",      "::END\r\n"};
    for (std::string_view tail : Tails) {
        if (regionLen < tail.size()) continue;
        size_t at = regionLen - tail.size();
        if (std::memcmp(textBegin + at, tail.data(), tail.size()) != 0) continue;
        // At the start of the text, or after a line feed: a line of its own.
        if (at == 0 || textBegin[at - 1] == '\n') return true;
    }
    return false;
}

// Under the case folding only three characters outside ASCII fold onto ASCII
// letters: U+0130, U+017F and U+212A. Where none of them is, an ASCII key
// matches the bytes exactly where it matches the text as shown.
bool MayFoldOntoAscii(const char* p, size_t n) {
    // One search for each lead byte (C4 B0, C5 BF, E2 84 AA), which the
    // library makes as fast as the bytes can be read.
    static const std::string_view Folding[] = {"\xC4\xB0", "\xC5\xBF", "\xE2\x84\xAA"};
    for (std::string_view seq : Folding) {
        for (const char* at = p; at < p + n;) {
            const void* hit = std::memchr(at, seq[0], static_cast<size_t>(p + n - at));
            if (hit == nullptr) break;
            at = static_cast<const char*>(hit);
            if (static_cast<size_t>(p + n - at) >= seq.size() &&
                std::memcmp(at, seq.data(), seq.size()) == 0)
                return true;
            ++at;
        }
    }
    return false;
}

// Bytes alone tell that the text holds no match: the stretch up to the next
// recorded screen is in one view of the file, the text ends within it, it has
// no match in its bytes (which hold every match its lines could have), and no
// character outside ASCII that could fold onto the key.
bool NoMatchInBytes(Search& s, int64_t textStart, int64_t nextOffset) {
    if (!s.pattern.ascii || nextOffset < textStart) return false;
    if (nextOffset - textStart > static_cast<int64_t>(File_ViewMax)) return false;
    size_t region = static_cast<size_t>(nextOffset - textStart);
    size_t avail = 0;
    const char* p = File_View(s.file, textStart, region, &avail);
    if (p == nullptr || avail < region) return false;
    bool fileEnd = nextOffset >= s.size;
    if (s.pattern.foldCase && MayFoldOntoAscii(p, region)) return false;
    // Link markup splits the shown text and holds names it does not show.
    if (HelpState.links && std::memchr(p, '{', region) != nullptr) return false;
    return EndsByRegion(p, region, fileEnd) && ByteKey_Find(s.key, p, region, 0) == SIZE_MAX;
}

void PlaceName(const FindPattern& p, std::string_view name, FindHit* hit) {
    FindMatch m{};
    if (!Find_InLine(p, name, 0, &m)) return;
    hit->nameCol = static_cast<int16_t>(std::min(m.col, int{INT16_MAX}));
    hit->nameCols = static_cast<int16_t>(std::min(m.cols, int{INT16_MAX}));
}

// The name and the text as the page shows them, read through the scanner: the
// first text line that holds the pattern. False when the name line is not the
// record's.
bool MatchShown(Search& s, const HelpScreen* screen, FindHit* hit) {
    HelpScan scan;
    HelpScan_BeginScreen(&scan, s.file, screen->offset, s.bom, HelpState.links);
    HelpEvent e;
    if (!HelpScan_Next(&scan, &e) || e.kind != HelpEventKind::ScreenName ||
        e.raw != std::string_view(screen->name))
        return false;
    PlaceName(s.pattern, HelpScan_Shown(&e), hit);
    for (int32_t line = 0; HelpScan_Next(&scan, &e) && e.kind != HelpEventKind::PartEnd;) {
        if (e.kind != HelpEventKind::ScreenText) continue;
        FindMatch m{};
        if (Find_InLine(s.pattern, HelpScan_Shown(&e), 0, &m)) {
            hit->line = line;
            hit->col = m.col;
            hit->cols = m.cols;
            hit->byte = m.byte;
            break;
        }
        ++line;
    }
    return true;
}

enum class Outcome { Skipped, Searched };

// One screen: its name line checked at its offset, then its text searched by
// its bytes where they tell, else line by line as the page shows it.
Outcome SearchScreen(Search& s, const HelpScreen* screen, int64_t nextOffset, FindHit* hit) {
    FileLine name{};
    size_t nameLen = std::strlen(screen->name);
    if (screen->offset < 0 || !File_Seek(s.file, screen->offset) ||
        !File_ReadLineIn(s.file, HelpScan_ReadSize, &name) || name.length != nameLen ||
        std::memcmp(name.text, screen->name, nameLen) != 0)
        return Outcome::Skipped;
    const int64_t textStart = File_Tell(s.file);
    *hit = FindHit{screen, -1, -1, -1, -1, -1, -1};
    if (!HasHighByte(screen->name, nameLen) && NoMatchInBytes(s, textStart, nextOffset)) {
        PlaceName(s.pattern, screen->name, hit);
        return Outcome::Searched;
    }
    return MatchShown(s, screen, hit) ? Outcome::Searched : Outcome::Skipped;
}

// The screens in the order their offsets lie in the file (file order, unless
// an index listed them otherwise), so the file is read forward.
std::vector<uint32_t> OffsetOrder(const std::vector<const HelpScreen*>& list) {
    std::vector<uint32_t> order(list.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    bool sorted = true;
    for (size_t i = 1; i < list.size() && sorted; ++i) {
        sorted = list[i - 1]->offset <= list[i]->offset;
    }
    if (!sorted) {
        std::stable_sort(order.begin(), order.end(), [&list](uint32_t a, uint32_t b) {
            return list[a]->offset < list[b]->offset;
        });
    }
    return order;
}

// For each place in offset order, the first recorded offset past its screen's,
// or the file's size.
std::vector<int64_t> NextOffsets(const std::vector<const HelpScreen*>& list,
                                 const std::vector<uint32_t>& order, int64_t size) {
    std::vector<int64_t> next(order.size(), size);
    for (size_t k = order.size(); k-- > 1;) {
        int64_t own = list[order[k - 1]]->offset, after = list[order[k]]->offset;
        next[k - 1] = after > own ? after : next[k];
    }
    return next;
}

bool AddHit(const FindHit& hit, uint32_t listIndex, std::vector<FindHit>* names,
            std::vector<uint32_t>* nameAt, std::vector<FindHit>* texts,
            std::vector<uint32_t>* textAt) {
    if (hit.nameCol >= 0) {
        names->push_back(hit);
        nameAt->push_back(listIndex);
        return true;
    }
    if (hit.line >= 0) {
        texts->push_back(hit);
        textAt->push_back(listIndex);
        return true;
    }
    return false;
}

// Puts hits found in file-offset order back into list order.
void ToListOrder(std::vector<FindHit>* hits, std::vector<uint32_t>* at) {
    if (std::is_sorted(at->begin(), at->end())) return;
    std::vector<uint32_t> perm(hits->size());
    for (uint32_t i = 0; i < perm.size(); ++i) perm[i] = i;
    std::sort(perm.begin(), perm.end(),
              [at](uint32_t a, uint32_t b) { return (*at)[a] < (*at)[b]; });
    std::vector<FindHit> sorted;
    sorted.reserve(hits->size());
    for (uint32_t i : perm) sorted.push_back((*hits)[i]);
    hits->swap(sorted);
}

} // namespace

FindResults Find_AllScreens(std::string_view pattern, FindProgress progress, void* context) {
    return Find_AllScreensPrepared(Find_Prepare(pattern), progress, context);
}

FindResults Find_AllScreensPrepared(const FindPattern& pattern, FindProgress progress,
                                    void* context) {
    FindResults r;
    Search s;
    s.pattern = pattern;
    if (Find_IsEmpty(s.pattern) || HelpState.screenHead == nullptr) return r;
    ByteKey_Init(&s.key, s.pattern.bytes, s.pattern.foldCase);
    // The file the pages are read from, also when another was renamed over its path.
    s.file = HelpState.helpFile;
    s.size = s.file != nullptr ? File_Size(s.file) : -1;
    if (s.file == nullptr || s.size < 0) {
        r.readable = false;
        return r;
    }
    File_Forget(s.file); // the file as it is now, not as the pages last read it
    s.bom = HelpScan_HasBom(s.file);

    std::vector<const HelpScreen*> list;
    for (const HelpScreen* sc = HelpState.screenHead; sc != nullptr; sc = sc->next)
        list.push_back(sc);
    std::vector<uint32_t> order = OffsetOrder(list);
    std::vector<int64_t> nexts = NextOffsets(list, order, s.size);
    std::vector<FindHit> names, texts;
    std::vector<uint32_t> nameAt, textAt;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k % ScreensPerService == 0) {
            Plat_ServicePoint();
            int64_t done = list[order[k]]->offset;
            if (progress != nullptr && !progress(context, done, s.size)) {
                r.complete = false;
                break;
            }
        }
        const HelpScreen* screen = list[order[k]];
        int64_t next = nexts[k];
        FindHit hit{};
        if (SearchScreen(s, screen, next, &hit) == Outcome::Skipped) {
            ++r.skipped;
            continue;
        }
        ++r.searched;
        AddHit(hit, order[k], &names, &nameAt, &texts, &textAt);
    }
    ToListOrder(&names, &nameAt);
    ToListOrder(&texts, &textAt);
    r.nameHits = names.size();
    r.hits = std::move(names);
    r.hits.insert(r.hits.end(), texts.begin(), texts.end());
    r.hits.shrink_to_fit();
    return r;
}

size_t Find_ResultsBytes(const FindResults& r) { return r.hits.capacity() * sizeof(FindHit); }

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

// ---- Loose names ------------------------------------------------------------------

namespace {

// The name as shown, folded for ranking into *out, whose room is reused.
void FoldName(std::string* out, const char* name) {
    std::string_view view(name);
    if (!HasHighByte(view.data(), view.size())) {
        Rank_FoldInto(out, view);
        return;
    }
    Rank_FoldInto(out, Text_FromPart(view, Text_PartIsUtf8(view.data(), view.size(), false)));
}

} // namespace

LooseName Find_ScreenByLooseName(const char* name) {
    LooseName out;
    if (name == nullptr || *name == '\0') return out;
    if (const HelpScreen* exact = Help_FindScreen(name)) {
        out.kind = FindLoose::Exact;
        out.screen = exact;
        return out;
    }
    std::string text = Rank_Fold(name);
    if (text.find_first_not_of(' ') == std::string::npos) return out;
    // Ranked as the go-to box ranks: a name equal ignoring case, then those
    // that start with it, a word that starts with it, hold it, hold its letters.
    std::array<std::vector<const HelpScreen*>, 5> ranks;
    std::string folded;
    size_t seen = 0;
    bool asciiText = !HasHighByte(text.data(), text.size());
    for (const HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        if ((++seen & 4095) == 0) Plat_ServicePoint();
        std::string_view bytes(s->name);
        RankClass c = RankClass::None;
        if (asciiText && !HasHighByte(bytes.data(), bytes.size())) {
            c = Rank_ClassifyAscii(bytes, text);
        } else {
            FoldName(&folded, s->name);
            c = Rank_Classify(folded, text);
        }
        if (c == RankClass::Equal) {
            out.kind = FindLoose::NoCase;
            out.screen = s;
            return out;
        }
        if (c != RankClass::None) ranks[static_cast<size_t>(c)].push_back(s);
    }
    const auto& starting = ranks[static_cast<size_t>(RankClass::Prefix)];
    if (starting.size() == 1) {
        out.kind = FindLoose::OnlyStart;
        out.screen = starting.front();
        return out;
    }
    for (const auto& r : ranks) out.candidates.insert(out.candidates.end(), r.begin(), r.end());
    if (!out.candidates.empty()) out.kind = FindLoose::List;
    return out;
}

// ---- A screen a link names -------------------------------------------------------

namespace {

// A record's name folded as `tavrino NAME` folds names: two names equal
// ignoring case have the same key.
std::string NameKey(const char* name) {
    std::string key;
    FoldName(&key, name);
    return key;
}

uint32_t KeyHash(std::string_view key) {
    uint32_t h = 2166136261u;
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Every screen by the hash of its folded name, in file order within a hash;
// made on the first look-up that needs it and again when the records change.
// A link that names its screen exactly never needs it.
struct FoldIndex {
    uint64_t version = UINT64_MAX;
    const HelpScreen* head = nullptr;
    std::vector<std::pair<uint32_t, const HelpScreen*>> byHash;
};
FoldIndex Folded;

void Folded_Build() {
    Folded.byHash.clear();
    for (const HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        if (Folded.byHash.size() % 4096 == 0) Plat_ServicePoint();
        Folded.byHash.emplace_back(KeyHash(NameKey(s->name)), s);
    }
    // Stable: within one hash the screens stay in file order.
    std::stable_sort(Folded.byHash.begin(), Folded.byHash.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Folded.version = Help_ScreensVersion();
    Folded.head = HelpState.screenHead;
}

const HelpScreen* Folded_Find(std::string_view name) {
    if (Folded.version != Help_ScreensVersion() || Folded.head != HelpState.screenHead)
        Folded_Build();
    std::string key = Rank_Fold(name);
    uint32_t h = KeyHash(key);
    auto at = std::lower_bound(Folded.byHash.begin(), Folded.byHash.end(), h,
                               [](const auto& e, uint32_t v) { return e.first < v; });
    for (; at != Folded.byHash.end() && at->first == h; ++at) {
        if (NameKey(at->second->name) == key) return at->second;
    }
    return nullptr;
}

} // namespace

const HelpScreen* Find_ScreenNamed(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string text(name);
    if (const HelpScreen* exact = Help_FindScreen(text.c_str())) return exact;
    std::string cp437;
    if (HasHighByte(text.data(), text.size()) && Text_AppendAsCp437(&cp437, text)) {
        if (const HelpScreen* exact = Help_FindScreen(cp437.c_str())) return exact;
    }
    return Folded_Find(name);
}
