#include "help/findui.h"

#include "base/fatal.h"
#include "base/result.h"
#include "base/text.h"
#include "help/find.h"
#include "help/help.h"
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

namespace {

const char* English(FindText number) {
    switch (number) {
    case FindText_BoxTitle: return " Find in every screen ";
    case FindText_Prompt: return "Find:";
    case FindText_NoMatch: return "No screen holds \"%s\".";
    case FindText_Results: return " Screens holding \"%s\": %d ";
    case FindText_Progress: return "Searching ... %d of %d KB read";
    case FindText_Names: return " Screens named like \"%s\": %d ";
    }
    return "";
}

// ---- The find box -----------------------------------------------------------

// Above the first menu, which opens on row 6, so every menu stays in view.
constexpr int BoxTop = 1;
constexpr int BoxRows = 4;
constexpr int BoxWidthMax = 64;
// About a tenth of a second in ticks of 1/18.2 s; a search shorter than that
// shows no progress.
constexpr uint16_t ProgressTicks = 2;

struct FindBox {
    Window* saved;
    Window* box;
    int fieldCol;
    int fieldWidth;
};

std::string Decoded(const char* bytes) {
    std::string_view v(bytes == nullptr ? "" : bytes);
    return Text_FromPart(v, Text_IsValidUtf8(v));
}

// A title that fits the window's top row: cut at a character's end.
std::string Fitted(const std::string& title, int cols) {
    return title.substr(0, Text_CutToColumns(title, std::max(cols - 4, 0)));
}

FindBox Box_Open() {
    FindBox b{};
    int cols = std::min(BoxWidthMax, VideoState.cols - 4);
    int left = (VideoState.cols - cols) / 2;
    b.saved = Win_OpenOver(BoxRows, cols, BoxTop, left);
    if (b.saved == nullptr) Fatal_Exit();
    b.box = Win_OpenColored(BoxRows, cols, BoxTop, left, Colour_Yellow, Colour_Blue);
    if (b.box == nullptr) {
        Win_Close(b.saved);
        Fatal_Exit();
    }
    Win_Frame(b.box);
    Win_Title(b.box, Fitted(FindUI_Text(FindText_BoxTitle), cols).c_str());
    if (Scr_ColoursApplied()) {
        Win_SetColor(b.box, Colour_Background, Colour_Blue, Blink_Off);
        Win_SetColor(b.box, Colour_Foreground, Colour_LightGrey, Blink_Off);
    }
    Win_Goto(b.box, 1, 2);
    // A long translation is cut to the left half, leaving the frame and the
    // field their room.
    std::string prompt = FindUI_Text(FindText_Prompt);
    prompt.resize(Text_CutToColumns(prompt, std::max(cols / 2 - 3, 0)));
    Win_PutString(b.box, prompt.c_str());
    int promptEnd = std::min<int>(b.box->curCol + 1, cols / 2);
    b.fieldCol = promptEnd;
    b.fieldWidth = cols - 2 - promptEnd;
    return b;
}

void Box_Close(FindBox& b) {
    Win_Free(b.box);
    Win_Close(b.saved);
}

void Box_Status(FindBox& b, const std::string& text) {
    Win_Goto(b.box, 2, 1);
    Win_PutChar(b.box, ' ');
    TextChars chars = Win_TextChars(text.data(), text.size());
    char32_t ch = 0;
    while (b.box->curCol < b.box->cols - 2 && Win_NextChar(&chars, &ch)) Win_PutChar(b.box, ch);
    while (b.box->curCol < b.box->cols - 1) Win_PutChar(b.box, ' ');
}

struct Progress {
    FindBox* box;
    uint16_t start;
    int64_t shownKb;
};

bool ShowProgress(void* context, int64_t done, int64_t total) {
    auto* p = static_cast<Progress*>(context);
    if (static_cast<uint16_t>(Plat_TickCount() - p->start) < ProgressTicks) return true;
    // Esc stops a long search, and what was found so far is listed; a break
    // ends the program here as at any key wait.
    if (Key_Ready() && Key_Get() == Key_Esc) return false;
    int64_t kb = done / 1024;
    if (kb == p->shownKb) return true;
    p->shownKb = kb;
    int doneKb = static_cast<int>(std::min<int64_t>(kb, INT32_MAX));
    int totalKb = static_cast<int>(std::min<int64_t>(total / 1024, INT32_MAX));
    MsgArg args[] = {Msg_Arg(doneKb), Msg_Arg(totalKb)};
    Box_Status(*p->box, Msg_Format(FindUI_Text(FindText_Progress), args, 2));
    Win_Refresh(p->box->box);
    return true;
}

// ---- The results list -------------------------------------------------------

constexpr size_t NameWidthMax = 24;

struct ResultRows {
    const FindResults* results = nullptr;
    const std::vector<const HelpScreen*>* names = nullptr;
    FindPattern pattern;
    FindPattern namePattern; // the search's own, or case ignored for names matched loosely
    size_t nameWidth = 0;
    int lineRoom = 0;
    std::unordered_map<int, ListRow> cache;
};

size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) {
        char32_t ch = 0;
        pos += Text_Decode(s, pos, &ch);
    }
    return n;
}

