// The reader of GNU info manuals: bytes to nodes, without the screen.
#include "help/info.h"

#include "platform/platform.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace {

constexpr char Separator = '\x1f';
constexpr char Quote = '\x7f';
// Enough of a file's start to hold its preamble and first node header.
constexpr size_t SniffSize = 64 * 1024;
// A reference's label and node run over a few lines at most; past this the
// text is no reference.
constexpr size_t RefSpan = 400;
// A manual is text; a stream that inflates past this is refused.
constexpr size_t InflateCap = size_t{1} << 31;

bool StartsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    }
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Runs of white space, line ends among them, become one space: a reference
// broken over two lines names the node with one space where the break was.
std::string Squeeze(std::string_view s) {
    std::string out;
    bool space = false;
    for (char c : Trim(s)) {
        if (IsSpace(c)) {
            space = true;
            continue;
        }
        if (space) out += ' ';
        space = false;
        if (c != Quote) out += c;
    }
    return out;
}

std::string_view LineAt(std::string_view text, size_t at, size_t* next) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    *next = end < text.size() ? end + 1 : end;
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// ---- The header line ------------------------------------------------------------

// The value after "Key:" up to the next ',' or tab, or inside 0x7F quotes.
std::string_view FieldValue(std::string_view line, size_t* at) {
    size_t i = *at;
    while (i < line.size() && line[i] == ' ') ++i;
    size_t begin = i, end = i;
    if (i < line.size() && line[i] == Quote) {
        size_t close = line.find(Quote, i + 1);
        if (close == std::string_view::npos) close = line.size();
        begin = i + 1;
        end = close;
        i = close < line.size() ? close + 1 : close;
    }
    while (i < line.size() && line[i] != ',' && line[i] != '\t') ++i;
    if (end == begin) end = i;
    *at = i < line.size() ? i + 1 : i;
    return Trim(line.substr(begin, end - begin));
}

// Reads "File: f,  Node: n,  Next: x,  Prev: y,  Up: z"; false when no node is named.
bool ParseHeader(std::string_view line, InfoNode* node) {
    size_t at = 0;
    bool named = false;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == ',' || line[at] == '\t')) ++at;
        size_t colon = line.find(':', at);
        if (colon == std::string_view::npos) break;
        std::string_view key = line.substr(at, colon - at);
        at = colon + 1;
        std::string value(FieldValue(line, &at));
        if (key == "Node") {
            node->name = value;
            named = !value.empty();
        } else if (key == "Next") {
            node->next = value;
        } else if (key == "Prev" || key == "Previous") {
            node->prev = value;
        } else if (key == "Up") {
            node->up = value;
        } else if (key != "File") {
            break; // free text after the fields, as the dir file has
        }
    }
    return named;
}

// ---- Menu entries, references and index entries -------------------------------

// A node name after a label: "(manual)node" up to '.', ',', a tab or a line
// end ('.' only before white space or the end, so "a.b" stays whole), or
// inside 0x7F quotes.
size_t ReadTarget(std::string_view text, size_t at, bool acrossLines, std::string* out) {
    size_t i = at;
    while (i < text.size() && (text[i] == ' ' || (acrossLines && IsSpace(text[i])))) ++i;
    size_t begin = i;
    if (i < text.size() && text[i] == '(') {
        size_t close = text.find(')', i);
        if (close != std::string_view::npos && close - i < RefSpan) i = close + 1;
    }
    if (i < text.size() && text[i] == Quote) {
        size_t close = text.find(Quote, i + 1);
        if (close != std::string_view::npos && close - i < RefSpan) i = close + 1;
    }
    for (; i < text.size() && i - begin < RefSpan; ++i) {
        char c = text[i];
        if (c == ',' || c == '\t') break;
        if (c == '\n' && !acrossLines) break;
        if (c == '.' && (i + 1 >= text.size() || IsSpace(text[i + 1]) || text[i + 1] == ')')) break;
    }
    *out = Squeeze(text.substr(begin, i - begin));
    return i;
}

