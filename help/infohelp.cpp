// An info manual made into the text of a help file, and that text kept in the
// user's cache so that the next start reads it (and its screen index) at once.
#include "help/infohelp.h"

#include "base/cache.h"
#include "base/text.h"
#include "help/help.h"
#include "help/links.h"
#include "help/scan.h"
#include "platform/platform.h"
#include "ui/msg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

// The page holds 736 lines; a node is cut a little before that.
constexpr int PieceLines = 700;
// Item 0 goes back; 38 more fit.
constexpr int ItemsPerMenu = Help_MenuItems - 2;
// A name line is read in pieces of 254 bytes; a name stays well inside one.
constexpr size_t NameCap = 240;
// The made text's layout; a change makes every cached copy stale.
constexpr const char* MadeVersion = "2";

struct Maker {
    const InfoManual& m;
    const InfoHelpTexts& texts;
    std::vector<std::string> names;             // each node's screen name
    std::vector<std::vector<std::string>> cuts; // the screens of each node, in order
    std::unordered_set<std::string> taken;      // every screen name and menu title
    std::vector<std::string> elsewhere;         // "(manual)node" screens, once each
    std::unordered_set<std::string> elsewhereSeen;
    std::string& menus; // the made text, menus first
};

// A name as one line of the help file can hold it: no keyword, no line end,
// not longer than a name line's piece (cut where a character begins).
std::string SafeName(std::string name) {
    for (char& c : name) {
        if (c == '\n' || c == '\r' || c == '\x1a' || c == '\0') c = ' ';
    }
    if (name.size() > NameCap) name.resize(Text_SafeCut(name.data(), NameCap));
    if (name.rfind("::", 0) == 0) name = " " + name;
    return name;
}

std::string Unique(Maker& k, const std::string& base) {
    std::string name = base;
    for (int n = 2; k.taken.count(name) != 0; ++n) name = base + " (" + std::to_string(n) + ")";
    k.taken.insert(name);
    return name;
}

std::string Format(const std::string& format, const std::string& a, const std::string& b = {}) {
    const MsgArg args[] = {Msg_Arg(a.c_str()), Msg_Arg(b.c_str())};
    return Msg_Format(format.c_str(), args, 2);
}

// `clean`: the line is known to hold neither Ctrl-Z nor NUL.
void AddLine(std::string& out, std::string_view line, bool clean = false) {
    // A text line that reads as a keyword would end the screen.
    if (!line.empty() && line[0] == ':' &&
        (line == "::SCREEN" || line == "::MENU" || line == "::END" || line == "::LINKS"))
        out += ' ';
    // Ctrl-Z would end the file for its reader, a NUL the line.
    if (clean || (line.find('\x1a') == std::string_view::npos &&
                  line.find('\0') == std::string_view::npos)) {
        out.append(line);
    } else {
        for (char c : line) out += c == '\x1a' || c == '\0' ? '?' : c;
    }
    out += '\n';
}

// The next line of `text` from `at` (its CR LF or LF taken off); false at the end.
bool NextLine(std::string_view text, size_t* at, std::string_view* line) {
    if (*at >= text.size()) return false;
    size_t end = text.find('\n', *at);
    if (end == std::string_view::npos) end = text.size();
    *line = text.substr(*at, end - *at);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    *at = end + 1;
    return true;
}

size_t LineCount(std::string_view text) {
    size_t n = 0;
    for (const char* p = text.data(); p != nullptr;) {
        size_t left = static_cast<size_t>(text.data() + text.size() - p);
        p = static_cast<const char*>(std::memchr(p, '\n', left));
        if (p != nullptr) {
            ++n;
            ++p;
        }
    }
    if (!text.empty() && text.back() != '\n') ++n;
    return n;
}

// Text shown as it stands in a file that opted in to links: '{' doubled.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '{') out += '{';
    }
    return out;
}

std::string_view RawText(const InfoManual& m, const InfoNode& node) {
    return std::string_view(m.text.data() + node.begin, node.end - node.begin);
}

