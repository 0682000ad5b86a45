/*
 * Writes one byte string to a file, lets the checker and the real loader read it, and returns a
 * text saying where they differ, empty when they agree. For help files the verdicts are compared
 * first, then screen names and offsets, then page lines, and the finder last, each stage resting
 * on the earlier ones having matched; language files are compared by verdict alone. The loaders
 * work on process-wide state, so VideoState.background is set aside around each load and
 * MessageText around the language load. The generators draw everything from their seed, so a seed
 * that showed a difference gives the same file again.
 */
#include "guard/agree.h"

#include "base/diag.h"
#include "help/check.h"
#include "help/find.h"
#include "help/help.h"
#include "lang/check.h"
#include "lang/lang.h"
#include "lang/scan.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screen/video.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

void Write(const std::string& path, std::string_view bytes) {
    // Binary mode keeps the bytes as given; a text mode that turns LF into CR LF would change the
    // very line ends under test.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The checker's errors that stand for the loader's refusals. The others have
// no load-time counterpart: an item naming nothing, an empty menu and a menu
// the cascade cannot place are met by the walk, which says so in a box; a
// ::MENU among the screens is skipped with a warning of the load.
bool Refuses(const DiagEntry& e) {
    return e.level == DiagLevel::Error &&
           (e.id == CheckText::ScreenBeforeMenu || e.id == CheckText::NoScreenPart ||
            e.id == CheckText::ScreenWithoutName);
}

// The brackets make empty lines and trailing blanks visible in a message.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "[" + l + "]\n";
    return out;
}

// Loads with every message on the console, so no box waits for a key; an
// Enter is there for an intro page.
int LoadQuietly(const std::string& path) {
    Headless::PushKey(13, 28);
    // copy() writes no terminator and takes at most one byte less than the buffer, so the next
    // line ends the string at the copied length, or in the last byte when the path was cut.
    path.copy(HelpState.helpPath, sizeof HelpState.helpPath - 1);
    HelpState.helpPath[std::min(path.size(), sizeof HelpState.helpPath - 1)] = '\0';
    Window* background = VideoState.background;
    VideoState.background = nullptr;
    int result = Help_Load(path.c_str());
    // Put back before the queue is emptied. A load that showed no intro page leaves the Enter
    // unread, and it would otherwise answer a prompt of a later load.
    VideoState.background = background;
    while (Headless::KeysLeft() > 0) Plat_ReadKey();
    return result;
}

// The lines stand in the shared HelpState.screenLines, so they are copied into strings before
// Help_FreeScreenLines gives them up. A null entry ends the list early; a full page ends at
// Help_ScreenLineCap.
std::vector<std::string> PagerLines(HelpScreen* s) {
    Help_ReadScreenLines(s);
    std::vector<std::string> lines;
    for (int i = 0; i < Help_ScreenLineCap && HelpState.screenLines[i] != nullptr; ++i)
        lines.emplace_back(HelpState.screenLines[i]);
    Help_FreeScreenLines(s);
    return lines;
}

// A pattern of one to eight characters from a random line of a random page.
std::string PatternFrom(const std::vector<std::vector<std::string>>& pages, std::mt19937& rng,
                        size_t* page) {
    if (pages.empty()) return {};
    *page = rng() % pages.size();
    const std::vector<std::string>& lines = pages[*page];
    if (lines.empty()) return {};
    const std::string& line = lines[rng() % lines.size()];
    // An empty line has no byte to start from, and the remainder by zero below would be undefined.
    if (line.empty()) return {};
    // The start may fall inside a UTF-8 character, so it moves back over bytes of the form
    // 10xxxxxx. In CE A9 a start at 1 meets A9, a continuation byte, and goes to 0.
    size_t from = rng() % line.size();
    while (from > 0 && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80) --from;
    size_t to = from;
    // Counts characters, not bytes: each turn takes one byte and the continuation bytes after it.
    // In 61 CE A9 62 from 0 with n = 2, to goes to 1, then over CE and A9 to 3.
    for (size_t n = 1 + rng() % 8; n > 0 && to < line.size(); --n) {
        ++to;
        while (to < line.size() && (static_cast<unsigned char>(line[to]) & 0xC0) == 0x80) ++to;
    }
    return line.substr(from, to - from);
}

