// Find_: every screen of the help file that holds a pattern, and a screen
// name given loosely; the matching itself is base/match.
#include "help/find.h"

#include "base/rank.h"
#include "base/text.h"
#include "help/scan.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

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
