#include "help/scan.h"

#include "base/str.h"
#include "base/text.h"
#include "help/part.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

namespace {

// Past this many lines a menu block only ignores lines, so its counter stops.
constexpr int IndexCap = 1000;

template <size_t N> bool Is(std::string_view line, const char (&keyword)[N]) {
    return line.size() == N - 1 && std::memcmp(line.data(), keyword, N - 1) == 0;
}

// The part being read has ended: a PartEnd mark with its encoding, and the
// pieces of it still held are told the encoding; the next part starts afresh.
void MarkPartEnd(HelpScan* s, HelpSection section) {
    bool utf8 = s->bom || (s->partHigh && s->partValid && s->checkCarry.empty());
    if (!s->checkCarry.empty()) {
        // A character the part's last piece cut is never completed.
        for (size_t i = s->pieces.size(); i-- > 0;) {
            if (s->pieces[i].kind == HelpEventKind::PartEnd) break;
            s->pieces[i].valid = false;
            break;
        }
    }
    for (size_t i = s->pieces.size(); i-- > 0;) {
        if (s->pieces[i].kind == HelpEventKind::PartEnd) break;
        s->pieces[i].utf8 = utf8;
    }
    HelpScanPiece mark{};
    mark.kind = HelpEventKind::PartEnd;
    mark.section = section;
    mark.line = s->line;
    mark.piece = s->piece;
    mark.utf8 = utf8;
    s->pieces.push_back(mark);
    s->partHigh = false;
    s->partValid = true;
    s->checkCarry.clear();
}

// What the piece is, from where the reading stands; moves the reading on.
// True when the piece ends the part being read.
bool Classify(HelpScan* s, HelpScanPiece* p, std::string_view raw) {
    p->section = s->section;
    if (s->section == HelpSection::AfterEnd) {
        p->kind = HelpEventKind::AfterEnd;
        return false;
    }
    if (s->expectName) {
        s->expectName = false;
        s->inScreen = true;
        p->kind = HelpEventKind::ScreenName;
        return false;
    }
    HelpKeyword k = raw.size() >= 5 && raw[0] == ':' ? HelpScan_Keyword(raw) : HelpKeyword::None;
    p->keyword = k;
    switch (s->section) {
    case HelpSection::Header:
        if (k == HelpKeyword::Menu) {
            s->section = HelpSection::Menus;
            s->menuIndex = 0;
        }
        if (k == HelpKeyword::Links) s->links = true;
        if (k == HelpKeyword::LoadMessage || k == HelpKeyword::LastLine ||
            k == HelpKeyword::Intro || k == HelpKeyword::Links || k == HelpKeyword::Menu) {
            p->kind = HelpEventKind::Keyword;
            return false;
        }
        break;
    case HelpSection::Menus:
        if (k == HelpKeyword::Menu) {
            s->menuIndex = 0;
            p->kind = HelpEventKind::Keyword;
            return false;
        }
        break;
    case HelpSection::Screens: break;
    case HelpSection::AfterEnd: break;
    }
    bool ends =
        s->section == HelpSection::Screens ? HelpScan_EndsText(k) : k == HelpKeyword::Screen;
    if (ends) {
        p->kind = HelpEventKind::Keyword;
        s->inScreen = false;
        if (k == HelpKeyword::Screen) {
            s->section = HelpSection::Screens;
            s->expectName = true;
        } else if (k == HelpKeyword::End) {
            s->section = HelpSection::AfterEnd;
        }
        return true;
    }
    switch (s->section) {
    case HelpSection::Header: p->kind = HelpEventKind::HeaderText; break;
    case HelpSection::Menus:
        p->kind = s->menuIndex == 0 ? HelpEventKind::MenuTitle : HelpEventKind::MenuItem;
        p->index = s->menuIndex;
        if (s->menuIndex < IndexCap) ++s->menuIndex;
        break;
    case HelpSection::Screens:
        p->kind = s->inScreen ? HelpEventKind::ScreenText : HelpEventKind::OutsideText;
        break;
    case HelpSection::AfterEnd: break;
    }
    return false;
}

// Whether the piece, after the start of a character the piece before cut off,
// is well-formed UTF-8; what this piece's end cuts is kept for the next one.
bool ValidPiece(std::string* carry, const char* text, size_t length, bool ended) {
    if (carry->empty()) {
        size_t whole = ended ? length : Text_SafeCut(text, length);
        bool valid = Plat_Utf8Valid(text, whole);
        carry->assign(text + whole, length - whole);
        return valid;
    }
    carry->append(text, length);
    size_t whole = ended ? carry->size() : Text_SafeCut(carry->data(), carry->size());
    bool valid = Plat_Utf8Valid(carry->data(), whole);
    carry->erase(0, whole);
    return valid;
}

// Reads the next pieces: one while the part is ASCII (or UTF-8 by the mark),
// else up to the end of the part, whose encoding the rest of it waits for; a
// keyword line that ends the part comes after its PartEnd.
void ReadAhead(HelpScan* s) {
    s->bytes.clear();
    s->pieces.clear();
    s->next = 0;
    bool afterEnd = s->section == HelpSection::AfterEnd;
    bool hold = false;
    while (!s->atEnd) {
        // The piece before is taken out of the file's buffer, which the next
        // read may overwrite.
        HelpScan_Detach(s);
        FileLine in{};
        int64_t offset = File_Tell(s->file);
        if (!File_ReadLineIn(s->file, HelpScan_ReadSize, &in)) {
            s->atEnd = true;
            if (!afterEnd) MarkPartEnd(s, s->section);
            break;
        }
        std::string_view raw(in.text, in.length);
        if (offset == 0 && s->bom && raw.size() >= Text_BomSize) raw.remove_prefix(Text_BomSize);
        ++s->piece;
        if (s->lineEnded) ++s->line;
        s->lineEnded = in.ended || in.length < HelpScan_PieceMax;
        HelpScanPiece p{};
        p.line = s->line;
        p.piece = s->piece;
        p.offset = offset;
        p.length = raw.size();
        p.tab = in.tab;
        p.ended = in.ended;
        p.cut = !in.ended && in.length == HelpScan_PieceMax;
        p.high = Part_HasHigh(raw.data(), raw.size());
        p.valid = true;
        p.utf8 = s->bom;
        bool ends = Classify(s, &p, raw);
        if (ends) MarkPartEnd(s, p.section);
        if (!ends && !afterEnd && (p.high || !s->checkCarry.empty())) {
            s->partHigh = s->partHigh || p.high;
            p.valid = ValidPiece(&s->checkCarry, raw.data(), raw.size(), p.ended);
            s->partValid = s->partValid && p.valid;
            // Without the mark the encoding waits for the part's end; with it,
            // only a cut character waits for the piece that ends it.
            hold = hold || !s->bom;
        }
        p.direct = raw.data();
        s->pieces.push_back(p);
        if (ends || afterEnd) break;
        if (!hold && s->checkCarry.empty()) break;
    }
}

// The columns UTF-8 text takes at most: one for each character of one or two
// bytes, two for a longer one; eight bytes at a time, counting the bytes that
// continue a character and those that start one of three or four bytes.
size_t Utf8ColumnsAtMost(std::string_view text) {
    constexpr uint64_t Low = 0x0101010101010101ull;
    size_t cols = text.size(), i = 0;
    uint64_t w = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::memcpy(&w, text.data() + i, 8);
        uint64_t continues = (w >> 7) & ~(w >> 6) & Low;
        uint64_t longLead = (w >> 7) & (w >> 6) & (w >> 5) & Low;
        cols = cols - static_cast<size_t>(__builtin_popcountll(continues)) +
               static_cast<size_t>(__builtin_popcountll(longLead));
    }
    for (; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) == 0x80) --cols;
        if (b >= 0xE0) ++cols;
    }
    return cols;
}

} // namespace