// Compares the finder's line for one screen with the first match in the pager's lines of that
// page. screens and pages must run in parallel, since one index serves both.
std::string CheckFinder(const std::vector<HelpScreen*>& screens,
                        const std::vector<std::vector<std::string>>& pages, uint32_t seed) {
    std::mt19937 rng(seed);
    size_t page = 0;
    std::string pattern = PatternFrom(pages, rng, &page);
    FindPattern p = Find_Prepare(pattern);
    // This return has to stand before pages[page]: with no pages the pattern is empty and page is
    // still 0, an index past the end.
    if (Find_IsEmpty(p)) return {};
    std::vector<const char*> lines;
    for (const std::string& l : pages[page]) lines.push_back(l.c_str());
    lines.push_back(nullptr);
    std::vector<FindMatch> matches = Find_InLinesPrepared(lines.data(), p);
    int pagerFirst = matches.empty() ? -1 : matches.front().line;
    FindResults r = Find_AllScreensPrepared(p, nullptr, nullptr);
    int found = -2; // not listed
    for (const FindHit& hit : r.hits) {
        if (hit.screen != screens[page]) continue;
        // A hit at or beyond Help_ScreenLineCap lies on a line the pager does not keep, so it
        // counts as -1, the value pagerFirst has without a match.
        found = hit.line < Help_ScreenLineCap ? hit.line : -1;
    }
    if (found == -2 && pagerFirst < 0) return {};
    if (found == pagerFirst || (found == -1 && pagerFirst < 0)) return {};
    return "--find \"" + pattern + "\" on screen \"" + screens[page]->name +
           "\": the finder says line " + std::to_string(found) +
           ", the pager's first match is on line " + std::to_string(pagerFirst) + "\n" +
           Lines(pages[page]);
}

} // namespace

std::string Agree_Help(const std::string& dir, std::string_view bytes, uint32_t seed) {
    std::string path = dir + "/agree.hlp";
    Write(path, bytes);
    // Each call uses the same file name, so an index left from earlier bytes must go before the
    // load.
    Index_Discard(path.c_str());
    DiagList diag;
    HelpOutline outline;
    HelpCheckOptions options;
    options.width = VideoState.cols;
    if (!HelpCheck_Scan(path.c_str(), options, &outline, &diag))
        return "the checker cannot read it";
    HelpCheck_Outline(outline, &diag);
    bool refusing = false;
    std::string said;
    for (const DiagEntry& e : diag.entries) {
        refusing = refusing || Refuses(e);
        said += std::to_string(e.line) + ": " + e.text + "\n";
    }
    int result = LoadQuietly(path);
    std::string problem;
    // Only the verdicts are compared, not which error it was: any nonzero result must go with at
    // least one refusing error.
    if ((result != 0) != refusing) {
        problem = "the loader gives " + std::to_string(result) + ", the checker says:\n" + said;
    }
    // A refused file has no screens to compare; problem is still empty here if both sides refused.
    if (result != 0) return problem;
    std::vector<HelpScreen*> screens;
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) screens.push_back(s);
    if (screens.size() != outline.screens.size()) {
        problem += "--list gives " + std::to_string(outline.screens.size()) +
                   " screens, the load " + std::to_string(screens.size()) + "\n";
    }
    std::vector<std::vector<std::string>> pages;
    // A differing count has already filled problem, which keeps this loop from running; it also
    // stops after the first page that differs.
    for (size_t i = 0; i < screens.size() && i < outline.screens.size() && problem.empty(); ++i) {
        const OutlineScreen& listed = outline.screens[i];
        // Names may repeat within a file, so the offset is needed to tell that both sides mean the
        // same screen.
        if (listed.name != screens[i]->name || listed.offset != screens[i]->offset) {
            problem += "--list gives \"" + listed.name + "\" where the load has \"" +
                       screens[i]->name + "\"\n";
            break;
        }
        pages.push_back(PagerLines(screens[i]));
        std::vector<std::string> dumped;
        HelpCheck_ScreenText(path.c_str(), listed, &dumped);
        if (dumped != pages.back()) {
            problem += "--dump \"" + listed.name + "\" gives\n" + Lines(dumped) +
                       "where the pager holds\n" + Lines(pages.back());
        }
    }
    // With problem empty the loop has run to its end, so pages holds one entry for each screen, as
    // CheckFinder needs.
    if (problem.empty()) problem = CheckFinder(screens, pages, seed);
    // Comes after the finder, which still uses the loaded screens. The record is then reset whole,
    // so nothing such as helpPath carries over to the next call.
    Help_Release();
    HelpState = HelpRecord{};
    return problem;
}

