/*
 * Lists each screen of the loaded help file, and each index entry that points to one, ranks the
 * list against typed text and opens the row chosen. Current builds one shared index of names, rows
 * and menu steps, and builds it again when the loaded records have changed. Goto_Run keeps the box
 * going: text keys go to the field and refilter the ranking, other keys go to the list, and a
 * chosen row opens its page before the loop resumes. Row numbers in the ranking are positions in
 * the index, so whatever is cached by row holds only until the index is rebuilt.
 */
#include "help/goto.h"

#include "base/fatal.h"
#include "base/rank.h"
#include "base/result.h"
#include "base/text.h"
#include "help/infonav.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "screen/win.h"
#include "ui/field.h"
#include "ui/key.h"
#include "ui/listwin.h"
#include "ui/msg.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char* English(GotoText number) {
    switch (number) {
    case GotoText_Title: return " Go to ";
    case GotoText_Count: return " %d of %d ";
    case GotoText_NoMenu: return "no menu leads here";
    }
    return "";
}

constexpr const char* PathJoin = " \u203A ";

// What the box needs of the loaded file, made once for as long as its records
// live: the names as shown, folded for ranking, and the way to each screen.
struct GotoIndex {
    // Compared by Current along with `generation` and `head`; a difference in any one of them
    // means the stored record pointers can no longer be used.
    uint32_t releases = 0;
    uint32_t generation = 0;
    const HelpScreen* head = nullptr;
    bool built = false;
    // `screens`, `names` and `tops` run in parallel, and `rank` gets its names in the same order,
    // so one row number serves all four. An entry added to one must be added to the others.
    std::vector<HelpScreen*> screens;
    std::vector<std::string> names; // as shown (UTF-8)
    std::vector<int> tops;          // the line a row opens its page at; -1: where it was left
    RankList rank;
    // The top menu has no entry here, which is what ends the climb in Goto_PathTo.
    std::unordered_map<const HelpMenu*, MenuStep> menuFrom; // the step that opens a menu
    std::unordered_map<const HelpScreen*, MenuStep> screenFrom;
};

GotoIndex Index;

std::string Decoded(const char* bytes) {
    std::string_view v(bytes == nullptr ? "" : bytes);
    return Text_FromPart(v, Text_IsValidUtf8(v));
}

// Breadth first from the top menu, so each menu and screen keeps the shortest
// way to it; the first item of a menu goes back and leads nowhere new.
void FindWays(GotoIndex& ix) {
    HelpMenu* top = HelpState.menuHead;
    if (top == nullptr) return;
    std::vector<HelpMenu*> queue = {top};
    // The top menu counts as seen from the start. An item leading back to it would otherwise give
    // it a step of its own, and Goto_PathTo would go round in a circle.
    std::unordered_set<const HelpMenu*> seen = {top};
    // The queue grows inside the loop, so it is walked by position; an iterator could be
    // invalidated by push_back.
    for (size_t q = 0; q < queue.size(); ++q) {
        HelpMenu* m = queue[q];
        for (int i = 1; i < Help_MenuItems && m->items[i] != nullptr; ++i) {
            // A name borne by both a menu and a screen is taken as the menu.
            if (HelpMenu* sub = Help_FindMenu(m->items[i])) {
                if (seen.insert(sub).second) {
                    ix.menuFrom[sub] = {m, i};
                    queue.push_back(sub);
                }
                continue;
            }
            HelpScreen* s = Help_FindScreen(m->items[i]);
            // emplace leaves an existing entry alone, so the step found first, from the menu
            // nearest the top, is the one kept.
            if (s != nullptr) ix.screenFrom.emplace(s, MenuStep{m, i});
        }
    }
}

GotoIndex& Current() {
    GotoIndex& ix = Index;
    if (ix.built && ix.releases == Help_Releases() && ix.generation == HelpState.generation &&
        ix.head == HelpState.screenHead)
        return ix;
    // The index is refilled in place: a GotoIndex pointer held elsewhere keeps its address, but
    // row numbers taken before mean nothing now.
    ix = GotoIndex{};
    ix.releases = Help_Releases();
    ix.generation = HelpState.generation;
    ix.head = HelpState.screenHead;
    ix.built = true;
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        ix.screens.push_back(s);
        ix.names.push_back(Decoded(s->name));
        ix.tops.push_back(-1);
        Rank_Add(&ix.rank, ix.names.back());
    }
    // An info manual's index entries are rows too, each opening its node's
    // page at the entry's line.
    size_t pages = ix.screens.size();
    for (const InfoIndexEntry& e : InfoNav_IndexEntries()) {
        // `e.screen` is a position among the real screens. The bound was taken before this loop,
        // since the rows added here lengthen the same vector.
        if (e.screen >= pages) continue;
        ix.screens.push_back(ix.screens[e.screen]);
        ix.names.push_back(e.label);
        ix.tops.push_back(e.top);
        Rank_Add(&ix.rank, ix.names.back());
    }
    FindWays(ix);
    return ix;
}