// The label up to its ':' (inside 0x7F quotes when it has them); npos when
// there is none within reach.
size_t ReadLabel(std::string_view text, size_t at, bool lastColon, std::string* out) {
    size_t i = at;
    if (i < text.size() && text[i] == Quote) {
        size_t close = text.find(Quote, i + 1);
        if (close == std::string_view::npos || close - i > RefSpan) return std::string_view::npos;
        *out = Squeeze(text.substr(i + 1, close - i - 1));
        i = close + 1;
        return i < text.size() && text[i] == ':' ? i : std::string_view::npos;
    }
    // The label ends at a colon before white space or a second colon: "a:b: node"
    // is labelled "a:b".
    size_t colon = text.find(':', i);
    while (colon != std::string_view::npos && colon + 1 < text.size() &&
           !IsSpace(text[colon + 1]) && text[colon + 1] != ':')
        colon = text.find(':', colon + 1);
    // An index entry's label may hold ": " itself ("range: flag:  PO Files."),
    // and its node cannot: there the last such colon of the line ends it.
    for (size_t later = colon; lastColon && later != std::string_view::npos;) {
        later = text.find(": ", later + 1);
        if (later != std::string_view::npos) colon = later;
    }
    if (colon == std::string_view::npos || colon - i > RefSpan) return std::string_view::npos;
    *out = Squeeze(text.substr(i, colon - i));
    return colon;
}

void SetTarget(InfoLink* link, const std::string& target) {
    Info_SplitRef(target, &link->manual, &link->node);
}

// "label::" or "label: node"; the position after it, or npos.
size_t ReadLink(std::string_view text, size_t at, bool acrossLines, bool lastColon,
                InfoLink* link) {
    size_t colon = ReadLabel(text, at, lastColon, &link->label);
    if (colon == std::string_view::npos || link->label.empty()) return std::string_view::npos;
    if (!acrossLines && text.substr(at, colon - at).find('\n') != std::string_view::npos)
        return std::string_view::npos;
    if (colon + 1 < text.size() && text[colon + 1] == ':') {
        SetTarget(link, link->label);
        return colon + 2;
    }
    std::string target;
    size_t end = ReadTarget(text, colon + 1, acrossLines, &target);
    if (target.empty()) return std::string_view::npos;
    SetTarget(link, target);
    return end;
}

int64_t LineNumber(std::string_view rest) {
    size_t at = rest.find("(line ");
    if (at == std::string_view::npos) return 0;
    at += 6;
    while (at < rest.size() && rest[at] == ' ') ++at;
    int64_t n = 0;
    auto got = std::from_chars(rest.data() + at, rest.data() + rest.size(), n);
    return got.ec == std::errc() ? n : 0;
}

void ReadMenu(std::string_view text, size_t at, InfoNode* node) {
    size_t next = 0;
    for (size_t i = at; i < text.size(); i = next) {
        std::string_view line = LineAt(text, i, &next);
        if (!StartsWith(line, "* ")) continue;
        InfoLink link;
        link.at = i;
        size_t end = ReadLink(line, 2, false, node->index, &link);
        if (end == std::string_view::npos) continue;
        link.end = i + end;
        if (node->index) {
            link.line = LineNumber(line.substr(end));
            size_t after = 0;
            if (link.line == 0 && next < text.size())
                link.line = LineNumber(LineAt(text, next, &after));
        }
        node->menu.push_back(std::move(link));
    }
}

void ReadRefs(std::string_view text, InfoNode* node) {
    for (size_t i = text.find('*'); i != std::string_view::npos && i + 5 < text.size();
         i = text.find('*', i + 1)) {
        if (!StartsWithNoCase(text.substr(i), "*note")) continue;
        size_t at = i + 5;
        if (at >= text.size() || !IsSpace(text[at])) continue;
        while (at < text.size() && IsSpace(text[at])) ++at;
        InfoLink link;
        link.at = i;
        size_t end = ReadLink(text, at, true, false, &link);
        if (end == std::string_view::npos) continue;
        link.end = end;
        node->refs.push_back(std::move(link));
        i = end - 1;
    }
}

// The node's menu starts at a line "* Menu:" (in any case).
size_t MenuStart(std::string_view text) {
    for (size_t i = text.find("* "); i != std::string_view::npos; i = text.find("* ", i + 1)) {
        if ((i == 0 || text[i - 1] == '\n') && StartsWithNoCase(text.substr(i), "* menu:")) {
            size_t next = 0;
            LineAt(text, i, &next);
            return next;
        }
    }
    return std::string_view::npos;
}

// ---- The tables -------------------------------------------------------------------

void ReadIndirect(std::string_view body, InfoManual* m) {
    size_t next = 0;
    for (size_t i = 0; i < body.size(); i = next) {
        std::string_view line = LineAt(body, i, &next);
        size_t colon = line.rfind(':');
        if (colon == std::string_view::npos) continue;
        std::string_view number = Trim(line.substr(colon + 1));
        int64_t at = 0;
        auto got = std::from_chars(number.data(), number.data() + number.size(), at);
        if (got.ec != std::errc()) continue;
        m->parts.emplace_back(Trim(line.substr(0, colon)));
        m->partOffsets.push_back(at);
    }
}