std::string NavLine(const Maker& k, const InfoNode& node) {
    std::string line;
    auto add = [&](const char* key, const std::string& value) {
        if (value.empty()) return;
        if (!line.empty()) line += "   ";
        line += key;
        line += Escaped(Info_Shown(k.m, value));
    };
    add("Next: ", node.next);
    add("Prev: ", node.prev);
    add("Up: ", node.up);
    return line;
}

void NameNodes(Maker& k) {
    size_t count = k.m.nodes.size();
    k.names.resize(count);
    k.cuts.resize(count);
    for (size_t i = 0; i < count; ++i)
        k.names[i] = Unique(k, SafeName(Info_Shown(k.m, k.m.nodes[i].name)));
}

// The screens a node becomes: its text and the line naming Next, Prev and
// Up, cut into pages a screen holds.
void PlanCuts(Maker& k, size_t i) {
    const InfoNode& node = k.m.nodes[i];
    bool nav = !node.next.empty() || !node.prev.empty() || !node.up.empty();
    size_t lines = LineCount(RawText(k.m, node)) + (nav ? 1 : 0);
    size_t pieces = lines == 0 ? 1 : (lines + PieceLines - 1) / PieceLines;
    k.cuts[i].push_back(k.names[i]);
    for (size_t p = 1; p < pieces; ++p)
        k.cuts[i].push_back(Unique(k, k.names[i] + " (" + std::to_string(p + 1) + ")"));
}

// The screen of a reference into another manual, made once.
std::string ElsewhereScreen(Maker& k, const InfoLink& link) {
    std::string name = SafeName(Info_Shown(k.m, "(" + link.manual + ")" + link.node));
    if (k.elsewhereSeen.insert(name).second) {
        k.elsewhere.push_back(name);
        k.taken.insert(name);
    }
    return name;
}

// A part of a node's text that shows as a link, by its place in the manual's text.
struct Mark {
    size_t begin, end;
    std::string target;
};

// The screen a reference or menu entry opens, or empty when it names no node.
std::string TargetOf(Maker& k, const InfoLink& link) {
    if (!link.manual.empty()) return ElsewhereScreen(k, link);
    int target = Info_FindNode(k.m, link.node);
    return target < 0 ? std::string() : k.names[static_cast<size_t>(target)];
}

// The node's cross-references and menu entries (from the label on) as links;
// one whose text holds a brace or a bar, or whose target a closing brace,
// would not read back as written, and stays plain text.
std::vector<Mark> Marks(Maker& k, const InfoNode& node) {
    std::vector<Mark> marks;
    auto add = [&](const InfoLink& l, size_t begin) {
        if (l.end <= begin || l.end > node.end) return;
        std::string_view shown(k.m.text.data() + begin, l.end - begin);
        if (shown.find_first_of("{}|") != std::string_view::npos) return;
        std::string target = TargetOf(k, l);
        if (target.empty() || target.find('}') != std::string::npos) return;
        marks.push_back({begin, l.end, std::move(target)});
    };
    for (const InfoLink& l : node.menu) add(l, l.at + 2); // after the "* "
    for (const InfoLink& l : node.refs) add(l, l.at);
    std::sort(marks.begin(), marks.end(),
              [](const Mark& a, const Mark& b) { return a.begin < b.begin; });
    // A reference inside a menu entry's line overlaps it: the first one holds.
    size_t kept = 0;
    for (size_t n = 0; n < marks.size(); ++n) {
        if (kept > 0 && marks[n].begin < marks[kept - 1].end) continue;
        if (kept != n) marks[kept] = std::move(marks[n]);
        ++kept;
    }
    marks.resize(kept);
    return marks;
}

// Writes a node's text as a file that opted in to links holds it.
struct MarkWriter {
    const InfoManual& m;
    std::string out;
    std::string plain; // shown as it stands, not yet in `out`
    std::string piece; // the text of the link being read, on its line
    const Mark* in = nullptr;

