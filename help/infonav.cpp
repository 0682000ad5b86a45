/*
 * Reads the navigation of a help file made from an info manual: the moves a page's first line
 * names, and the index entries kept among the header's lines. The moves are checked against the
 * loaded screens once, when the line is parsed; the footer and the key lookup then work from that
 * result, where an empty name means no move. The index reader scans the help file through the
 * handle in HelpState, so it has to put the read position back.
 */
#include "help/infonav.h"

#include "help/help.h"
#include "help/infohelp.h"
#include "help/scan.h"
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
        // Three blanks part the fields, so fewer stay inside a name: "Next: A B   Up: C" gives
        // "Next: A B" and "Up: C". Without a further gap, substr takes the whole rest.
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
    // The scan moves the position of the shared stream; it is restored at the end.
    int64_t kept = File_Tell(f);
    const std::string_view mark(InfoHelp_IndexMark);
    HelpScan scan;
    HelpScan_Begin(&scan, f);
    HelpEvent e;
    // The header's lines, as the one reader of help files hands them out.
    while (HelpScan_Next(&scan, &e) && e.section == HelpSection::Header) {
        if (e.kind != HelpEventKind::HeaderText || e.raw.substr(0, mark.size()) != mark) continue;
        std::string_view text = HelpScan_Shown(&e);
        text.remove_prefix(mark.size());
        InfoIndexEntry entry{0, 0, {}};
        const char* end = text.data() + text.size();
        // After the mark, "12 40 Keys" gives screen 12, top 40 and label "Keys". Each number must
        // stop before the end, so that skipping one separator stays inside the text.
        auto a = std::from_chars(text.data(), end, entry.screen);
        if (a.ec != std::errc() || a.ptr == end) continue;
        auto b = std::from_chars(a.ptr + 1, end, entry.top);
        if (b.ec != std::errc() || b.ptr == end || entry.top < 0) continue;
        entry.label.assign(b.ptr + 1, end);
        entries.push_back(std::move(entry));
    }
    File_Seek(f, kept);
    return entries;
}
