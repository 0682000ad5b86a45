/*
 * Scans two help files into outlines and compares them by position, since translated titles and
 * names cannot be matched as text. Names serve only to find, within one file, what an item or link
 * opens; the positions found are then compared across the files. HelpRef_File groups the links by
 * screen before HelpRef_Compare walks the menus and then the screens, adding its findings to the
 * caller's list.
 */
#include "help/reference.h"

#include <algorithm>
#include <unordered_map>

namespace {

enum class Opens { Nothing, Menu, Screen };

const char* OpensText(Opens o) {
    switch (o) {
    case Opens::Menu: return "a menu";
    case Opens::Screen: return "a screen";
    case Opens::Nothing: break;
    }
    return "nothing";
}

using LL = long long;

// The first menu and the first screen of each name, as the viewer finds them.
struct Names {
    std::unordered_map<std::string, size_t> menus;
    std::unordered_map<std::string, size_t> screens;
};

Names NamesOf(const HelpOutline& o) {
    Names n;
    // emplace leaves a name already present alone: of two menus titled alike at positions 2 and 5,
    // the map keeps 2.
    for (size_t i = 0; i < o.menus.size(); ++i) n.menus.emplace(o.menus[i].title, i);
    for (size_t i = 0; i < o.screens.size(); ++i) n.screens.emplace(o.screens[i].name, i);
    return n;
}

// A menu wins over a screen of the same name. `screen` is written only when the result is
// Opens::Screen, so callers must check that before using the position.
Opens OpensOf(const Names& n, const std::string& item, size_t* screen) {
    if (n.menus.count(item) != 0) return Opens::Menu;
    auto s = n.screens.find(item);
    if (s == n.screens.end()) return Opens::Nothing;
    *screen = s->second;
    return Opens::Screen;
}

struct Pair {
    const HelpRefFile& a; // the original
    const HelpRefFile& b; // the translation
    Names an;
    Names bn;
    DiagList* diag;
};

void CompareItems(Pair& p, const OutlineMenu& ma, const OutlineMenu& mb) {
    // The first item is the way back and opens nothing of the file.
    for (size_t j = 1; j < ma.items.size() && j < mb.items.size(); ++j) {
        const OutlineItem& ia = ma.items[j];
        const OutlineItem& ib = mb.items[j];
        size_t sa = 0;
        size_t sb = 0;
        Opens oa = OpensOf(p.an, ia.text, &sa);
        Opens ob = OpensOf(p.bn, ib.text, &sb);
        // The kinds must agree before positions mean anything: two menus are not compared further,
        // and two screens must stand at the same position in their own files.
        if (oa != ob) {
            Diag_Add(p.diag, ib.line, DiagLevel::Error, CheckText::RefItemKind, ib.text.c_str(),
                     OpensText(ob), ia.text.c_str(), OpensText(oa), p.a.path, LL{ia.line});
        } else if (oa == Opens::Screen && sa != sb) {
            // Positions count from 0 inside and from 1 in the message, so sb = 2 is reported as 3.
            Diag_Add(p.diag, ib.line, DiagLevel::Warning, CheckText::RefScreenOrder,
                     ib.text.c_str(), LL(sb + 1), ia.text.c_str(), LL(sa + 1), p.a.path,
                     LL{ia.line});
        }
    }
}

void CompareMenus(Pair& p) {
    const auto& a = p.a.outline.menus;
    const auto& b = p.b.outline.menus;
    if (a.size() != b.size()) {
        int64_t at = b.empty() ? 1 : b[std::min(a.size(), b.size() - 1)].line;
        int64_t their = a.empty() ? 1 : a[std::min(b.size(), a.size() - 1)].line;
        Diag_Add(p.diag, at, DiagLevel::Error, CheckText::RefMenuCount, LL(b.size()), LL(a.size()),
                 p.a.path, LL{their});
    }
    // Only positions both files have are compared, so a menu left out in the middle shifts the
    // later pairs and can bring further reports.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].items.size() != b[i].items.size()) {
            Diag_Add(p.diag, b[i].line, DiagLevel::Error, CheckText::RefItemCount,
                     b[i].title.c_str(), LL(b[i].items.size()), a[i].title.c_str(),
                     LL(a[i].items.size()), p.a.path, LL{a[i].line});
        }
        CompareItems(p, a[i], b[i]);
    }
}