    void Flush() {
        if (m.coding == InfoCoding::Latin1) {
            out += Info_Shown(m, plain);
        } else {
            out += plain;
        }
        plain.clear();
    }
    // The link's part on this line ends; spaces after it stay outside.
    void ClosePiece() {
        size_t keep = piece.find_last_not_of(" \t");
        size_t cut = keep == std::string::npos ? 0 : keep + 1;
        if (cut > 0) {
            Flush();
            out += '{';
            out += Info_Shown(m, std::string_view(piece).substr(0, cut));
            out += '|';
            out += in->target;
            out += '}';
        }
        plain.append(piece, cut);
        piece.clear();
    }
};

// The node's text as Info_NodeText shows it, a literal '{' doubled and the
// marks written as links. A mark that goes on past a line end is a link on
// each of its lines, each to the same screen, so the lines stay as they were.
std::string MarkedText(const InfoManual& m, const InfoNode& node, const std::vector<Mark>& marks) {
    std::string_view text = RawText(m, node);
    MarkWriter w{m, {}, {}, {}, nullptr};
    w.out.reserve(text.size() + marks.size() * 48);
    size_t next = 0;
    const std::string_view specials("\0\x7f{", 3);
    size_t special = text.find_first_of(specials); // the next byte not shown as it stands
    for (size_t i = 0; i < text.size(); ++i) {
        size_t at = node.begin + i;
        if (w.in != nullptr && at >= w.in->end) {
            w.ClosePiece();
            w.in = nullptr;
        }
        for (; w.in == nullptr && next < marks.size() && marks[next].begin <= at; ++next) {
            if (marks[next].begin == at) w.in = &marks[next];
        }
        if (w.in == nullptr) {
            // Up to the next mark or special byte at once.
            if (special != std::string_view::npos && special < i)
                special = text.find_first_of(specials, i);
            size_t stop = next < marks.size() ? marks[next].begin - node.begin : text.size();
            size_t run = std::min(stop, special);
            if (run > i) {
                w.plain.append(text.substr(i, run - i));
                i = run - 1;
                continue;
            }
        }
        char c = text[i];
        // "\0\b[" ... "\0\b]" hides what it holds from the reader.
        if (c == '\0' && i + 2 < text.size() && text[i + 1] == '\b' && text[i + 2] == '[') {
            size_t close = text.find(std::string_view("\0\b]", 3), i + 3);
            if (close != std::string_view::npos) {
                i = close + 2;
                continue;
            }
        }
        if (c == '\x7f') continue; // the quotes around a name that holds a colon
        if (w.in == nullptr) {
            w.plain += c;
            if (c == '{') w.plain += '{';
        } else if (c == '\n' || c == '\r') {
            w.ClosePiece();
            w.plain += c;
        } else if (w.piece.empty() && (c == ' ' || c == '\t')) {
            w.plain += c; // the indent of the line a reference goes on on
        } else {
            w.piece += c;
        }
    }
    if (w.in != nullptr) w.ClosePiece();
    w.Flush();
    return std::move(w.out);
}

// A line read in pieces would cut a link: so long a line shows its links as text.
std::string LongLine(std::string_view line) {
    if (line.size() <= HelpScan_PieceMax || !Links_May(line)) return std::string(line);
    return Escaped(Links_Shown(line));
}

void AddScreens(Maker& k, size_t i, std::string& out) {
    const InfoNode& node = k.m.nodes[i];
    std::string copy;
    std::string_view text = RawText(k.m, node);
    std::vector<Mark> marks = Marks(k, node);
    bool marked = !marks.empty() || text.find('{') != std::string_view::npos;
    if (marked) {
        copy = MarkedText(k.m, node, marks);
        text = copy;
    } else if (!Info_NodeTextIsRaw(k.m, node)) {
        copy = Info_NodeText(k.m, node);
        text = copy;
    }
    std::string nav = NavLine(k, node);
    bool clean =
        text.find('\x1a') == std::string_view::npos && text.find('\0') == std::string_view::npos;
    size_t at = 0;
    std::string_view line;
    for (size_t p = 0; p < k.cuts[i].size(); ++p) {
        out += "::SCREEN\n";
        out += k.cuts[i][p];
        out += '\n';
        size_t room = PieceLines;
        if (p == 0 && !nav.empty()) {
            AddLine(out, LongLine(nav));
            --room;
        }
        for (size_t n = 0; n < room && NextLine(text, &at, &line); ++n) {
            if (marked && line.size() > HelpScan_PieceMax) {
                AddLine(out, LongLine(line), clean);
            } else {
                AddLine(out, line, clean);
            }
        }
    }
}

