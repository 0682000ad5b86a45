#include "help/chain.h"

#include "base/result.h"
#include "base/text.h"
#include "help/find.h"
#include "help/links.h"
#include "help/marks.h"
#include "help/reading.h"
#include "ui/msg.h"
#include "ui/pager.h"

#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int TitleSize = 128;

// A page of the chain. The records are replaced when the help file is read
// anew, so a step of an earlier load finds its screen again by its name.
struct Step {
    HelpScreen* screen;
    uint32_t generation;  // of the load the record belongs to
    std::string fileName; // the name as the file holds it
    int top;
    int selected;
    std::string name; // as the page's title showed it
};

Step StepTo(HelpScreen* screen) { return {screen, HelpState.generation, screen->name, 0, -1, ""}; }

// The record of the step in the records held now, or null.
HelpScreen* ScreenOf(const Step& s) {
    if (s.generation == HelpState.generation) return s.screen;
    return Help_FindScreen(s.fileName.c_str());
}

struct Chain {
    std::deque<Step> back;     // the oldest first
    std::vector<Step> forward; // the next one last
};

// The page's links that name a screen, and those screens; a link that names
// nothing shows as plain text.
struct PageTargets {
    std::vector<PageLink> links;
    std::vector<HelpScreen*> screens;
};

PageTargets Resolve(const std::vector<HelpLink>& found) {
    PageTargets t;
    for (const HelpLink& l : found) {
        const HelpScreen* s = Find_ScreenNamed(l.span.target);
        if (s == nullptr) continue;
        t.links.push_back({l.line, l.span.col, l.span.cols});
        t.screens.push_back(const_cast<HelpScreen*>(s));
    }
    return t;
}

// " " + name + " ", the name cut to the columns a menu's title takes.
std::string Decorate(const std::string& name) {
    std::string title(1, ' ');
    title.append(name, 0, Text_CutToColumns(name, TitleSize - 3));
    title.push_back(' ');
    return title;
}

std::string BackLabel(const Chain& c) {
    if (c.back.empty()) return "";
    const MsgArg args[] = {Msg_Arg(c.back.back().name.c_str())};
    return Msg_Format(LinkText_Get(LinkText_Back), args, 1);
}

void Remember(Chain* c, const Step& s) {
    c->back.push_back(s);
    if (c->back.size() > static_cast<size_t>(Chain_Steps)) c->back.pop_front();
}

} // namespace

int Chain_Show(const Reading& first) {
    Chain chain;
    Step now = StepTo(first.screen);
    now.top = first.top;
    const FindPattern* pattern = first.pattern; // the search belongs to the first page only
    for (;;) {
        int lost = Dialog_Ok;
        now.screen = ScreenOf(now);
        if (now.screen == nullptr) {
            // Gone from the file read anew since the step was taken.
            std::string shown = Text_FromPart(now.fileName, HelpState.menusUtf8);
            Msg_Show(Help_Text(HT_NotFound), shown.c_str(), HelpState.helpPath);
            return Dialog_Ok;
        }
        now.screen = Help_PrepareScreen(now.screen, &lost);
        if (now.screen == nullptr) return lost == 0 ? Dialog_Ok : Dialog_Esc;
        now.generation = HelpState.generation;
        PageTargets targets = Resolve(Help_ScreenLinks());
        now.name = Text_FromPart(now.screen->name, HelpState.screenUtf8);
        std::string title = Decorate(now.name);
        std::string back = BackLabel(chain);
        Reading r{now.screen,
                  pattern,
                  first.line,
                  now.top,
                  nullptr,
                  0,
                  &targets.links,
                  now.selected,
                  chain.back.empty() ? nullptr : back.c_str(),
                  !chain.forward.empty()};
        pattern = nullptr;
        PagerClosed closed = Reading_Page(&r, title.c_str());
        Help_FreeScreenLines(now.screen);
        if (Help_Leaving()) return Dialog_Esc;
        now.top = closed.top;
        now.selected = closed.selected;
        // A jump (to a mark, or through the go-to box) is a step as a link is.
        if (Reading_Next(&r, closed)) {
            Remember(&chain, now);
            chain.forward.clear();
            now = StepTo(r.screen);
            now.top = r.top;
            continue;
        }
        switch (closed.result) {
        case Pager_Follow:
            if (Help_LeaveFor(targets.screens[static_cast<size_t>(closed.selected)]->name))
                return Dialog_Esc;
            Remember(&chain, now);
            chain.forward.clear();
            // The page opens where it was left last, as from a menu.
            now = StepTo(targets.screens[static_cast<size_t>(closed.selected)]);
            now.top = Marks_TopOf(now.screen);
            break;
        case Pager_Back:
            chain.forward.push_back(now);
            now = chain.back.back();
            chain.back.pop_back();
            break;
        case Pager_Forward:
            Remember(&chain, now);
            now = chain.forward.back();
            chain.forward.pop_back();
            break;
        case Dialog_Ok: return Dialog_Ok;
        default: return Dialog_Esc;
        }
    }
}
