// The reader of GNU info manuals: the file told from a help file by its
// content, gzip undone, the parts of a split manual joined through the
// indirect table, the nodes with their Next/Prev/Up, menus, cross-references
// and index entries, the tag table kept for the checks, and the text's
// encoding from the manual's `coding:` line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A place a menu entry, a cross-reference or an index entry leads to.
struct InfoLink {
    std::string label;  // as the reader sees it (the node name when there is no label)
    std::string manual; // "(manual)" of the reference without the parentheses; empty: this one
    std::string node;   // the node; "Top" when only a manual was named
    int64_t line = 0;   // an index entry's "(line N)", else 0
    size_t at = 0;      // where in the node's text the entry or reference begins
    size_t end = 0;     // where the text naming it ends (before a closing '.' or ',')
};

struct InfoNode {
    std::string name;
    std::string next, prev, up; // as the header line names them; empty when absent
    size_t begin = 0, end = 0;  // the text after the header line, in InfoManual::text
    int64_t position = 0;       // the node separator's place as a tag table counts it
    bool index = false;         // an index node: its menu holds the index entries
    std::vector<InfoLink> menu;
    std::vector<InfoLink> refs;
};

struct InfoTag {
    std::string node;
    int64_t position = 0;
    size_t at = 0; // where its line is in InfoManual::text
};

// Names looked up as they stand in the text, without a copy.
struct InfoNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

enum class InfoCoding : uint8_t { Unknown, Utf8, Latin1 };

struct InfoManual {
    std::string text; // every file of the manual, decompressed, one after the other
    std::vector<InfoNode> nodes;
    std::vector<InfoTag> tags;    // the tag table's nodes, when there is one
    std::vector<InfoTag> anchors; // its anchors ("Ref:"), each inside a node
    bool hasTags = false;
    InfoCoding coding = InfoCoding::Unknown;
    std::vector<std::string> parts;   // the files the indirect table names
    std::vector<int64_t> partOffsets; // where each begins in the tag table's count
    std::vector<std::string> missing; // those that could not be read
    std::unordered_map<std::string, int, InfoNameHash, std::equal_to<>>
        names; // node and anchor names
};

// True when the bytes (the start of a file, decompressed) are an info file:
// a node separator (0x1F) at the start of a line followed by a header line
// that names a File and a Node, an indirect table or a tag table.
bool Info_LooksLike(std::string_view bytes);
// True for bytes that begin as a gzip stream does.
bool Info_IsGzip(std::string_view bytes);
// The bytes decompressed when they are gzip (every member of the stream),
// else as they are; false, with the reason in `why`, for a broken stream.
bool Info_Decompress(std::string_view bytes, std::string* out, std::string* why);
// The file's bytes, decompressed; false when it cannot be read.
bool Info_ReadBytes(const char* path, std::string* out, std::string* why);
// True when the file at `path` is an info file (compressed or not).
bool Info_IsInfoFile(const char* path);

// Reads the manual at `path`: its parts when it is split, every node by a full
// pass (the tag table is only kept, for the checks). False, with the reason in
// `why`, when the file cannot be read or is no info file.
bool Info_Read(const char* path, InfoManual* manual, std::string* why);
// Adds the nodes of one file's text to the manual (its text appended to
// manual->text). `base` is 0 for the main file, and for a part of a split
// manual its offset in the indirect table, where the part's first node lies
// in the tag table's count (the preamble the part repeats is not counted).
void Info_ParseFile(std::string_view text, int64_t base, InfoManual* manual);
// Makes the name table once every file is parsed; Info_Read does it.
void Info_Finish(InfoManual* manual);
// The node's text as a reader sees it: the header line gone, the 0x7F quotes
// and the hidden "\0\b[...\0\b]" markers taken out, in UTF-8 when the manual's
// coding says Latin-1.
std::string Info_NodeText(const InfoManual& manual, const InfoNode& node);
// True when the node's text shows as the file holds it (Info_NodeText would
// change nothing), so it can be taken without a copy.
bool Info_NodeTextIsRaw(const InfoManual& manual, const InfoNode& node);
// Text of the manual in UTF-8 when the manual's coding says Latin-1.
std::string Info_Shown(const InfoManual& manual, std::string_view text);
// The index of the node of that name, or of the node that holds the anchor of
// that name, or -1; names compare as the manual writes them, and "Top" in any
// case.
int Info_FindNode(const InfoManual& manual, std::string_view name);

// Splits a reference "(manual)node" into its parts; a lone "(manual)" is its Top.
void Info_SplitRef(std::string_view ref, std::string* manual, std::string* node);
// The manual's file along INFOPATH (an empty entry or none: /usr/share/info
// and /usr/local/share/info), as NAME.info, NAME.info.gz, NAME, NAME.gz in
// each directory in turn; empty when there is none.
std::string Info_Locate(const char* name);
// The directories Info_Locate looks in, in order.
std::vector<std::string> Info_Directories();