// The item that opens what the entry names, or empty for an entry that names nothing.
std::string ItemFor(Maker& k, const InfoLink& link, std::vector<int>* reached) {
    if (!link.manual.empty()) return ElsewhereScreen(k, link);
    int target = Info_FindNode(k.m, link.node);
    if (target < 0) return std::string();
    reached->push_back(target);
    return k.names[target];
}

bool HasMenu(const Maker& k, size_t i) {
    return (!k.m.nodes[i].index && !k.m.nodes[i].menu.empty()) || k.cuts[i].size() > 1;
}

// One menu block, going on in "... (more)" menus when the items do not fit.
void EmitMenu(Maker& k, const std::string& title, const std::string& first,
              const std::vector<std::string>& items) {
    std::string current = title;
    size_t at = 0;
    bool top = true;
    do {
        k.menus += "::MENU\n" + current + "\n" + (top ? first : k.texts.back) + "\n";
        top = false;
        size_t room = ItemsPerMenu;
        bool more = items.size() - at > room;
        if (more) --room;
        for (size_t n = 0; n < room && at < items.size(); ++n) k.menus += items[at++] + "\n";
        if (more) {
            current = Unique(k, Format(k.texts.more, title));
            k.menus += current + "\n";
        }
    } while (at < items.size());
}

