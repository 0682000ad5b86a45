// The checks of an info manual over the reader's nodes.
#include "help/infocheck.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The line of a position of the manual's text, from a table of line starts.
struct Lines {
    // Offsets of the newlines in ascending order, which the binary search in At needs.
    std::vector<size_t> ends;
    explicit Lines(const std::string& text) {
        for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
            ends.push_back(i);
    }
    int64_t At(size_t at) const {
        return static_cast<int64_t>(std::lower_bound(ends.begin(), ends.end(), at) - ends.begin()) +
               1;
    }
};

// Sets a flag in `reached` for each node some link names; the vector must already hold one entry
// per node, as the target's index is used unchecked.
void CheckLinks(const InfoManual& m, const Lines& lines, std::vector<bool>* reached,
                DiagList* diag) {
    for (const InfoNode& node : m.nodes) {
        for (const InfoLink& l : node.menu) {
            if (!l.manual.empty()) continue;
            int target = Info_FindNode(m, l.node);
            if (target >= 0) {
                (*reached)[target] = true;
            } else {
                Diag_Add(diag, lines.At(l.at), DiagLevel::Error, CheckText::InfoEntryNamesNothing,
                         l.node.c_str());
            }
        }
        for (const InfoLink& l : node.refs) {
            if (!l.manual.empty()) continue;
            int target = Info_FindNode(m, l.node);
            if (target >= 0) {
                (*reached)[target] = true;
            } else {
                Diag_Add(diag, lines.At(l.at), DiagLevel::Error, CheckText::InfoRefNamesNothing,
                         l.node.c_str());
            }
        }
        // Next, Prev and Up only count towards reaching a node: a name that finds none adds no
        // problem here. One starting with '(' leads into another manual.
        for (const std::string* name : {&node.next, &node.prev, &node.up}) {
            if (name->empty() || (*name)[0] == '(') continue;
            int target = Info_FindNode(m, *name);
            if (target >= 0) (*reached)[target] = true;
        }
    }
}

void CheckTags(const InfoManual& m, const Lines& lines, DiagList* diag) {
    std::unordered_map<std::string, int64_t> listed;
    for (const InfoTag& tag : m.tags) {
        listed.emplace(tag.node, tag.position);
        auto found = m.names.find(tag.node);
        // The spelling is compared too, so a table entry that leads to a node named differently
        // counts as no node.
        if (found == m.names.end() || m.nodes[found->second].name != tag.node) {
            Diag_Add(diag, lines.At(tag.at), DiagLevel::Error, CheckText::InfoTagNoNode,
                     tag.node.c_str());
        } else if (m.nodes[found->second].position != tag.position) {
            Diag_Add(diag, lines.At(tag.at), DiagLevel::Error, CheckText::InfoTagMisplaced,
                     tag.node.c_str(), static_cast<long long>(tag.position),
                     static_cast<long long>(m.nodes[found->second].position));
        }
    }
    for (const InfoNode& node : m.nodes) {
        // A node listed at a wrong position is still listed, so it gets no second report here.
        if (listed.count(node.name) == 0)
            Diag_Add(diag, lines.At(node.begin) - 1, DiagLevel::Warning, CheckText::InfoTagMissing,
                     node.name.c_str());
    }
}

} // namespace

void InfoCheck_Manual(const InfoManual& m, DiagList* diag) {
    for (const std::string& part : m.missing)
        Diag_Add(diag, 0, DiagLevel::Error, CheckText::InfoPartMissing, part.c_str());
    Lines lines(m.text);
    std::vector<bool> reached(m.nodes.size(), false);
    CheckLinks(m, lines, &reached, diag);
    int top = Info_FindNode(m, "Top");
    if (top >= 0) reached[top] = true;
    // Reaching is one step, not a walk from Top: two nodes that link only to each other both pass.
    // The report goes to the line before the node's `begin`.
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        if (!reached[i])
            Diag_Add(diag, lines.At(m.nodes[i].begin) - 1, DiagLevel::Warning,
                     CheckText::InfoNodeUnreached, m.nodes[i].name.c_str());
    }
    if (m.hasTags) CheckTags(m, lines, diag);
}

bool InfoCheck_File(const char* path, DiagList* diag) {
    InfoManual manual;
    std::string why;
    // On failure `diag` gets nothing and `why` is dropped; true means only that the manual was
    // read, even if problems were added.
    if (!Info_Read(path, &manual, &why)) return false;
    InfoCheck_Manual(manual, diag);
    return true;
}
