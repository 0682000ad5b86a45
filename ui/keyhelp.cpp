/*
 * Builds the list of keys for a menu, a list or a page and shows it in a pager sized to fit.
 * TextsOf picks ranges of text ids, KeyHelp_Lines turns them into single lines, and KeyHelp_Show
 * adds margins and measures them. A flag held while the pager runs makes a nested request return
 * at once.
 */
#include "ui/keyhelp.h"

#include "base/text.h"
#include "screen/video.h"
#include "ui/pagelinks.h"
#include "ui/pager.h"
#include "ui/uitext.h"

#include <algorithm>

namespace {

constexpr int FrameAndMargin = 4; // the frame and a blank on each side of the text
constexpr int FrameRows = 2;

bool Showing = false;

// Both ranges include their ends and are walked by number, so the ids between must be consecutive.
struct PlaceTexts {
    UiTextId title;
    UiTextId first; // the lines, from this text to `last`
    UiTextId last;
    // The keys of the second block, shown before the first block's last line;
    // `title` in both for none.
    UiTextId moreFrom;
    UiTextId moreTo;
};

PlaceTexts TextsOf(KeyHelpPlace place) {
    switch (place) {
    case KeyHelpPlace::Menu:
        return {UiText_MenuKeysTitle, UiText_MenuKeys1, UiText_MenuKeys4, UiText_MenuKeys5,
                UiText_MenuKeys5};
    case KeyHelpPlace::List:
        return {UiText_ListKeysTitle, UiText_ListKeys1, UiText_ListKeys2, UiText_ListKeysTitle,
                UiText_ListKeysTitle};
    case KeyHelpPlace::Page: break;
    }
    return {UiText_PageKeysTitle, UiText_PageKeys1, UiText_PageKeys6, UiText_PageKeys7,
            UiText_PageKeys10};
}

// Empty text still gives one empty line, and so does a newline at the end, so the caller has a
// last line to take off.
void SplitInto(std::vector<std::string>* out, const char* text) {
    std::string_view rest(text);
    while (true) {
        size_t end = rest.find('\n');
        out->emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) return;
        rest.remove_prefix(end + 1);
    }
}

} // namespace

std::vector<std::string> KeyHelp_Lines(KeyHelpPlace place) {
    PlaceTexts texts = TextsOf(place);
    std::vector<std::string> lines;
    for (int id = texts.first; id <= texts.last; ++id)
        SplitInto(&lines, UiText_Get(static_cast<UiTextId>(id)));
    if (texts.moreFrom == texts.title) return lines;
    // The last line of the first block (the key help's own keys) stays last.
    std::string last = lines.back();
    lines.pop_back();
    for (int id = texts.moreFrom; id <= texts.moreTo; ++id)
        SplitInto(&lines, UiText_Get(static_cast<UiTextId>(id)));
    // Page help gets the link keys too, after its second block and before the saved last line.
    if (place == KeyHelpPlace::Page) {
        SplitInto(&lines, LinkText_Get(LinkText_Keys1));
        SplitInto(&lines, LinkText_Get(LinkText_Keys2));
    }
    lines.push_back(last);
    return lines;
}

void KeyHelp_Show(KeyHelpPlace place) {
    if (Showing) return;
    Showing = true;
    std::vector<std::string> lines = KeyHelp_Lines(place);
    const char* title = UiText_Get(TextsOf(place).title);
    int width = Text_Width(title) + 2;
    std::vector<std::string> shown;
    std::vector<const char*> list;
    // All strings are in place before any pointer is taken, since growing the vector could move
    // them.
    for (const std::string& l : lines) shown.push_back(" " + l);
    for (const std::string& l : shown) width = std::max(width, Text_ColumnsFrom(l, 0));
    for (const std::string& l : shown) list.push_back(l.c_str());
    list.push_back(nullptr);
    int rows =
        std::min(static_cast<int>(lines.size()) + FrameRows, static_cast<int>(VideoState.rows));
    // Each line already carries its left blank, hence the minus 1: a 40-column text measures 41
    // and gets 44 columns, if the screen has them.
    int cols = std::min(width + FrameAndMargin - 1, static_cast<int>(VideoState.cols));
    Pager_Show(title, list.data(), nullptr, rows, cols);
    Showing = false;
}