std::vector<std::string> NodeItems(Maker& k, size_t i, std::vector<int>* reached) {
    std::vector<std::string> items = k.cuts[i];
    if (k.m.nodes[i].index) return items;
    for (const InfoLink& link : k.m.nodes[i].menu) {
        std::string item = ItemFor(k, link, reached);
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// The nodes the menus reach from Top, in file order of their first reach.
std::vector<bool> Reach(Maker& k, int top) {
    std::vector<bool> seen(k.m.nodes.size(), false);
    std::vector<int> queue{top};
    seen[top] = true;
    for (size_t q = 0; q < queue.size(); ++q) {
        std::vector<int> next;
        if (HasMenu(k, queue[q])) {
            for (const InfoLink& link : k.m.nodes[queue[q]].menu) {
                if (!link.manual.empty() || k.m.nodes[queue[q]].index) continue;
                int target = Info_FindNode(k.m, link.node);
                if (target >= 0 && !seen[target]) {
                    seen[target] = true;
                    queue.push_back(target);
                }
            }
        }
    }
    return seen;
}

void EmitMenus(Maker& k) {
    int top = Info_FindNode(k.m, "Top");
    if (top < 0) top = 0;
    std::vector<bool> seen = Reach(k, top);
    std::vector<int> reached;
    std::vector<std::string> topItems = NodeItems(k, static_cast<size_t>(top), &reached);
    std::vector<std::string> others;
    for (size_t i = 0; i < k.m.nodes.size(); ++i) {
        if (!seen[i]) others.push_back(k.names[i]);
    }
    std::string othersTitle;
    if (!others.empty()) {
        othersTitle = Unique(k, k.texts.otherNodes);
        topItems.push_back(othersTitle);
    }
    EmitMenu(k, k.names[top], k.texts.leave, topItems);
    for (size_t i = 0; i < k.m.nodes.size(); ++i) {
        if (static_cast<int>(i) == top || !HasMenu(k, i)) continue;
        EmitMenu(k, k.names[i], k.texts.back, NodeItems(k, i, &reached));
    }
    if (!others.empty()) EmitMenu(k, othersTitle, k.texts.back, others);
}

// The entries of the index nodes, as remarks before the first keyword, which
// the loader passes over: InfoNav_IndexEntries reads them back for the go-to
// box. A page is named by its place among the screens, so a line stays short.
void EmitIndex(Maker& k) {
    std::vector<size_t> first(k.m.nodes.size(), 0); // each node's first screen
    for (size_t i = 0, n = 0; i < k.m.nodes.size(); n += k.cuts[i].size(), ++i) first[i] = n;
    char head[64];
    for (const InfoNode& node : k.m.nodes) {
        if (!node.index) continue;
        for (const InfoLink& l : node.menu) {
            int target = l.manual.empty() ? Info_FindNode(k.m, l.node) : -1;
            if (target < 0) continue;
            // "(line N)" counts from the header line, 1; a page's first line
            // stands where the header was.
            int64_t line = l.line > 0 ? l.line - 1 : 0;
            size_t piece = static_cast<size_t>(line / PieceLines);
            size_t count = k.cuts[target].size();
            if (piece >= count) piece = count - 1;
            int64_t top = line - static_cast<int64_t>(piece) * PieceLines;
            std::snprintf(head, sizeof head, "%s%zu %lld ", InfoHelp_IndexMark,
                          first[target] + piece, static_cast<long long>(top));
            std::string label = SafeName(Info_Shown(k.m, l.label));
            k.menus +=
                head +
                label.substr(0, Text_SafeCut(label.data(), std::min<size_t>(label.size(), 160))) +
                "\n";
        }
    }
}

void EmitElsewhere(Maker& k, std::string& out) {
    for (const std::string& name : k.elsewhere) {
        std::string manual, node;
        Info_SplitRef(name, &manual, &node);
        out += "::SCREEN\n" + name + "\n";
        AddLine(out, Escaped(Format(k.texts.elsewhere, manual, node)));
    }
}

// ---- The cached copy --------------------------------------------------------------

uint64_t Hash(std::string_view text, uint64_t h = 14695981039346656037ull) {
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The made file's first line: what it was made from, so that a manual changed
// since (or other texts) makes it again.
std::string Remark(const std::string& absolute, int64_t size, int64_t mtime,
                   const InfoHelpTexts& t) {
    uint64_t h = Hash(absolute);
    for (const std::string* s : {&t.back, &t.leave, &t.more, &t.otherNodes, &t.elsewhere})
        h = Hash(*s, Hash("\n", h));
    char line[160];
    std::snprintf(line, sizeof line, "Made by tavrino from an info manual: v%s %lld %lld %016llx",
                  MadeVersion, static_cast<long long>(size), static_cast<long long>(mtime),
                  static_cast<unsigned long long>(h));
    return line;
}

bool CachedFits(const std::string& path, const std::string& remark) {
    TextFile* f = File_OpenRead(path.c_str());
    if (f == nullptr) return false;
    char line[Help_LineSize];
    bool fits = File_ReadLine(f, line, sizeof line) &&
                std::string_view(line).substr(0, remark.size()) == remark &&
                (line[remark.size()] == '\n' || line[remark.size()] == '\0');
    File_Close(f);
    return fits;
}

// The dir file is the list of every manual: its name alone says it is one.
bool IsDirFile(const char* path) {
    const char* slash = std::strrchr(path, '/');
    std::string_view base = slash != nullptr ? slash + 1 : path;
    return base == "dir" || base == "dir.gz" || base == "dir.info" || base == "dir.info.gz";
}

// The manuals in the info directories, by name: NAME.info, NAME.info.gz
// (the parts of split manuals, NAME.info-N, are no manuals of their own).
std::vector<std::string> InstalledManuals() {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const std::string& dir : Info_Directories()) {
        for (std::string name : Plat_ListDir(dir.c_str())) {
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0)
                name.resize(name.size() - 3);
            if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".info") != 0) continue;
            name.resize(name.size() - 5);
            if (name != "dir" && seen.insert(name).second) names.push_back(name);
        }
    }
    return names;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void InfoHelp_AddManuals(InfoManual* dir, const std::vector<std::string>& manuals) {
    int top = Info_FindNode(*dir, "Top");
    if (top < 0) return;
    std::unordered_set<std::string> listed;
    for (const InfoNode& node : dir->nodes) {
        for (const InfoLink& l : node.menu) listed.insert(Lower(l.manual));
    }
    for (const std::string& name : manuals) {
        if (listed.count(Lower(name)) != 0) continue;
        InfoLink link;
        link.label = name;
        link.manual = name;
        link.node = "Top";
        dir->nodes[top].menu.push_back(link);
    }
}