namespace {

// The lines of the body the loader reads: from the name line its search for
// TAVRINO finds, joining continued lines, up to a '!' line or END. Empty when
// the search finds none.
struct Range {
    int64_t first = 0;
    // Below first from the start, so a range that is never filled contains no line.
    int64_t last = -1;
};

Range TavrinoBody(const std::string& path) {
    Range r;
    TextFile* f = File_OpenRead(path.c_str());
    if (f == nullptr) return r;
    LangScan scan;
    LangScan_Begin(&scan, f);
    LangLine l, add;
    bool ok = true;
    while ((ok = LangScan_Next(&scan, &l)) && l.kind != LangLineKind::Header) {
    }
    bool found = false;
    while (ok && !found && LangScan_Next(&scan, &l) && !l.stop) {
        if (l.kind != LangLineKind::Mark) continue;
        if (!LangScan_Next(&scan, &l) || l.stop) break;
        found = std::strcmp(l.text, "TAVRINO") == 0;
    }
    if (found) {
        r.first = l.line + 1;
        while (LangScan_Next(&scan, &l) && l.kind != LangLineKind::Mark) {
            r.last = l.line;
            LangJoin join;
            // A continuation that makes the text too long still belongs to the body, so the range
            // grows over it and joining goes on.
            while ((join = LangScan_Join(&scan, &l, &add)) == LangJoin::Joined ||
                   join == LangJoin::TooLong)
                r.last = add.line;
            if (join == LangJoin::PlusAtEnd || std::strcmp(l.text, "END") == 0) break;
        }
    }
    File_Close(f);
    return r;
}

} // namespace

std::string Agree_Lang(const std::string& dir, std::string_view bytes) {
    std::string path = dir + "/agree.ost";
    Write(path, bytes);
    DiagList diag;
    LangOutline outline;
    if (!LangCheck_Scan(path.c_str(), &outline, &diag)) return "the checker cannot read it";
    Range body = TavrinoBody(path);
    // A text the loader reads refuses the file; one of another section (or of
    // GENERAL, whose load's failure the viewer passes over) has no load-time
    // counterpart.
    bool refusing = false;
    std::string said;
    for (const DiagEntry& e : diag.entries) {
        said += std::to_string(e.line) + ": " + e.text + "\n";
        if (e.level != DiagLevel::Error) continue;
        bool inText = e.id == CheckText::LangNoClosingQuote || e.id == CheckText::LangPlusAtEnd;
        refusing = refusing || !inText || (e.line >= body.first && e.line <= body.last);
    }
    Window* background = VideoState.background;
    VideoState.background = nullptr;
    // The load replaces the process's texts, which the help engine points into.
    MessageRecord kept = MessageText;
    // With the live record emptied, the load and Lang_Release work on texts of their own; kept
    // goes back only after the release.
    MessageText = MessageRecord{};
    // A string object rather than a literal, because its data() is writable.
    std::string section = "TAVRINO";
    int result = Lang_Load(path.c_str(), section.data());
    VideoState.background = background;
    Lang_Release();
    MessageText = kept;
    if ((result != 0) == refusing) return {};
    return "the language loader gives " + std::to_string(result) + ", the checker says:\n" + said;
}

// ---- Random files ----------------------------------------------------------------

namespace {

std::string Pick(std::mt19937& rng, const std::vector<std::string>& from) {
    return from[rng() % from.size()];
}

// Adds whole pieces until the length in bytes is reached, so the result can run over by up to
// nine: 59 bytes plus "{see|Beta}" make 69 where 60 were asked. Length 0 gives an empty string.
std::string Words(std::mt19937& rng, size_t length) {
    static const std::vector<std::string> pieces = {
        "alpha", " ",    "beta", "\t",      "\xCE\xA9",   "\xC3\xA9",      "\xE4\xB8\xAD",
        "\x82",  "\xEA", "::",   "MENU",    "x",          "\xC5\xBF",      "\r",
        "Gamma", "\xC3", "+",    "\"",      "!",          "\x05",          "{",
        "}",     "{{",   "|",    "{Alpha}", "{see|Beta}", "{\xCE\xA9MEGA}"};
    std::string out;
    while (out.size() < length) out += Pick(rng, pieces);
    return out;
}

} // namespace

