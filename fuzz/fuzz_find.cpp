// Finding text, two ways that must agree: the search of every screen, which
// streams the help file, and the page's own matching over the lines a page
// shows. The input is the pattern (its first line), then a help file. For each
// screen, the first page line that holds the pattern is the line the search
// reports for it (or the screen is no hit when no line holds it); the page's
// matches are in order, inside their lines and apart; and stepping through
// them with n and N goes round them all.
#include "help/find.h"
#include "help/help.h"
#include "platform/headless/headless.h"
#include "screen/video.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const HelpScreen* s) {
    std::fprintf(stderr, "fuzz_find: %s (screen \"%s\")\n", what, s != nullptr ? s->name : "");
    std::abort();
}

bool Same(const std::vector<FindMatch>& a, const std::vector<FindMatch>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].line != b[i].line || a[i].col != b[i].col || a[i].cols != b[i].cols ||
            a[i].byte != b[i].byte || a[i].bytes != b[i].bytes)
            return false;
    }
    return true;
}

void CheckMatches(const std::vector<FindMatch>& ms, const HelpScreen* s) {
    for (size_t i = 0; i < ms.size(); ++i) {
        const FindMatch& m = ms[i];
        if (m.line < 0 || m.line >= Help_ScreenLineCap || HelpState.screenLines[m.line] == nullptr)
            Fail("a match outside the page", s);
        const char* line = HelpState.screenLines[m.line];
        if (m.byte < 0 || m.bytes <= 0 || std::strlen(line) < size_t(m.byte + m.bytes))
            Fail("a match outside its line", s);
        if (i > 0) {
            const FindMatch& p = ms[i - 1];
            if (p.line > m.line || (p.line == m.line && p.byte + p.bytes > m.byte))
                Fail("matches out of order or overlapping", s);
        }
    }
}

// n and N visit every match once and wrap only at the ends.
void CheckSteps(const std::vector<FindMatch>& ms, const HelpScreen* s) {
    int n = static_cast<int>(ms.size());
    bool wrapped = false;
    if (n == 0) {
        if (Find_Step(ms, 0, true, &wrapped) != -1 || Find_FirstFrom(ms, 0) != -1)
            Fail("a step with no match", s);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (Find_Step(ms, i, true, &wrapped) != (i + 1) % n || wrapped != (i == n - 1))
            Fail("a step forward", s);
        if (Find_Step(ms, i, false, &wrapped) != (i + n - 1) % n || wrapped != (i == 0))
            Fail("a step back", s);
    }
    for (int line : {0, ms[0].line, ms[static_cast<size_t>(n / 2)].line, ms.back().line + 1}) {
        int first = Find_FirstFrom(ms, line);
        int want = 0;
        while (want < n && ms[static_cast<size_t>(want)].line < line) ++want;
        if (first != (want == n ? 0 : want)) Fail("the first match from a line", s);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t cut = all.find('\n');
    if (cut == std::string_view::npos) return 0;
    std::string pattern(all.substr(0, cut));
    Fuzz_Remove("find.cks");
    std::string path = Fuzz_WriteText("find.hlp", all.substr(cut + 1));
    std::strncpy(HelpState.helpPath, path.c_str(), sizeof HelpState.helpPath - 1);
    Headless::PushKey(13, 28); // past an intro page
    Window* background = VideoState.background;
    VideoState.background = nullptr; // the load's messages go to the console
    int loaded = Help_Load(HelpState.helpPath);
    VideoState.background = background;
    Fuzz_DrainKeys();
    Headless::ClearConsole();
    if (loaded != 0) {
        Help_Release();
        return 0;
    }
    FindResults r = Find_AllScreens(pattern, nullptr, nullptr);
    if (!r.complete || !r.readable) Fail("a search with no progress call stopped", nullptr);
    if (Find_ResultsBytes(r) < r.hits.size() * sizeof(FindHit)) Fail("the results' size", nullptr);
    std::map<const HelpScreen*, const FindHit*> hitOf;
    for (const FindHit& h : r.hits) {
        if (!hitOf.emplace(h.screen, &h).second) Fail("a screen listed twice", h.screen);
    }
    FindPattern p = Find_Prepare(pattern);
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        Help_ReadScreenLines(s);
        std::vector<FindMatch> ms = Find_InLinesPrepared(HelpState.screenLines, p);
        if (!Same(ms, Find_InLines(HelpState.screenLines, pattern)))
            Fail("the page's two ways of matching", s);
        CheckMatches(ms, s);
        CheckSteps(ms, s);
        int onPage = ms.empty() ? -1 : ms[0].line;
        auto hit = hitOf.find(s);
        int reported = hit == hitOf.end() ? -1 : hit->second->line;
        // A text longer than a page holds, or a screen the search had to skip,
        // may hold the pattern past what the page shows.
        bool pastPage = reported >= Help_ScreenLineCap || (r.skipped > 0 && hit == hitOf.end());
        if (!pastPage && reported != onPage) {
            std::fprintf(stderr, "fuzz_find: the search reports line %d, the page %d\n", reported,
                         onPage);
            Fail("the search and the page differ", s);
        }
        Help_FreeScreenLines(s);
    }
    Help_Release();
    return 0;
}
