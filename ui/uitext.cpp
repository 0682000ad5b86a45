/*
 * Looks up interface texts by id, preferring a replacement over the built-in English. Replacements
 * live in file-wide arrays indexed directly by id, while the English sits in two tables matching
 * the two id blocks. Both tables are positional, so an entry's place must follow the enum order.
 * Setting and resetting change only the replacements, so the English stays available to fall back
 * on.
 */
#include "ui/uitext.h"

#include "base/str.h"
#include "ui/pagelinks.h"

#include <string>

namespace {

// clang-format off
const char* const English[UiText_FirstBlockEnd] = {
    "Find:",
    "not found",
    "search wrapped around",
    "lines %d-%d of %d",
    "%d/%d",
    "Keys on a page",
    "Keys in a menu",
    "Down, Up, Ctrl-K        a line down, up; the wheel: three lines\n"
    "PgDn, Ctrl-D            a page down",
    "PgUp, Ctrl-U, b         a page back\n"
    "Home, Ctrl-B, g         the first page",
    "End, Ctrl-N, G          the last page\n"
    "/                       find in the page (Enter keeps, Esc drops)",
    "n, F3                   the next match\n"
    "N, Shift-F3             the previous match",
    "Enter, Space, Ctrl-J    close the page\n"
    "Esc, q                  close the page (the intro: leave)",
    "h, ?, F1                these keys",
    "Down, Up, Ctrl-J, Ctrl-K  move the bar; the wheel as well\n"
    "Home, End               the first, the last item",
    "Enter, a click          open the item under the bar\n"
    "A capital or a digit    the first item that holds it, in either case",
    "The first item          back one menu\n"
    "Esc                     close every menu",
    "/, F7                   find in every screen\n"
    "F1, ?                   these keys",
    "Keys in a list",
    "Down, Up, Ctrl-J, Ctrl-K  move the bar; the wheel as well\n"
    "PgDn, PgUp; Home, End   a page down, up; the first, the last row",
    "Enter, a click          open the screen of the row\n"
    "Esc; F1, ?              close the list; these keys",
};
static_assert(sizeof English / sizeof English[0] == UiText_FirstBlockEnd);
// The second block, from UiText_Column on.
const char* const EnglishMore[UiText_Count - UiText_Column] = {
    "col %d",
    "%d lines copied",
    "mark %s set",
    "no mark %s",
    "j, k                    a line down, up\n"
    "d, u, f                 half a page down, up; a page forward",
    "Right, Left, Ctrl-L     half a page sideways (a cut line ends in a mark)\n"
    "m, then a letter        mark the screen at its top line",
    "', then a letter        go to that mark; '' back to before the jump\n"
    ":, Ctrl-P               go to any screen by its name",
    "y, Y                    copy the screen, the lines in view\n"
    "                        (OSC 52; tmux needs set-clipboard on)",
    ":, Ctrl-P               go to any screen by its name\n"
    "', then a letter        go to a mark",
};
// clang-format on

std::string Set[UiText_Count];
// Starts all false as static storage, so lookups give English before anything is set.
bool IsSet[UiText_Count];

bool Valid(UiTextId id) { return UiText_Exists(id); }

} // namespace

// The first block is 0 to 19 and the second 51 to 59; ids 20 to 50 have slots in Set but no
// English entry.
bool UiText_Exists(int id) {
    return (id >= 0 && id < UiText_FirstBlockEnd) || (id >= UiText_Column && id < UiText_Count);
}

// The second table is rebased by UiText_Column: id 53 reads EnglishMore[2], "mark %s set". A
// pointer to a replacement is good only until that id is set again or reset, so copy the text to
// keep it longer.
const char* UiText_Get(UiTextId id) {
    if (!Valid(id)) return "";
    if (IsSet[id]) return Set[id].c_str();
    return id < UiText_FirstBlockEnd ? English[id] : EnglishMore[id - UiText_Column];
}

// The null test must come before the blank test and the assignment, since a std::string can't be
// assigned from null. Going back to English also empties the stored copy.
void UiText_Set(UiTextId id, const char* text) {
    if (!Valid(id)) return;
    IsSet[id] = text != nullptr && !Str_IsBlank(text);
    Set[id] = IsSet[id] ? text : "";
}

// Walks the gap between the blocks too, where UiText_Set returns without effect. The link texts
// are reset in the same call through their own setter.
void UiText_Reset() {
    for (int i = 0; i < UiText_Count; ++i) UiText_Set(static_cast<UiTextId>(i), nullptr);
    for (int i = 0; i < LinkText_Count; ++i) LinkText_Set(static_cast<LinkTextId>(i), nullptr);
}