void HelpScan_Detach(HelpScan* s) {
    if (s->pieces.empty() || s->pieces.back().direct == nullptr) return;
    HelpScanPiece& last = s->pieces.back();
    last.start = s->bytes.size();
    s->bytes.append(last.direct, last.length);
    last.direct = nullptr;
}

namespace {

// A fresh event that keeps the room its texts had, so a long pass makes no
// heap block a line.
void Reset(HelpEvent* e) {
    std::string carry = std::move(e->carry), shown = std::move(e->shownText);
    carry.clear();
    shown.clear();
    *e = HelpEvent{};
    e->carry = std::move(carry);
    e->shownText = std::move(shown);
}

} // namespace

HelpKeyword HelpScan_Keyword(std::string_view line) {
    if (line.size() < 5 || line[0] != ':' || line[1] != ':') return HelpKeyword::None;
    if (Is(line, "::SCREEN")) return HelpKeyword::Screen;
    if (Is(line, "::MENU")) return HelpKeyword::Menu;
    if (Is(line, "::END")) return HelpKeyword::End;
    if (Is(line, "::LOAD_MESSAGE")) return HelpKeyword::LoadMessage;
    if (Is(line, "::LAST_LINE")) return HelpKeyword::LastLine;
    if (Is(line, "::INTRO")) return HelpKeyword::Intro;
    if (Is(line, "::LINKS")) return HelpKeyword::Links;
    return HelpKeyword::None;
}

bool HelpScan_EndsText(HelpKeyword k) {
    return k == HelpKeyword::Screen || k == HelpKeyword::Menu || k == HelpKeyword::End;
}

int HelpScan_Columns(std::string_view raw, bool utf8) {
    if (!utf8) {
        int width = 0;
        for (char c : raw) width = Str_NextColumn(width, c);
        return width;
    }
    if (!Part_HasHigh(raw.data(), raw.size())) return Text_ColumnsFrom(raw, 0);
    return Text_ColumnsFrom(Text_FromPart(raw, true), 0);
}

