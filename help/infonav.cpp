#include "help/infonav.h"

#include "help/help.h"
#include "help/infohelp.h"
#include "platform/platform.h"

#include <charconv>
#include <cstring>

#include <string_view>
#include <utility>

InfoMoves InfoNav_Moves(const char* firstLine) {
    InfoMoves moves;
    if (!HelpState.madeFromInfo || firstLine == nullptr) return moves;
    std::string_view line(firstLine);
    while (!line.empty()) {
        size_t gap = line.find("   ");
        std::string_view field = line.substr(0, gap);
        for (auto [key, slot] : {std::pair{std::string_view("Next: "), &moves.next},
                                 std::pair{std::string_view("Prev: "), &moves.prev},
                                 std::pair{std::string_view("Up: "), &moves.up}}) {
            if (field.substr(0, key.size()) != key) continue;
            std::string name(field.substr(key.size()));
            if (Help_FindScreen(name.c_str()) != nullptr) *slot = name;
        }
        if (gap == std::string_view::npos) break;
        line.remove_prefix(gap + 3);
    }
    return moves;
}

std::string InfoNav_Footer(const InfoMoves& m) {
    std::string footer;
    auto add = [&](bool offered, int number, const char* english) {
        if (!offered) return;
        if (!footer.empty()) footer += "  ";
        footer += Help_MessageOr(number, english);
    };
    add(!m.next.empty(), 95, "]: next");
    add(!m.prev.empty(), 96, "[: previous");
    add(!m.up.empty(), 97, "^: up");
    return footer;
}

std::string InfoNav_Target(const InfoMoves& m, KeyCode key) {
    if (key == ']') return m.next;
    if (key == '[') return m.prev;
    if (key == '^') return m.up;
    return std::string();
}

std::vector<InfoIndexEntry> InfoNav_IndexEntries() {
    std::vector<InfoIndexEntry> entries;
    TextFile* f = HelpState.helpFile;
    if (!HelpState.madeFromInfo || f == nullptr) return entries;
    int64_t kept = File_Tell(f);
    const size_t mark = std::strlen(InfoHelp_IndexMark);
    FileLine line{};
    if (File_Seek(f, 0)) {
        while (File_ReadLineIn(f, Help_LineSize - 1, &line)) {
            std::string_view text(line.text, line.length);
            if (text.substr(0, 2) == "::") break;
            if (text.substr(0, mark) != InfoHelp_IndexMark) continue;
            text.remove_prefix(mark);
            InfoIndexEntry e{0, 0, {}};
            auto a = std::from_chars(text.data(), text.data() + text.size(), e.screen);
            if (a.ec != std::errc() || a.ptr == text.data() + text.size()) continue;
            auto b = std::from_chars(a.ptr + 1, text.data() + text.size(), e.top);
            if (b.ec != std::errc() || b.ptr == text.data() + text.size() || e.top < 0) continue;
            e.label.assign(b.ptr + 1, text.data() + text.size());
            entries.push_back(std::move(e));
        }
    }
    File_Seek(f, kept);
    return entries;
}
