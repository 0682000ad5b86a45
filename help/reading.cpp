#include "help/reading.h"

#include "help/goto.h"
#include "help/infonav.h"
#include "help/marks.h"
#include "screen/video.h"
#include "ui/msg.h"
#include "ui/uitext.h"

#include <cstring>
#include <string>

namespace {

// The lines of the page shown now, kept aside while a page opened from it
// reads its own into the help state.
struct HeldLines {
    char* lines[Help_ScreenLineCap + 1];
    bool utf8;
};

void Hold(HeldLines* h) {
    std::memcpy(h->lines, HelpState.screenLines, sizeof h->lines);
    for (char*& line : HelpState.screenLines) line = nullptr;
    h->utf8 = HelpState.screenUtf8;
}

void PutBack(const HeldLines& h) {
    std::memcpy(HelpState.screenLines, h.lines, sizeof h.lines);
    HelpState.screenUtf8 = h.utf8;
}

std::string Letter(int key) { return std::string(1, static_cast<char>(key)); }

std::string Formatted(UiTextId id, const std::string& letter) {
    const MsgArg args[] = {Msg_Arg(letter.c_str())};
    return Msg_Format(UiText_Get(id), args, 1);
}

// The place ' and a letter (or a second ') lead to, or null after telling why not.
const MarkPlace* Target(int key, HelpScreen** screen) {
    const MarkPlace* place = key == '\'' ? Marks_BeforeJump() : Marks_Get(key);
    *screen = place != nullptr ? Help_FindScreen(place->screen.c_str()) : nullptr;
    if (*screen == nullptr) {
        if (key > ' ' && key < 0x7F) Pager_Notice(Formatted(UiText_NoMark, Letter(key)));
        return nullptr;
    }
    return place;
}

// What a page's keys act on: the reading, and the nodes a page of an info
// manual moves to.
struct PageContext {
    Reading* r;
    InfoMoves moves;
};

bool PageKey(void* context, KeyCode key, const PageView& v, PageStep* step) {
    auto* c = static_cast<PageContext*>(context);
    Reading* r = c->r;
    *step = PageStep_Stay(v);
    std::string move = InfoNav_Target(c->moves, key);
    if (!move.empty()) {
        r->next = Help_FindScreen(move.c_str());
        r->nextTop = 0;
        if (r->next != nullptr) *step = PageStep_Close(Pager_Leave);
        return true;
    }
    if (key == ':' || key == Key_CtrlP) {
        HeldLines held;
        Hold(&held);
        const std::string name = r->screen->name;
        uint32_t generation = HelpState.generation;
        Goto_Run();
        PutBack(held);
        // A page opened from the box read the changed file anew: this page's
        // record is gone, and the page opens again from the new one.
        if (HelpState.generation != generation) {
            r->screen = HelpState.loaded != 0 ? Help_FindScreen(name.c_str()) : nullptr;
            r->next = r->screen;
            r->nextTop = v.first;
            *step = PageStep_Close(Pager_Leave);
        }
        return true;
    }
    if (key == 'm') {
        KeyCode letter = Key_Get();
        if (Marks_Set(letter, r->screen, v.first))
            Pager_Notice(Formatted(UiText_MarkSet, Letter(letter)));
        return true;
    }
    if (key == '\'') {
        HelpScreen* screen = nullptr;
        const MarkPlace* place = Target(Key_Get(), &screen);
        if (place == nullptr) return true;
        r->next = screen;
        r->nextTop = place->top;
        Marks_Jumped(MarkPlace{r->screen->name, v.first});
        *step = PageStep_Close(Pager_Leave);
        return true;
    }
    return false;
}

} // namespace

Reading Reading_Begin(HelpScreen* screen, const FindPattern* pattern, int line, int top) {
    Reading r{screen, pattern, line, top, nullptr, 0, nullptr, -1, nullptr, false};
    if (r.top < 0) r.top = pattern != nullptr ? 0 : Marks_TopOf(screen);
    return r;
}

PagerClosed Reading_Page(Reading* r, const char* title) {
    PageContext context{r, InfoNav_Moves(HelpState.screenLines[0])};
    // A manual's page names the keys to its nodes where a help file's footer is.
    std::string moves = InfoNav_Footer(context.moves);
    const char* footer = HelpState.lastLine;
    if (footer == nullptr && !moves.empty()) footer = moves.c_str();
    PagerHooks hooks;
    hooks.key = PageKey;
    hooks.context = &context;
    PagerOpen open;
    open.pattern = r->pattern;
    open.line = r->line;
    open.top = r->top;
    open.hooks = &hooks;
    open.links = r->links;
    open.selected = r->selected;
    open.back = r->back;
    open.forward = r->forward;
    r->next = nullptr;
    Marks_Opened(r->screen);
    PagerClosed closed =
        Pager_Run(title, HelpState.screenLines, footer, VideoState.rows, VideoState.cols, open);
    if (r->screen != nullptr) Marks_Left(r->screen, closed.top);
    return closed;
}

bool Reading_Next(Reading* r, const PagerClosed& closed) {
    if (closed.result != Pager_Leave || r->next == nullptr) return false;
    *r = Reading{r->next, nullptr, 0, r->nextTop, nullptr, 0, nullptr, -1, nullptr, false};
    return true;
}

bool Reading_MenuKey(void*, KeyCode key) {
    if (key == ':' || key == Key_CtrlP) {
        Goto_Run();
        return true;
    }
    if (key != '\'') return false;
    HelpScreen* screen = nullptr;
    const MarkPlace* place = Target(Key_Get(), &screen);
    if (place != nullptr) Help_ShowScreenAt(screen, place->top);
    return true;
}