std::string Agree_RandomHelp(uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out = rng() % 6 == 0 ? "\xEF\xBB\xBF" : "";
    std::vector<std::string> names = {"Alpha", "Beta", "\xCE\xA9mega", "Caf\x82", "gamma ray"};
    auto end = [&rng] { return rng() % 4 == 0 ? std::string("\r\n") : std::string("\n"); };
    auto line = [&](std::string text) { out += text + end(); };
    if (rng() % 3 == 0) line(Pick(rng, {"::INTRO", "::LOAD_MESSAGE", "::LAST_LINE", "a note"}));
    // A file with links: its pages show their text without the markup.
    if (rng() % 2 == 0) line("::LINKS");
    if (rng() % 3 == 0) line(Words(rng, rng() % 40));
    int menus = static_cast<int>(rng() % 3);
    if (rng() % 12 == 0) menus = 0;
    for (int m = 0; m < menus; ++m) {
        line("::MENU");
        line(m == 0 ? "Top" : Pick(rng, names));
        line("Leave");
        for (int i = static_cast<int>(rng() % 4); i > 0; --i) line(Pick(rng, names));
    }
    int screens = static_cast<int>(rng() % 6);
    for (int s = 0; s < screens; ++s) {
        line(rng() % 15 == 0 ? "::MENU" : "::SCREEN");
        line(rng() % 10 == 0 ? Words(rng, rng() % 30) : Pick(rng, names));
        for (int l = static_cast<int>(rng() % 6); l > 0; --l) {
            // One line in eight aims at 200 to 599 bytes, the others at 0 to 59.
            size_t length = rng() % 8 == 0 ? 200 + rng() % 400 : rng() % 60;
            std::string text = Words(rng, length);
            // The NUL is built as a string of its own, since a literal starting with one would be
            // taken as empty.
            if (rng() % 20 == 0) text += std::string(1, '\0') + "cut";
            // Near misses of keywords: other case, a trailing space, a longer word, bare colons.
            if (rng() % 25 == 0) text = Pick(rng, {"::screen", "::END ", "::MENUS", "::"});
            line(text);
        }
    }
    switch (rng() % 6) {
    case 0: break;
    case 1: line("::SCREEN"); break;
    case 2:
        // The literal is split because a hex escape takes every hex digit that follows, and the
        // "a" of "after" is one.
        out += "\x1A"
               "after\n";
        break;
    default: line("::END"); break;
    }
    // Text may follow whichever ending was chosen; after a closing "::SCREEN" it becomes that
    // screen's name line.
    if (rng() % 4 == 0) line(Words(rng, rng() % 20));
    return out;
}

std::string Agree_RandomLang(uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out = rng() % 5 == 0 ? "\xEF\xBB\xBF" : "";
    auto line = [&](const std::string& text) { out += text + (rng() % 5 == 0 ? "\r\n" : "\n"); };
    if (rng() % 4 == 0) line(rng() % 2 ? "" : " ");
    line(rng() % 10 == 0 ? "SPEC ERRORS" : "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188");
    for (int s = static_cast<int>(rng() % 4); s > 0; --s) {
        if (rng() % 8 == 0) line("\x05 stop");
        line("!");
        // TAVRINO stands twice so that two sections in five carry the name the loader is asked
        // for.
        line(Pick(rng, {"GENERAL", "TAVRINO", "TAVRINO", "OTHER", "\x05"}));
        for (int l = static_cast<int>(rng() % 8); l > 0; --l) {
            switch (rng() % 10) {
            case 0:
                line(Pick(rng, {"ERRORS", "MESSAGES", "MENU1_LIST", "QUIT_TITLE", "END"}));
                break;
            case 1: line(std::to_string(rng() % 120)); break;
            case 2: line("\"" + Words(rng, rng() % 30) + "\""); break;
            case 3: line("\"open " + Words(rng, rng() % 10)); break;
            case 4: line("\"joined\" +"); break;
            case 5: line(": " + Words(rng, rng() % 300)); break;
            case 6: line("\x05"); break;
            default: line("\"text %s\""); break;
            }
        }
    }
    // Ends the file on a plus with no line after it to join, and without a line end.
    if (rng() % 6 == 0) out += "\"last\" +";
    return out;
}