std::string Trimmed(const std::string& s) {
    size_t from = s.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// ---- The box ----------------------------------------------------------------

constexpr int BoxTop = 1;
constexpr int FieldRows = 3;
constexpr int SideCols = 2;
constexpr size_t NameWidthMax = 32;

struct GotoBox {
    Window* saved;
    Window* field;
    Window* list;
    int visible;
    GotoIndex* ix;
    ListWin rows;
    // Keyed by row number in the index, not by place in the ranking, so the paths outlast a new
    // filter but must be cleared when the index is rebuilt.
    std::unordered_map<uint32_t, std::string> paths; // made as rows are shown
};

std::string PathOf(GotoBox& b, uint32_t index) {
    auto it = b.paths.find(index);
    if (it != b.paths.end()) return it->second;
    std::vector<MenuStep> way = Goto_PathTo(b.ix->screens[index]);
    std::string text = way.empty() ? Goto_Text(GotoText_NoMenu) : Goto_PathText(way);
    if (b.paths.size() > 4096) b.paths.clear();
    return b.paths.emplace(index, text).first->second;
}

// Counts characters by decoding them, as a byte count would pad names with multi-byte characters
// too little.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) {
        char32_t ch = 0;
        pos += Text_Decode(s, pos, &ch);
    }
    return n;
}

void Row(void* context, int index, ListRow* out) {
    auto* b = static_cast<GotoBox*>(context);
    // `index` is a place in the ranked list; the ranking turns it into the row number that names
    // and paths go by.
    uint32_t screen = b->ix->rank.ranked[static_cast<size_t>(index)];
    const std::string& name = b->ix->names[screen];
    out->text = name;
    size_t chars = CharCount(name);
    // A name of 20 characters gets 12 spaces, so paths line up; one of 40 gets none and is not
    // cut, which moves its path to the right.
    out->text.append(chars < NameWidthMax ? NameWidthMax - chars : 0, ' ');
    out->text += "  ";
    out->dimFrom = out->text.size();
    out->text += PathOf(*b, screen);
}

std::string CountTitle(const GotoBox& b) {
    const MsgArg args[] = {Msg_Arg(static_cast<int>(b.ix->rank.ranked.size())),
                           Msg_Arg(Rank_Count(b.ix->rank))};
    return Msg_Format(Goto_Text(GotoText_Count), args, 2);
}

Window* OpenFramed(int rows, int cols, int top, int left) {
    Window* w = Win_OpenColored(rows, cols, top, left, Colour_Yellow, Colour_Blue);
    if (w == nullptr) Fatal_Exit();
    Win_Frame(w);
    return w;
}

void ListFrame(GotoBox& b) {
    Win_Frame(b.list);
    std::string title = CountTitle(b);
    if (static_cast<int>(title.size()) < b.list->cols - 4) Win_Title(b.list, title.c_str());
}

GotoBox Box_Open(GotoIndex& ix) {
    GotoBox b{};
    b.ix = &ix;
    int cols = VideoState.cols - 2 * SideCols;
    int rows = VideoState.rows - 2 * BoxTop;
    b.saved = Win_OpenOver(rows, cols, BoxTop, SideCols);
    if (b.saved == nullptr) Fatal_Exit();
    b.field = OpenFramed(FieldRows, cols, BoxTop, SideCols);
    Win_Title(b.field, Goto_Text(GotoText_Title));
    // The list's height less its two frame rows: on a 25-row screen `rows` is 23, the list window
    // takes 20 and 18 rows are visible.
    b.visible = rows - FieldRows - 2;
    b.list = OpenFramed(rows - FieldRows, cols, BoxTop + FieldRows, SideCols);
    b.rows.row = Row;
    b.rows.context = &b;
    return b;
}

void Box_Close(GotoBox& b) {
    Win_Free(b.list);
    Win_Free(b.field);
    Win_Close(b.saved);
}

// Puts the selection back on the best match; a caller that wants to keep its place must restore it
// afterwards.
void Refilter(GotoBox& b, const std::string& text) {
    Rank_Filter(&b.ix->rank, text);
    b.rows.count = static_cast<int>(b.ix->rank.ranked.size());
    b.rows.selected = 0;
    b.rows.first = 0;
}