// Drops `n` characters from the front.
std::string DropChars(const std::string& s, size_t n) {
    size_t pos = 0;
    for (; n > 0 && pos < s.size(); --n) {
        char32_t ch = 0;
        pos += Text_Decode(s, pos, &ch);
    }
    return s.substr(pos);
}

// The hit's line as the help file holds it now, read with the checks a page has.
std::string HitLine(const FindHit& hit) {
    if (hit.line < 0 || hit.line >= Help_ScreenLineCap) return {};
    auto* screen = const_cast<HelpScreen*>(hit.screen);
    Help_ReadScreenLines(screen);
    const char* line = HelpState.screenLines[hit.line];
    std::string text = Decoded(line);
    Help_FreeScreenLines(screen);
    return text;
}

// The line from its first visible character on, the match moved into view.
void Excerpt(const FindPattern& p, std::string line, int room, ListRow* out) {
    size_t lead = line.find_first_not_of(" \t");
    line = lead == std::string::npos ? std::string() : line.substr(lead);
    FindMatch m{};
    if (Find_InLine(p, line, 0, &m)) {
        size_t before = CharCount(line.substr(0, static_cast<size_t>(m.byte)));
        size_t keep = static_cast<size_t>(std::max(room / 3, 0));
        if (before > keep) line = DropChars(line, before - keep);
    }
    size_t base = out->text.size();
    out->text += line;
    if (Find_InLine(p, line, 0, &m) && out->markBytes == 0) {
        out->markStart = base + static_cast<size_t>(m.byte);
        out->markBytes = static_cast<size_t>(m.bytes);
    }
}

void NameCell(const ResultRows& r, const HelpScreen* screen, ListRow* out) {
    std::string name = Decoded(screen->name);
    FindMatch m{};
    if (Find_InLine(r.namePattern, name, 0, &m)) {
        out->markStart = static_cast<size_t>(m.byte);
        out->markBytes = static_cast<size_t>(m.bytes);
    }
    auto cols = static_cast<size_t>(Text_Width(name));
    out->text = name;
    if (cols < r.nameWidth) out->text.append(r.nameWidth - cols, ' ');
}

void ResultRow(void* context, int index, ListRow* out) {
    auto* r = static_cast<ResultRows*>(context);
    auto cached = r->cache.find(index);
    if (cached != r->cache.end()) {
        *out = cached->second;
        return;
    }
    ListRow row;
    if (r->results != nullptr) {
        const FindHit& hit = r->results->hits[static_cast<size_t>(index)];
        NameCell(*r, hit.screen, &row);
        if (hit.nameCol < 0) row.markBytes = 0;
        row.text += "  ";
        Excerpt(r->pattern, HitLine(hit), r->lineRoom, &row);
    } else {
        NameCell(*r, (*r->names)[static_cast<size_t>(index)], &row);
    }
    // The rows shown stay few; a long walk through the list starts afresh.
    if (r->cache.size() > 4096) r->cache.clear();
    r->cache.emplace(index, row);
    *out = row;
}

size_t WidestName(const std::vector<const HelpScreen*>& screens) {
    size_t w = 0;
    for (const HelpScreen* s : screens) {
        w = std::max(w, static_cast<size_t>(Text_Width(Decoded(s->name))));
        if (w >= NameWidthMax) return NameWidthMax;
    }
    return w;
}

// Names are matched ignoring case in every script, as the loose look-up does.
FindPattern NamePattern(const char* text) {
    FindPattern p = Find_Prepare(text);
    Find_FoldAlways(&p);
    return p;
}

std::string ListTitle(FindText number, const char* text, size_t count) {
    int n = static_cast<int>(std::min<size_t>(count, INT32_MAX));
    MsgArg args[] = {Msg_Arg(text), Msg_Arg(n)};
    return Fitted(Msg_Format(FindUI_Text(number), args, 2), VideoState.cols - 4);
}

// Pages opened from the list return to it at the same row, until Esc; true
// when a page found the help file changed and read it anew, which leaves the
// list's screens behind: the caller searches again.
bool RunList(ResultRows& rows, int count, const std::string& title,
             const HelpScreen* (*screenOf)(const ResultRows&, int)) {
    ListWin list;
    list.count = count;
    list.row = ResultRow;
    list.context = &rows;
    uint32_t generation = HelpState.generation;
    for (;;) {
        int chosen = ListWin_Run(&list, title.c_str());
        if (chosen < 0) return false;
        auto* screen = const_cast<HelpScreen*>(screenOf(rows, chosen));
        // A page found by its text opens at its first match, highlighted, with
        // n and N stepping through the rest.
        if (rows.results != nullptr) {
            const FindHit& hit = rows.results->hits[static_cast<size_t>(chosen)];
            Help_ShowScreenFound(screen, hit.line >= 0 ? &rows.pattern : nullptr, hit.line);
        } else {
            Help_ShowScreen(screen);
        }
        if (HelpState.generation != generation) return true;
        rows.cache.clear(); // the file may have changed under the page
    }
}

