#include "help/infonav.h"

#include "help/help.h"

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
