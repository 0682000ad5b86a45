// An info manual as the help engine reads a help file. Every node is a screen
// named after the node, its first line naming its Next, Prev and Up. A node
// with a menu is also a menu of that name: its first item goes back, its
// second (the node's own name) shows the node's text, and the others are the
// entries of the node's menu, each the name of the node it opens (a menu when
// that node has one). So Enter on an entry walks down the cascade, the second
// item pages the node, and Esc climbs back. The Top node's menu is the top
// menu. A node longer than a page holds is cut into screens "Node", "Node (2)",
// ..., which its menu lists after its name. A menu of more items than one can
// hold goes on in a menu named "Node (more)" at its last item. Nodes no menu
// reaches from Top are listed in a last menu of the top menu, so every screen
// is named by some item. A reference into another manual, "(manual)node", is a
// screen of that name which says where it leads; the walk opens that manual.
// The made file opts in to links: the cross-references and menu entries of a
// node's text are links to the screens of the nodes they name, shown as the
// manual writes them.
#pragma once

#include "help/info.h"
#include "platform/platform.h"

#include <string>
#include <vector>

// The start of a remark line of the made help file that holds an index entry:
// "<mark><screen's place, from 0> <its top line> <label>".
constexpr const char* InfoHelp_IndexMark = "\x01index ";

// The texts the made help file holds besides the manual's own.
struct InfoHelpTexts {
    std::string back = "Back";
    std::string leave = "Leave";
    std::string more = "%s (more)";
    std::string otherNodes = "Other nodes";
    std::string elsewhere = "In the manual %s, the node %s.";
};

// The texts from the language file (MESSAGES 90 to 94), with built-in English.
InfoHelpTexts InfoHelp_Texts();
// The help file's text, its first line `remark`; lines end in '\n'. With a
// `sink` the text is written there as it is made, and nothing is returned.
std::string InfoHelp_Make(const InfoManual& manual, const std::string& remark,
                          const InfoHelpTexts& texts, TextOut* sink = nullptr);

// True when `path` holds an info manual (by its content): `helpPath` is then
// the help file made of it, kept in the user's cache under a name made of the
// manual's path and recognised by its size and time, or else a nameless
// temporary file; false for any other file, `helpPath` untouched. A manual
// that cannot be read or made gives true with an empty `helpPath` and the
// reason in `why`.
bool InfoHelp_Prepare(const char* path, std::string* helpPath, std::string* why);

// The dir file lists every manual: those of `manuals` that no entry of it
// names are added to its Top node's menu, in order.
void InfoHelp_AddManuals(InfoManual* dir, const std::vector<std::string>& manuals);

// True for a name of the form "(manual)node".
bool InfoHelp_IsElsewhere(const char* name);