void CompareLength(Pair& p, const OutlineScreen& sa, const OutlineScreen& sb) {
    // Count stands for no finding here.
    CheckText id = CheckText::Count;
    // Exactly half and exactly double still pass: for an original of 10 lines, 5 to 20 are
    // accepted, 4 is short and 21 is long.
    if (sb.lines * 2 < sa.lines) id = CheckText::RefScreenShort;
    if (sb.lines > sa.lines * 2) id = CheckText::RefScreenLong;
    if (id == CheckText::Count) return;
    Diag_Add(p.diag, sb.line, DiagLevel::Warning, id, sb.name.c_str(), LL{sb.lines}, LL{sa.lines},
             sa.name.c_str(), p.a.path, LL{sa.line});
}

// A link of the original's screen opens the screen at some position; the
// translation's screen at the same position links to the screen at that
// position of its own file.
void CompareLinks(Pair& p, size_t i) {
    const HelpRefLinks& la = p.a.links;
    const HelpRefLinks& lb = p.b.links;
    if (i >= la.size()) return;
    const auto& screens = p.b.outline.screens;
    for (const OutlineItem& link : la[i]) {
        auto target = p.an.screens.find(link.text);
        // A link to a name the original lacks, or to a position past the translation's last
        // screen, gives nothing to look for.
        if (target == p.an.screens.end() || target->second >= screens.size()) continue;
        const std::string& wanted = screens[target->second].name;
        bool found = false;
        // A translation without known links has an empty list here, so `found` stays false and the
        // link is reported. One matching link is enough for several links of the original to the
        // same screen.
        if (i < lb.size()) {
            for (const OutlineItem& own : lb[i]) found = found || own.text == wanted;
        }
        if (found) continue;
        Diag_Add(p.diag, screens[i].line, DiagLevel::Warning, CheckText::RefLinkMissing,
                 screens[i].name.c_str(), LL(target->second + 1), wanted.c_str(),
                 p.a.outline.screens[i].name.c_str(), p.a.path, LL{link.line});
    }
}

void CompareScreens(Pair& p) {
    const auto& a = p.a.outline.screens;
    const auto& b = p.b.outline.screens;
    if (a.size() != b.size()) {
        int64_t at = b.empty() ? 1 : b[std::min(a.size(), b.size() - 1)].line;
        int64_t their = a.empty() ? 1 : a[std::min(b.size(), a.size() - 1)].line;
        Diag_Add(p.diag, at, DiagLevel::Warning, CheckText::RefScreenCount, LL(b.size()),
                 LL(a.size()), p.a.path, LL{their});
    }
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        CompareLength(p, a[i], b[i]);
        CompareLinks(p, i);
    }
}

} // namespace

void HelpRef_Compare(const HelpRefFile& original, const HelpRefFile& translation, DiagList* diag) {
    // The name maps are built once for both walks; the Pair only refers to the two files, which
    // must outlive it.
    Pair p{original, translation, NamesOf(original.outline), NamesOf(translation.outline), diag};
    CompareMenus(p);
    CompareScreens(p);
}

namespace {

// The links the scan found, by the screen that holds them.
void TakeLinks(HelpRefFile* f) {
    if (f->outline.links.empty()) return;
    // One list for each screen, even one without links, so that a screen's position can index
    // `links` directly.
    f->links.assign(f->outline.screens.size(), {});
    for (const OutlineLink& l : f->outline.links) f->links[l.screen].push_back({l.target, l.line});
}

} // namespace

bool HelpRef_File(const char* original, const char* translation, const HelpCheckOptions& options,
                  DiagList* diag) {
    HelpRefFile b{translation, {}, {}};
    // The translation is scanned first, so when neither file can be read the result is false and
    // no RefUnreadable is added.
    if (!HelpCheck_Scan(translation, options, &b.outline, nullptr)) return false;
    HelpRefFile a{original, {}, {}};
    if (!HelpCheck_Scan(original, options, &a.outline, nullptr)) {
        Diag_Add(diag, 1, DiagLevel::Error, CheckText::RefUnreadable, original);
        return true;
    }
    TakeLinks(&a);
    TakeLinks(&b);
    HelpRef_Compare(a, b, diag);
    return true;
}
