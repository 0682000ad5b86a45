// Find_: matching a pattern in lines, in every screen of the help file, and a
// screen name given loosely.
#include "help/find.h"

#include "base/rank.h"
#include "base/text.h"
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

// ---- Reading the help file in blocks ------------------------------------------

namespace {

constexpr size_t BlockSize = size_t{4} << 20;
// More than any one line piece needs: 254 characters, a CR LF and the byte
// after a CR.
constexpr size_t PieceLookahead = 512;
constexpr int PieceChars = Help_LineSize - 2; // 254, as the loader reads them
constexpr unsigned char CtrlZ = 0x1A;
constexpr int ScreensPerService = 1024;

// A window of the file held in memory, moved on as the search goes. It reads
// the help file the pages are read from, through the same open file, so a
// search never reports what another file (one renamed over it) holds.
struct BlockReader {
    TextFile* file = nullptr;
    std::vector<char> buf;
    int64_t start = 0; // file offset of buf[0]
    size_t len = 0;
    bool atEnd = false; // the file has no bytes past the window
    int64_t size = 0;
};

bool Reader_Open(BlockReader* r, TextFile* file) {
    if (file == nullptr) return false;
    r->file = file;
    r->size = File_Size(file);
    if (r->size < 0) return false;
    r->buf.resize(BlockSize);
    return true;
}

void Reader_Close(BlockReader* r) { r->file = nullptr; }

bool Reader_SeekTo(BlockReader* r, int64_t pos) {
    if (pos < 0) return false;
    Plat_ServicePoint();
    r->start = pos;
    r->len = 0;
    r->atEnd = false;
    return true;
}

// Makes the bytes from `pos` on available, `need` of them where the file has
// so many: the window (the bytes from pos, `*avail` of them, all there are when
// the reader is at its end), or null when pos cannot be reached.
const char* Reader_At(BlockReader* r, int64_t pos, size_t need, size_t* avail) {
    *avail = 0;
    if (pos < r->start || pos > r->start + static_cast<int64_t>(r->len)) {
        if (!Reader_SeekTo(r, pos)) return nullptr;
    }
    size_t skip = static_cast<size_t>(pos - r->start);
    if (r->len - skip < need && !r->atEnd) {
        std::memmove(r->buf.data(), r->buf.data() + skip, r->len - skip);
        r->start = pos;
        r->len -= skip;
        skip = 0;
        if (need > r->buf.size()) r->buf.resize(need);
        Plat_ServicePoint();
        while (r->len < r->buf.size()) {
            size_t got = File_ReadAt(r->file, r->start + static_cast<int64_t>(r->len),
                                     r->buf.data() + r->len, r->buf.size() - r->len);
            r->len += got;
            if (got == 0) {
                r->atEnd = true;
                break;
            }
        }
    }
    *avail = r->len - skip;
    return r->buf.data() + skip;
}

// One line as the help file's text reader gives it (at most 254 characters,
// CR LF and LF ending it, a lone CR kept, Ctrl-Z ending the file, the text
// cut at its first NUL): its text lies at `text`, in the reader's window.
struct Piece {
    const char* text;
    size_t length;
};

struct LineCursor {
    BlockReader* reader;
    int64_t pos;
    bool ended = false; // a Ctrl-Z or the end of the file was met
};

bool Cursor_Next(LineCursor* c, Piece* out) {
    if (c->ended) return false;
    size_t avail = 0;
    const char* p = Reader_At(c->reader, c->pos, PieceLookahead, &avail);
    if (p == nullptr || avail == 0) {
        c->ended = true;
        return false;
    }
    size_t i = 0, chars = 0, textEnd = 0;
    bool any = false;
    while (chars < static_cast<size_t>(PieceChars) && i < avail) {
        auto b = static_cast<unsigned char>(p[i]);
        if (b == CtrlZ) {
            c->ended = true;
            break;
        }
        any = true;
        if (b == '\r' && i + 1 < avail && p[i + 1] == '\n') {
            textEnd = i;
            i += 2;
            chars = SIZE_MAX; // the line is complete
            break;
        }
        if (b == '\n') {
            textEnd = i;
            ++i;
            chars = SIZE_MAX;
            break;
        }
        ++i;
        ++chars;
        textEnd = i;
    }
    if (!any) {
        c->ended = true;
        return false;
    }
    c->pos += static_cast<int64_t>(i);
    const void* nul = std::memchr(p, '\0', textEnd);
    out->text = p;
    out->length = nul == nullptr ? textEnd : static_cast<size_t>(static_cast<const char*>(nul) - p);
    return true;
}

// ---- Searching one screen -------------------------------------------------------

struct Search {
    FindPattern pattern;
    ByteKey key;
    bool bom = false;
    BlockReader reader;
};

// Whether the part (name line and text) is UTF-8, read from `from` to `end`
// in pieces that never split a character.
bool PartIsUtf8(Search& s, int64_t from, int64_t end) {
    if (s.bom) return true;
    bool high = false, valid = true;
    std::string carry;
    for (int64_t pos = from; pos < end;) {
        size_t want = static_cast<size_t>(std::min<int64_t>(end - pos, int64_t{1} << 20));
        size_t avail = 0;
        const char* p = Reader_At(&s.reader, pos, want, &avail);
        if (p == nullptr || avail == 0) break;
        size_t n = std::min(avail, want);
        if (!HasHighByte(p, n) && carry.empty()) {
            pos += static_cast<int64_t>(n);
            continue;
        }
        high = true;
        carry.append(p, n);
        size_t cut = Text_SafeCut(carry.data(), carry.size());
        valid = valid && Text_IsValidUtf8(std::string_view(carry.data(), cut));
        carry.erase(0, cut);
        pos += static_cast<int64_t>(n);
        if (!valid) break;
    }
    if (!carry.empty()) valid = false;
    return high && valid;
}

// Where the text from `textStart` ends: at its keyword line, a Ctrl-Z or the
// end of the file.
int64_t TextEnd(Search& s, int64_t textStart) {
    LineCursor c{&s.reader, textStart};
    Piece piece{};
    for (int64_t at = c.pos;; at = c.pos) {
        if (!Cursor_Next(&c, &piece)) return c.pos;
        if (Help_EndsScreenText(piece.text, piece.length)) return at;
    }
}

// The first line of the text from `textStart` on that holds the pattern, into
// `hit`. Without `decode` only lines of ASCII are matched (they read alike
// whichever way the part is decoded), and the first other line stops the pass
// with `*needsDecode` set; with it every line is decoded as the part is (`utf8`).
void MatchText(Search& s, int64_t textStart, bool decode, bool utf8, FindHit* hit,
               bool* needsDecode) {
    LineCursor c{&s.reader, textStart};
    Piece piece{};
    std::string decoded;
    for (int32_t line = 0; Cursor_Next(&c, &piece); ++line) {
        if (Help_EndsScreenText(piece.text, piece.length)) return;
        std::string_view text(piece.text, piece.length);
        if (HasHighByte(piece.text, piece.length)) {
            if (!decode) {
                *needsDecode = true;
                return;
            }
            decoded = Text_FromPart(text, utf8);
            text = decoded;
        }
        FindMatch m{};
        if (Find_InLine(s.pattern, text, 0, &m)) {
            hit->line = line;
            hit->col = m.col;
            hit->cols = m.cols;
            hit->byte = m.byte;
            return;
        }
    }
}

void MatchName(Search& s, const HelpScreen* screen, int64_t textStart, FindHit* hit) {
    std::string_view name(screen->name);
    std::string decoded;
    if (HasHighByte(name.data(), name.size())) {
        decoded = Text_FromPart(name, PartIsUtf8(s, screen->offset, TextEnd(s, textStart)));
        name = decoded;
    }
    FindMatch m{};
    if (Find_InLine(s.pattern, name, 0, &m)) {
        hit->nameCol = static_cast<int16_t>(std::min(m.col, int{INT16_MAX}));
        hit->nameCols = static_cast<int16_t>(std::min(m.cols, int{INT16_MAX}));
    }
}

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

// Bytes alone tell that the text holds no match: the stretch up to the next
// recorded screen is in memory, the text ends within it, it has no match in
// its bytes (which hold every match its lines could have), and no character
// outside ASCII that could fold onto the key.
bool NoMatchInBytes(Search& s, int64_t textStart, int64_t nextOffset) {
    if (!s.pattern.ascii || nextOffset < textStart) return false;
    size_t region = static_cast<size_t>(nextOffset - textStart);
    if (region > BlockSize / 2) return false;
    size_t avail = 0;
    const char* p = Reader_At(&s.reader, textStart, region, &avail);
    if (p == nullptr || avail < region) return false;
    bool fileEnd = s.reader.atEnd && avail == region;
    if (s.pattern.foldCase && HasHighByte(p, region)) return false;
    return EndsByRegion(p, region, fileEnd) && ByteKey_Find(s.key, p, region, 0) == SIZE_MAX;
}

enum class Outcome { Skipped, Searched };

// One screen: its name line checked at its offset, then its text searched by
// its bytes where they tell, else line by line as the text reader reads it.
Outcome SearchScreen(Search& s, const HelpScreen* screen, int64_t nextOffset, FindHit* hit) {
    LineCursor c{&s.reader, screen->offset};
    Piece name{};
    size_t nameLen = std::strlen(screen->name);
    if (screen->offset < 0 || !Cursor_Next(&c, &name) || name.length != nameLen ||
        std::memcmp(name.text, screen->name, nameLen) != 0)
        return Outcome::Skipped;
    const int64_t textStart = c.pos;
    *hit = FindHit{screen, -1, -1, -1, -1, -1, -1};
    if (!NoMatchInBytes(s, textStart, nextOffset)) {
        bool needsDecode = false;
        MatchText(s, textStart, false, false, hit, &needsDecode);
        if (needsDecode) {
            bool utf8 = PartIsUtf8(s, screen->offset, TextEnd(s, textStart));
            MatchText(s, textStart, true, utf8, hit, &needsDecode);
        }
    }
    MatchName(s, screen, textStart, hit);
    return Outcome::Searched;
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
    FindResults r;
    Search s;
    s.pattern = Find_Prepare(pattern);
    if (Find_IsEmpty(s.pattern) || HelpState.screenHead == nullptr) return r;
    ByteKey_Init(&s.key, s.pattern.bytes, s.pattern.foldCase);
    if (!Reader_Open(&s.reader, HelpState.helpFile)) {
        r.readable = false;
        return r;
    }
    size_t avail = 0;
    const char* head = Reader_At(&s.reader, 0, Text_BomSize, &avail);
    s.bom = head != nullptr && Text_HasBom(std::string_view(head, avail));

    std::vector<const HelpScreen*> list;
    for (const HelpScreen* sc = HelpState.screenHead; sc != nullptr; sc = sc->next)
        list.push_back(sc);
    std::vector<uint32_t> order = OffsetOrder(list);
    std::vector<int64_t> nexts = NextOffsets(list, order, s.reader.size);
    std::vector<FindHit> names, texts;
    std::vector<uint32_t> nameAt, textAt;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k % ScreensPerService == 0) {
            Plat_ServicePoint();
            int64_t done = list[order[k]]->offset;
            if (progress != nullptr && !progress(context, done, s.reader.size)) {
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
    Reader_Close(&s.reader);
    ToListOrder(&names, &nameAt);
    ToListOrder(&texts, &textAt);
    r.nameHits = names.size();
    r.hits = std::move(names);
    r.hits.insert(r.hits.end(), texts.begin(), texts.end());
    r.hits.shrink_to_fit();
    return r;
}

size_t Find_ResultsBytes(const FindResults& r) { return r.hits.capacity() * sizeof(FindHit); }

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