void ReadTags(std::string_view body, size_t base, InfoManual* m) {
    m->hasTags = true;
    size_t next = 0;
    for (size_t i = 0; i < body.size(); i = next) {
        std::string_view line = LineAt(body, i, &next);
        bool node = StartsWith(line, "Node: ");
        if (!node && !StartsWith(line, "Ref: ")) continue;
        size_t mark = line.rfind(Quote);
        if (mark == std::string_view::npos) continue;
        InfoTag tag;
        tag.at = base + i;
        tag.node = Squeeze(line.substr(node ? 6 : 5, mark - (node ? 6 : 5)));
        std::string_view number = line.substr(mark + 1);
        std::from_chars(number.data(), number.data() + number.size(), tag.position);
        (node ? m->tags : m->anchors).push_back(std::move(tag));
    }
}

void ReadCoding(std::string_view body, InfoManual* m) {
    size_t next = 0;
    for (size_t i = 0; i < body.size(); i = next) {
        std::string_view line = LineAt(body, i, &next);
        if (!StartsWith(line, "coding:")) continue;
        std::string value(Trim(line.substr(7)));
        for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (value == "utf-8" || value == "utf8") m->coding = InfoCoding::Utf8;
        if (value == "iso-8859-1" || value == "latin-1" || value == "latin1")
            m->coding = InfoCoding::Latin1;
    }
}

// The separators of a file: 0x1F at the start of a line.
std::vector<size_t> Separators(std::string_view text) {
    std::vector<size_t> at;
    for (size_t i = text.find(Separator); i != std::string_view::npos;
         i = text.find(Separator, i + 1)) {
        if (i == 0 || text[i - 1] == '\n') at.push_back(i);
    }
    return at;
}

// The chunk after a separator begins after its own line end (a form feed may
// stand before it).
size_t ChunkBody(std::string_view text, size_t sep) {
    size_t i = sep + 1;
    while (i < text.size() && (text[i] == '\f' || text[i] == '\r')) ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    return i;
}

void ParseChunk(std::string_view file, size_t sep, size_t end, size_t textBase, int64_t base,
                InfoManual* m) {
    size_t body = ChunkBody(file, sep);
    if (body >= end) return;
    std::string_view chunk = file.substr(body, end - body);
    size_t after = 0;
    std::string_view first = LineAt(chunk, 0, &after);
    if (StartsWith(first, "Indirect:")) return ReadIndirect(chunk.substr(after), m);
    if (StartsWith(first, "Tag Table:"))
        return ReadTags(chunk.substr(after), textBase + body + after, m);
    if (StartsWith(first, "Local Variables:")) return ReadCoding(chunk.substr(after), m);
    InfoNode node;
    if (!ParseHeader(first, &node)) return;
    node.position = base + static_cast<int64_t>(sep);
    node.begin = textBase + body + after;
    node.end = textBase + end;
    std::string_view text = chunk.substr(after);
    node.index = text.find(std::string_view("\0\b[index\0\b]", 11)) != std::string_view::npos;
    size_t menu = MenuStart(text);
    if (menu != std::string_view::npos) ReadMenu(text, menu, &node);
    ReadRefs(text, &node);
    for (std::vector<InfoLink>* links : {&node.menu, &node.refs}) {
        for (InfoLink& l : *links) {
            l.at += node.begin;
            l.end += node.begin;
        }
    }
    m->nodes.push_back(std::move(node));
}