const HelpScreen* HitScreen(const ResultRows& r, int i) {
    return r.results->hits[static_cast<size_t>(i)].screen;
}
const HelpScreen* NameScreen(const ResultRows& r, int i) {
    return (*r.names)[static_cast<size_t>(i)];
}

bool ShowResults(const char* text, const FindPattern& pattern, const FindResults& results) {
    ResultRows rows;
    rows.results = &results;
    rows.pattern = pattern;
    // The names marked where the search found the pattern in them.
    rows.namePattern = pattern;
    std::vector<const HelpScreen*> screens;
    screens.reserve(std::min<size_t>(results.hits.size(), 4096));
    for (size_t i = 0; i < results.hits.size() && i < 4096; ++i)
        screens.push_back(results.hits[i].screen);
    rows.nameWidth = WidestName(screens);
    rows.lineRoom = VideoState.cols - 8 - static_cast<int>(rows.nameWidth) - 2;
    return RunList(rows, static_cast<int>(std::min<size_t>(results.hits.size(), INT32_MAX)),
                   ListTitle(FindText_Results, text, results.hits.size()), HitScreen);
}

// False when the search found nothing (after saying so). The search reads the
// file the pages show: one changed on disk is read anew first.
bool SearchAndShow(const char* text, const FindPattern& pattern, FindBox* box) {
    Help_NoticeChange();
    if (HelpState.loaded == 0) return false;
    Progress progress{box, Plat_TickCount(), -1};
    FindResults results = Find_AllScreensPrepared(pattern, box != nullptr ? ShowProgress : nullptr,
                                                  box != nullptr ? &progress : nullptr);
    if (box != nullptr) Box_Status(*box, "");
    if (!results.readable) {
        Msg_Show(Help_Text(HT_CannotOpen), HelpState.helpPath);
        return false;
    }
    if (results.hits.empty()) {
        Msg_Show(FindUI_Text(FindText_NoMatch), text);
        // Over the find box the notice asks nothing: a key typed to go on
        // editing closes it and edits the field too. Enter and Esc only close it.
        KeyCode closing = Key_Last();
        if (box != nullptr && closing != Key_Enter && closing != Key_Esc) Key_GiveAgain();
        return false;
    }
    if (box != nullptr) Box_Close(*box);
    if (ShowResults(text, pattern, results)) SearchAndShow(text, pattern, nullptr);
    return true;
}

} // namespace

const char* FindUI_Text(FindText number) { return Help_MessageOr(number, English(number)); }

void FindUI_FromMenu() {
    FieldState field;
    FindBox box = Box_Open();
    for (;;) {
        Field_Draw(box.box, 1, box.fieldCol, box.fieldWidth, field);
        Win_Refresh(box.box);
        KeyCode key = Key_Get();
        FieldAction a = Field_Key(&field, key);
        if (a == FieldAction::Esc) break;
        if (a != FieldAction::Enter) continue;
        FindPattern pattern = Find_Prepare(field.text);
        if (Find_IsEmpty(pattern)) continue;
        if (SearchAndShow(field.text.c_str(), pattern, &box)) return;
    }
    Box_Close(box);
}

void FindUI_Results(const char* text) {
    FindPattern pattern = Find_Prepare(text == nullptr ? "" : text);
    if (Find_IsEmpty(pattern)) {
        Msg_Show(FindUI_Text(FindText_NoMatch), text == nullptr ? "" : text);
        return;
    }
    SearchAndShow(text, pattern, nullptr);
}

void FindUI_ShowLoose(const char* name) {
    HelpScreen* exact = Help_FindScreen(name);
    if (exact != nullptr) {
        Help_ShowScreen(exact);
        return;
    }
    LooseName loose = Find_ScreenByLooseName(name);
    if (loose.kind == FindLoose::None ||
        (loose.kind == FindLoose::List && loose.candidates.empty())) {
        Msg_Show(Help_Text(HT_NotFound), name, HelpState.helpPath);
        return;
    }
    if (loose.kind != FindLoose::List) {
        Help_ShowScreen(const_cast<HelpScreen*>(loose.screen));
        return;
    }
    ResultRows rows;
    rows.names = &loose.candidates;
    rows.namePattern = NamePattern(name);
    rows.nameWidth = 0;
    if (RunList(rows, static_cast<int>(std::min<size_t>(loose.candidates.size(), INT32_MAX)),
                ListTitle(FindText_Names, name, loose.candidates.size()), NameScreen) &&
        HelpState.loaded != 0)
        FindUI_ShowLoose(name);
}
