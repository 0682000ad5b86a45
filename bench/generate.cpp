/*
 * Writes a synthetic help file whose contents depend only on the arguments, so timing runs can be
 * compared. Screen names are grouped bottom-up into menus, the titles of one level becoming the
 * names of the next, until one top menu can hold what is left. The menus go out first, then the
 * screens, and the returned record gives the totals and end names that the benchmark looks up.
 */
#include "bench/generate.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int NamesPerMenu = 38; // 39 items, the first one being the way back

struct Menu {
    std::string title;
    std::vector<std::string> items;
};

// Six digits is a minimum width: 1000000 takes seven. Bench_Names in the benchmark builds the same
// format itself, so the two must change together.
std::string Numbered(const char* word, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %06d", word, n);
    return buf;
}

// Groups the names of one level into menus of at most 38 names; returns the
// titles of those menus, which the level above names in turn.
std::vector<std::string> Gen_Group(const std::vector<std::string>& names, const char* word,
                                   std::vector<Menu>* menus) {
    std::vector<std::string> titles;
    for (size_t first = 0; first < names.size(); first += NamesPerMenu) {
        // Numbering restarts at each level. With 39 names, number 000001 holds 38 and 000002 holds
        // one.
        Menu m{Numbered(word, static_cast<int>(titles.size()) + 1), {"Back"}};
        for (size_t i = first; i < names.size() && i < first + NamesPerMenu; ++i) {
            m.items.push_back(names[i]);
        }
        titles.push_back(m.title);
        menus->push_back(std::move(m));
    }
    return titles;
}

// Menus from the chapters up to the top, written top first.
std::vector<Menu> Gen_MenuTree(int screens) {
    std::vector<std::string> names;
    for (int i = 0; i < screens; ++i) names.push_back(Gen_ScreenName(i));
    const char* words[] = {"Chapter", "Section", "Part", "Volume", "Shelf"};
    std::vector<std::vector<Menu>> levels;
    // Level 0 runs even for a few screens, so the top menu names chapters, not screens. 100000
    // screens give 2632 chapters, 70 sections and 2 parts, then the loop stops.
    for (int level = 0; names.size() > NamesPerMenu || level == 0; ++level) {
        levels.emplace_back();
        names = Gen_Group(names, words[level < 4 ? level : 4], &levels.back());
    }
    std::vector<Menu> menus;
    menus.push_back(Menu{"Contents", {"Leave"}});
    for (const std::string& n : names) menus.front().items.push_back(n);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        for (Menu& m : *level) menus.push_back(std::move(m));
    }
    return menus;
}

} // namespace

std::string Gen_ScreenName(int i) { return Numbered("Topic", i + 1); }

std::string Gen_Line(int i, int l, bool utf8) {
    char line[160];
    if (utf8) {
        std::snprintf(line, sizeof line,
                      "Ligne %02d du thème %06d : café, naïve, Ærø — 日本語のテキスト、中文。",
                      l + 1, i + 1);
    } else {
        std::snprintf(line, sizeof line,
                      "Line %02d of topic %06d: some text, as a help page holds it.", l + 1, i + 1);
    }
    return line;
}

GeneratedHelp Gen_WriteHelp(const std::string& path, int screens, int linesPerScreen, bool utf8) {
    GeneratedHelp g;
    std::ofstream out(path, std::ios::binary);
    out << "A generated help file for timing.\n"
        << "::LOAD_MESSAGE\nLoading the generated help file . . .\n"
        << "::LAST_LINE\nEnter: back   Esc: close\n";
    std::vector<Menu> menus = Gen_MenuTree(screens);
    for (const Menu& m : menus) {
        out << "::MENU\n" << m.title << '\n';
        for (const std::string& item : m.items) out << item << '\n';
    }
    for (int i = 0; i < screens; ++i) {
        out << "::SCREEN\n" << Gen_ScreenName(i) << '\n';
        for (int l = 0; l < linesPerScreen; ++l) out << Gen_Line(i, l, utf8) << '\n';
    }
    out << "::END\n";
    out.flush();
    g.screens = screens;
    g.menus = static_cast<int>(menus.size());
    // In binary mode the end position is the byte count; it is -1 if the stream has failed.
    g.bytes = static_cast<long long>(out.tellp());
    g.firstScreen = Gen_ScreenName(0);
    g.lastScreen = Gen_ScreenName(screens - 1);
    // The lowest level was appended last, so this is the final chapter.
    g.lastMenu = menus.back().title;
    return g;
}