bool Inflate(std::string_view bytes, std::string* out, std::string* why, size_t limit) {
    z_stream z{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        *why = "zlib could not start";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(std::min<size_t>(bytes.size(), UINT32_MAX));
    size_t left = bytes.size() - z.avail_in;
    // The trailer names the size (modulo 4 GiB) of the last member: room for
    // it at once spares the copies of a string that grows.
    if (limit == SIZE_MAX && bytes.size() >= 18) {
        const auto* t = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - 4);
        size_t size = t[0] | (t[1] << 8) | (t[2] << 16) | (static_cast<size_t>(t[3]) << 24);
        // A size no text compresses from these bytes is not believed.
        if (size < InflateCap && size / 64 <= bytes.size()) out->reserve(size);
    }
    char buffer[1 << 16];
    int r = Z_OK;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        r = inflate(&z, Z_NO_FLUSH);
        out->append(buffer, sizeof buffer - z.avail_out);
        if (out->size() >= limit) {
            inflateEnd(&z);
            return true;
        }
        if (out->size() > InflateCap) r = Z_MEM_ERROR;
        if (r == Z_STREAM_END) {
            // Another member may follow, as `cat a.gz b.gz` makes.
            if (z.avail_in == 0 && left == 0) break;
            if (z.avail_in > 0 && static_cast<unsigned char>(*z.next_in) != 0x1f) break;
            inflateReset(&z);
            continue;
        }
        if (r == Z_BUF_ERROR && z.avail_in == 0 && left > 0) {
            size_t more = std::min<size_t>(left, UINT32_MAX);
            z.avail_in = static_cast<uInt>(more);
            left -= more;
            continue;
        }
        if (r != Z_OK) break;
    }
    inflateEnd(&z);
    if (r != Z_STREAM_END) {
        *why = "the compressed data are damaged";
        return false;
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string DirectoryOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return std::string();
    return std::string(path, static_cast<size_t>(slash - path + 1));
}

// A part of a split manual, as the indirect table names it or compressed beside it.
bool ReadPart(const std::string& dir, const std::string& name, std::string* out) {
    std::string why;
    if (name.find('/') != std::string::npos) return false; // a part lies beside its manual
    for (const char* suffix : {"", ".gz"}) {
        std::string path = dir + name + suffix;
        if (Plat_Exists(path.c_str()) && Info_ReadBytes(path.c_str(), out, &why)) return true;
    }
    return false;
}

} // namespace

bool Info_IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

bool Info_LooksLike(std::string_view bytes) {
    for (size_t sep : Separators(bytes.substr(0, std::min(bytes.size(), SniffSize)))) {
        size_t body = ChunkBody(bytes, sep), after = 0;
        std::string_view first = LineAt(bytes, body, &after);
        if (StartsWith(first, "Indirect:") || StartsWith(first, "Tag Table:")) return true;
        InfoNode node;
        if (StartsWith(first, "File:") && ParseHeader(first, &node)) return true;
    }
    return false;
}

bool Info_Decompress(std::string_view bytes, std::string* out, std::string* why) {
    out->clear();
    if (!Info_IsGzip(bytes)) {
        out->assign(bytes);
        return true;
    }
    return Inflate(bytes, out, why, SIZE_MAX);
}

bool Info_ReadBytes(const char* path, std::string* out, std::string* why) {
    std::string raw;
    if (!Plat_ReadBytes(path, &raw)) {
        *why = "cannot be read";
        return false;
    }
    return Info_Decompress(raw, out, why);
}

bool Info_IsInfoFile(const char* path) {
    std::string raw, bytes, why;
    if (!Plat_ReadBytes(path, &raw, SniffSize)) return false;
    if (!Info_IsGzip(raw)) return Info_LooksLike(raw);
    // The start is enough to tell.
    Inflate(raw, &bytes, &why, SniffSize);
    return Info_LooksLike(bytes);
}

namespace {

// The nodes of the file whose text is the end of manual->text from `textBase`.
void ParseTail(size_t textBase, int64_t base, InfoManual* m) {
    std::string_view file(m->text.data() + textBase, m->text.size() - textBase);
    std::vector<size_t> seps = Separators(file);
    // A part of a split manual repeats the preamble, which the indirect
    // table's count leaves out: its offset is where its first node begins.
    if (base > 0 && !seps.empty()) base -= static_cast<int64_t>(seps[0]);
    m->nodes.reserve(m->nodes.size() + seps.size());
    for (size_t k = 0; k < seps.size(); ++k) {
        size_t end = k + 1 < seps.size() ? seps[k + 1] : file.size();
        ParseChunk(file, seps[k], end, textBase, base, m);
    }
}

} // namespace

void Info_ParseFile(std::string_view text, int64_t base, InfoManual* m) {
    size_t textBase = m->text.size();
    m->text.append(text);
    ParseTail(textBase, base, m);
}