bool HelpScan_HasBom(TextFile* file) {
    FileLine first{};
    return File_Seek(file, 0) && File_ReadLineIn(file, HelpScan_ReadSize, &first) &&
           Text_HasBom(std::string_view(first.text, first.length));
}

void HelpScan_Begin(HelpScan* s, TextFile* file) {
    *s = HelpScan{};
    s->file = file;
    s->bom = HelpScan_HasBom(file);
    File_Seek(file, 0);
}

void HelpScan_BeginScreen(HelpScan* s, TextFile* file, int64_t offset, bool bom, bool links) {
    *s = HelpScan{};
    s->file = file;
    s->bom = bom;
    s->links = links;
    s->section = HelpSection::Screens;
    s->expectName = true;
    if (!File_Seek(file, offset)) s->atEnd = true;
}

bool HelpScan_Next(HelpScan* s, HelpEvent* e) {
    if (s->doneEnd) return false;
    if (s->next >= s->pieces.size()) ReadAhead(s);
    Reset(e);
    if (s->next >= s->pieces.size()) {
        e->kind = HelpEventKind::End;
        e->section = s->section;
        e->line = s->line;
        e->piece = s->piece;
        e->offset = File_Tell(s->file);
        e->noName = s->expectName;
        s->doneEnd = true;
        return true;
    }
    const HelpScanPiece& p = s->pieces[s->next++];
    e->kind = p.kind;
    e->keyword = p.keyword;
    e->section = p.section;
    e->line = p.line;
    e->piece = p.piece;
    e->offset = p.offset;
    e->index = p.index;
    e->tab = p.tab;
    e->ended = p.ended;
    e->cut = p.cut;
    e->high = p.high;
    e->valid = p.valid;
    e->utf8 = p.utf8;
    e->linked = s->links && p.kind == HelpEventKind::ScreenText;
    if (p.kind == HelpEventKind::PartEnd) {
        s->carry.clear();
        return true;
    }
    e->raw = std::string_view(p.direct != nullptr ? p.direct : s->bytes.data() + p.start, p.length);
    e->used = p.length;
    if (p.section == HelpSection::AfterEnd || !p.utf8 || (!p.high && s->carry.empty())) return true;
    // A UTF-8 character that the end of a piece cut is shown whole at the
    // start of the next piece.
    if (s->carry.empty()) {
        if (!p.ended) e->used = Text_SafeCut(e->raw.data(), e->raw.size());
        s->carry.assign(e->raw.substr(e->used));
        return true;
    }
    std::string joined = s->carry;
    joined.append(e->raw);
    size_t whole = p.ended ? joined.size() : Text_SafeCut(joined.data(), joined.size());
    // Shown here: the first `whole` bytes of the carried bytes and the piece.
    e->carry = s->carry.substr(0, std::min(whole, s->carry.size()));
    e->used = whole - e->carry.size();
    s->carry.assign(joined, whole, std::string::npos);
    return true;
}

std::string_view HelpScan_Shown(HelpEvent* e) {
    if (e->shownMade) return e->shownText;
    e->shownMade = true;
    if (!e->high && e->carry.empty() && e->used == e->raw.size()) {
        e->shownText.assign(e->raw);
    } else {
        std::string bytes = e->carry;
        bytes.append(e->raw.substr(0, e->used));
        e->shownText = Text_FromPart(bytes, e->utf8);
    }
    if (e->linked && Links_May(e->shownText)) {
        LinkLine parsed;
        Links_Parse(e->shownText, &parsed);
        e->shownText = std::move(parsed.shown);
        e->links = std::move(parsed.links);
        e->unclosed = parsed.unclosed;
    }
    return e->shownText;
}

int HelpScan_Cols(HelpEvent* e) {
    if (e->cols >= 0) return e->cols;
    bool markup = e->linked && Links_May(e->raw);
    if (!e->high && e->carry.empty() && !e->tab && !markup && e->used == e->raw.size()) {
        e->cols = static_cast<int>(e->raw.size());
    } else {
        e->cols = Text_ColumnsFrom(HelpScan_Shown(e), 0);
    }
    return e->cols;
}

bool HelpScan_Wider(HelpEvent* e, int allowed) {
    // A line is never wider than its length but for its tabs, and a UTF-8
    // character takes at most a column for one or two bytes and two for more.
    size_t bound = e->raw.size() + e->carry.size();
    if (!e->tab && bound <= static_cast<size_t>(allowed)) return false;
    if (!e->tab && e->utf8 && e->high &&
        2 * e->carry.size() + Utf8ColumnsAtMost(e->raw) <= static_cast<size_t>(allowed))
        return false;
    return HelpScan_Cols(e) > allowed;
}