InfoHelpTexts InfoHelp_Texts() {
    InfoHelpTexts t;
    t.back = Help_MessageOr(90, t.back.c_str());
    t.leave = Help_MessageOr(91, t.leave.c_str());
    t.more = Help_MessageOr(92, t.more.c_str());
    t.otherNodes = Help_MessageOr(93, t.otherNodes.c_str());
    t.elsewhere = Help_MessageOr(94, t.elsewhere.c_str());
    return t;
}

std::string InfoHelp_Make(const InfoManual& manual, const std::string& remark,
                          const InfoHelpTexts& texts, TextOut* sink) {
    std::string out = remark + "\n::LINKS\n";
    if (manual.nodes.empty()) {
        // No node at all: one menu and one screen say so, as a help file must have them.
        out += "::MENU\n" + texts.leave + "\n" + texts.leave + "\n::SCREEN\n" + texts.leave +
               "\n::END\n";
        return out;
    }
    // A manual's text is large: into a file it goes a piece at a time, into
    // a string with its size reserved, so that it is never copied to grow.
    constexpr size_t Piece = 1 << 20;
    out.reserve(sink != nullptr ? 2 * Piece : manual.text.size() + manual.nodes.size() * 96 + 4096);
    Maker k{manual, texts, {}, {}, {}, {}, {}, out};
    NameNodes(k);
    for (size_t i = 0; i < manual.nodes.size(); ++i) PlanCuts(k, i);
    EmitIndex(k);
    EmitMenus(k);
    for (size_t i = 0; i < manual.nodes.size(); ++i) {
        AddScreens(k, i, out);
        if (sink != nullptr && out.size() >= Piece) {
            File_Write(sink, out.c_str());
            out.clear();
        }
    }
    EmitElsewhere(k, out);
    out += "::END\n";
    if (sink == nullptr) return out;
    File_Write(sink, out.c_str());
    return std::string();
}

bool InfoHelp_IsElsewhere(const char* name) {
    return name != nullptr && name[0] == '(' && std::strchr(name, ')') != nullptr;
}

bool InfoHelp_Prepare(const char* path, std::string* helpPath, std::string* why) {
    if (!Info_IsInfoFile(path)) return false;
    helpPath->clear();
    int64_t size = 0, mtime = 0;
    std::string absolute = Plat_AbsolutePath(path);
    if (!Plat_FileStamp(path, &size, &mtime) || absolute.empty()) {
        *why = "cannot be read";
        return true;
    }
    InfoHelpTexts texts = InfoHelp_Texts();
    std::string remark = Remark(absolute, size, mtime, texts);
    std::vector<std::string> manuals;
    if (IsDirFile(path)) {
        // A manual installed since is listed: the names are part of what the copy is made of.
        manuals = InstalledManuals();
        uint64_t h = 0;
        for (const std::string& name : manuals) h = Hash(name, Hash("\n", h));
        char listed[24];
        std::snprintf(listed, sizeof listed, " %016llx", static_cast<unsigned long long>(h));
        remark += listed;
    }
    char cached[Help_PathSize];
    std::string cache;
    if (Cache_IndexPath(path, cached, sizeof cached, CacheUse::Write)) {
        cache = cached;
        cache.replace(cache.size() - 4, 4, ".hlp");
        if (CachedFits(cache, remark)) {
            *helpPath = cache;
            return true;
        }
    }
    InfoManual manual;
    if (!Info_Read(path, &manual, why)) return true;
    if (IsDirFile(path)) InfoHelp_AddManuals(&manual, manuals);
    TextOut* out = cache.empty() ? nullptr : File_CreateReplace(cache.c_str());
    if (out != nullptr) {
        InfoHelp_Make(manual, remark, texts, out);
        if (File_CommitReplace(out)) {
            *helpPath = cache;
            return true;
        }
    }
    *helpPath = Plat_NamelessText(InfoHelp_Make(manual, remark, texts), why);
    return true;
}