bool Info_Read(const char* path, InfoManual* m, std::string* why) {
    *m = InfoManual{};
    std::string main;
    if (!Info_ReadBytes(path, &main, why)) return false;
    if (!Info_LooksLike(main)) {
        *why = "is no info file";
        return false;
    }
    // The main file's text is kept as it was read, not copied.
    m->text = std::move(main);
    ParseTail(0, 0, m);
    std::vector<int64_t> offsets = m->partOffsets;
    std::string dir = DirectoryOf(path);
    for (size_t k = 0; k < m->parts.size(); ++k) {
        std::string part;
        if (!ReadPart(dir, m->parts[k], &part)) {
            m->missing.push_back(m->parts[k]);
            continue;
        }
        Info_ParseFile(part, offsets[k], m);
    }
    Info_Finish(m);
    return true;
}

std::string Info_Shown(const InfoManual& manual, std::string_view text) {
    if (manual.coding == InfoCoding::Latin1) return Latin1ToUtf8(text);
    return std::string(text);
}

bool Info_NodeTextIsRaw(const InfoManual& manual, const InfoNode& node) {
    std::string_view text(manual.text.data() + node.begin, node.end - node.begin);
    return manual.coding != InfoCoding::Latin1 && text.find('\0') == std::string_view::npos &&
           text.find(Quote) == std::string_view::npos;
}

std::string Info_NodeText(const InfoManual& manual, const InfoNode& node) {
    std::string_view text(manual.text.data() + node.begin, node.end - node.begin);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "\0\b[" ... "\0\b]" hides what it holds from the reader.
        if (text[i] == '\0' && i + 2 < text.size() && text[i + 1] == '\b' && text[i + 2] == '[') {
            size_t close = text.find(std::string_view("\0\b]", 3), i + 3);
            if (close != std::string_view::npos) {
                i = close + 2;
                continue;
            }
        }
        if (text[i] == Quote) continue;
        out += text[i];
    }
    return Info_Shown(manual, out);
}

void Info_Finish(InfoManual* m) {
    m->names.clear();
    m->names.reserve(m->nodes.size() + m->anchors.size());
    for (size_t i = 0; i < m->nodes.size(); ++i)
        m->names.emplace(m->nodes[i].name, static_cast<int>(i));
    // An anchor belongs to the last node that starts at or before it.
    std::vector<std::pair<int64_t, int>> starts;
    for (size_t i = 0; i < m->nodes.size(); ++i)
        starts.emplace_back(m->nodes[i].position, static_cast<int>(i));
    std::sort(starts.begin(), starts.end());
    for (const InfoTag& a : m->anchors) {
        auto after =
            std::upper_bound(starts.begin(), starts.end(), std::make_pair(a.position, INT32_MAX));
        if (after != starts.begin()) m->names.emplace(a.node, std::prev(after)->second);
    }
}

int Info_FindNode(const InfoManual& manual, std::string_view name) {
    auto found = manual.names.find(name);
    if (found != manual.names.end()) return found->second;
    if (name.size() == 3 && StartsWithNoCase(name, "top")) {
        for (const char* top : {"Top", "top", "TOP"}) {
            found = manual.names.find(top);
            if (found != manual.names.end()) return found->second;
        }
    }
    return -1;
}

void Info_SplitRef(std::string_view ref, std::string* manual, std::string* node) {
    manual->clear();
    std::string_view rest = Trim(ref);
    if (!rest.empty() && rest.front() == '(') {
        size_t close = rest.find(')');
        if (close != std::string_view::npos) {
            *manual = std::string(Trim(rest.substr(1, close - 1)));
            rest = Trim(rest.substr(close + 1));
        }
    }
    *node = rest.empty() ? std::string("Top") : std::string(rest);
}

std::vector<std::string> Info_Directories() {
    std::vector<std::string> dirs;
    const char* env = Plat_GetEnv("INFOPATH");
    std::string_view list = env != nullptr ? env : "";
    bool defaults = false;
    for (;;) {
        size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        if (entry.empty()) {
            defaults = true;
        } else {
            dirs.emplace_back(entry);
        }
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    if (defaults) {
        dirs.emplace_back("/usr/share/info");
        dirs.emplace_back("/usr/local/share/info");
    }
    return dirs;
}

std::string Info_Locate(const char* name) {
    if (name == nullptr || *name == '\0') return std::string();
    if (std::strchr(name, '/') != nullptr) return Plat_Exists(name) ? name : std::string();
    for (const std::string& dir : Info_Directories()) {
        for (const char* suffix : {".info", ".info.gz", "", ".gz"}) {
            std::string path = dir + "/" + name + suffix;
            int64_t size = 0, mtime = 0;
            if (Plat_FileStamp(path.c_str(), &size, &mtime)) return path;
        }
    }
    return std::string();
}