void Draw(GotoBox& b, const FieldState& field) {
    ListFrame(b);
    if (b.rows.count > 0) {
        ListWin_DrawIn(&b.rows, b.list, b.visible);
    } else {
        // With no rows the list is not drawn, so its inside is blanked here to remove the rows of
        // the previous filter.
        for (int r = 1; r <= b.visible; ++r) {
            Win_Goto(b.list, r, 1);
            for (int c = 1; c < b.list->cols - 1; ++c) Win_PutChar(b.list, ' ');
        }
        Win_Refresh(b.list);
    }
    if (Scr_ColoursApplied()) {
        Win_SetColor(b.field, Colour_Background, Colour_Blue, Blink_Off);
        Win_SetColor(b.field, Colour_Foreground, Colour_LightGrey, Blink_Off);
    }
    Field_Draw(b.field, 1, 2, b.field->cols - 4, field);
    Win_Refresh(b.field);
}

bool FieldTakes(KeyCode key) {
    if (key == Key_Enter || key == Key_Esc || key == Key_Mouse) return false;
    // This test comes before the range test below, because an extended key may have a code of 32
    // or more and still belongs to the list.
    if (Key_Extended != 0) return false;
    return key == Key_Char || key == Key_Backspace || key == Key_PgUp || (key >= 32 && key != 127);
}

} // namespace

const char* Goto_Text(GotoText number) { return Help_MessageOr(number, English(number)); }

std::vector<MenuStep> Goto_PathTo(const HelpScreen* screen) {
    GotoIndex& ix = Current();
    std::vector<MenuStep> way;
    auto s = ix.screenFrom.find(screen);
    if (s == ix.screenFrom.end()) return way;
    // Steps are gathered from the screen upwards and reversed at the end: if item 2 of the top
    // menu opens A and item 3 of A names the screen, {A, 3}, {top, 2} becomes {top, 2}, {A, 3}.
    way.push_back(s->second);
    for (const HelpMenu* m = s->second.menu;;) {
        auto up = ix.menuFrom.find(m);
        if (up == ix.menuFrom.end()) break;
        way.push_back(up->second);
        m = up->second.menu;
    }
    std::reverse(way.begin(), way.end());
    return way;
}

std::string Goto_PathText(const std::vector<MenuStep>& path) {
    auto title = [](const HelpMenu* m) {
        return Trimmed(Text_FromPart(m->title != nullptr ? m->title : "", HelpState.menusUtf8));
    };
    if (path.empty()) return "";
    if (path.size() == 1) return title(path.front().menu);
    std::string out;
    // Starts at 1 to leave out the top menu: steps in Top, Files and Copying read "Files ›
    // Copying".
    for (size_t i = 1; i < path.size(); ++i) {
        if (!out.empty()) out += PathJoin;
        out += title(path[i].menu);
    }
    return out;
}

void Goto_Run() {
    if (HelpState.screenHead == nullptr) return;
    GotoBox b = Box_Open(Current());
    FieldState field;
    Refilter(b, field.text);
    for (;;) {
        Draw(b, field);
        KeyCode key = Key_Get();
        if (FieldTakes(key)) {
            // Only a changed text refilters; a key that leaves it as it was keeps the selected
            // row.
            if (Field_Key(&field, key) == FieldAction::Changed) Refilter(b, field.text);
            continue;
        }
        int chosen = ListWin_KeyIn(&b.rows, b.list, b.visible, key);
        if (chosen == Dialog_Esc) break;
        if (chosen < 0) continue;
        uint32_t row = b.ix->rank.ranked[static_cast<size_t>(chosen)];
        HelpScreen* screen = b.ix->screens[row];
        // Noted before the page opens, because the page may reload the file and release the
        // records `screen` and the index point to.
        uint32_t generation = HelpState.generation;
        if (b.ix->tops[row] >= 0) {
            Help_ShowScreenAt(screen, b.ix->tops[row]);
        } else {
            Help_ShowScreen(screen);
        }
        if (HelpState.generation != generation) {
            // The page read the changed file anew: the list is made again
            // from the new records, its names and menu paths with it.
            if (HelpState.loaded == 0 || HelpState.screenHead == nullptr) break;
            b.ix = &Current();
            b.paths.clear();
        }
        // A box opened from that page filtered the same list for its own text.
        ListWin kept = b.rows;
        Refilter(b, field.text);
        // The old place is kept only if the new list still reaches it; otherwise the selection
        // stays on the first row.
        if (kept.selected < b.rows.count) {
            b.rows.selected = kept.selected;
            b.rows.first = kept.first;
        }
    }
    Box_Close(b);
}
