// The docs held to the program: every key the key help lists (of a page and of
// a menu) does something there, and the bundled manual's footer leaves room
// for the position on its longest page at 80 columns.
//
// A key is driven twice on the same dialog from the same state: once ending in
// the closing keys alone, once with the key before them. It does something
// when the two runs differ: in the pictures shown, the result, the keys left
// unread, or a call of the menu's find hook.
#include "support/fixture.h"

#include "help/help.h"
#include "screen/winlist.h"
#include "ui/key.h"
#include "ui/keyhelp.h"
#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/ui_support.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

void Pc(uint8_t ch, uint8_t scan) { Headless::PushKey(ch, scan); }
void Char(char c) { Headless::PushKey(static_cast<uint8_t>(c), 0); }

// How to type each key the key help may name. A name the table lacks fails
// the test: a key added to the help needs a way to type it here.
const std::map<std::string, std::function<void()>>& Typing() {
    static const std::map<std::string, std::function<void()>> table = {
        {"Down", [] { Pc(0, 80); }},
        {"Up", [] { Pc(0, 72); }},
        {"PgDn", [] { Pc(0, 81); }},
        {"PgUp", [] { Pc(0, 73); }},
        {"Home", [] { Pc(0, 71); }},
        {"End", [] { Pc(0, 79); }},
        {"Enter", [] { Pc(13, 28); }},
        {"Esc", [] { Pc(27, 1); }},
        {"Space", [] { Pc(32, 57); }},
        {"Ctrl-B", [] { Pc(2, 48); }},
        {"Ctrl-D", [] { Pc(4, 32); }},
        {"Ctrl-J", [] { Pc(10, 36); }},
        {"Ctrl-K", [] { Pc(11, 37); }},
        {"Ctrl-N", [] { Pc(14, 49); }},
        {"Ctrl-U", [] { Pc(21, 22); }},
        {"F1", [] { Pc(0, 59); }},
        {"F3", [] { Pc(0, 61); }},
        {"Shift-F3", [] { Pc(0, 86); }},
        {"F7", [] { Pc(0, 65); }},
        {"/", [] { Char('/'); }},
        {"?", [] { Char('?'); }},
        {"b", [] { Char('b'); }},
        {"g", [] { Char('g'); }},
        {"G", [] { Char('G'); }},
        {"h", [] { Char('h'); }},
        {"n", [] { Char('n'); }},
        {"N", [] { Char('N'); }},
        {"q", [] { Char('q'); }},
        {"Tab", [] { Pc(9, 15); }},
        {"Shift-Tab", [] { Pc(0, 15); }},
        {"Backspace", [] { Pc(8, 14); }},
        {"Alt-Left", [] { Pc(0, 155); }},
        {"Alt-Right", [] { Pc(0, 157); }},
        // The menu's rows that name no key: the menu below holds "Gamma" and
        // "Room 7" on rows 10 and 11.
        {"a click", [] { Headless::PushMouse(MouseAction::LeftClick, 10, 12); }},
        {"A capital or a digit",
         [] {
             Char('7');
             Char('g');
         }},
        {"The first item",
         [] {
             Pc(0, 71);
             Pc(13, 28);
         }},
    };
    return table;
}

// The names in the key column of the key help: the text before the first gap
// of two blanks, parted at ", ".
std::vector<std::string> ListedKeys(KeyHelpPlace place) {
    std::vector<std::string> keys;
    for (const std::string& line : KeyHelp_Lines(place)) {
        std::string column = line.substr(0, line.find("  "));
        for (size_t at = 0; at <= column.size();) {
            size_t comma = column.find(", ", at);
            std::string key = column.substr(at, comma == std::string::npos ? comma : comma - at);
            if (!key.empty()) keys.push_back(key);
            if (comma == std::string::npos) break;
            at = comma + 2;
        }
    }
    return keys;
}

struct Outcome {
    int result = 0;
    size_t keysLeft = 0;
    int finds = 0;
    std::vector<std::vector<Cell>> pictures; // in order, repeats dropped
    bool operator==(const Outcome&) const = default;
};

int Finds = 0;
void CountFind(void*) { ++Finds; }

// The closing keys, more than any run reads (a key help takes one of them);
// what is left unread is counted and then read away.
constexpr int Closers = 3;

Outcome Record(int result) {
    Outcome o;
    o.result = result;
    o.keysLeft = Headless::KeysLeft();
    o.finds = Finds;
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        if (o.pictures.empty() || o.pictures.back() != s.page) o.pictures.push_back(s.page);
    }
    while (Headless::KeysLeft() > 0) Key_Get();
    return o;
}

class KeyHelpTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }

    // A page of 100 lines, moved to its middle and searched, with a link on
    // every line (under the cell "a click" clicks) and pages to go back and forward to, so
    // that every key that moves, steps through matches or links, follows or
    // closes has something to do.
    Outcome OnPage(const std::function<void()>& key) {
        TextList lines = NumberedLines(100);
        Pc(0, 81);
        Pc(0, 81);
        Char('/');
        Headless::PushText("line 7");
        Pc(13, 28);
        if (key) key();
        for (int i = 0; i < Closers; ++i) Pc(27, 1);
        Headless::ClearRefreshes();
        Finds = 0;
        std::vector<PageLink> links;
        for (int line = 0; line < 100; line += 1) links.push_back({line, 10, 4});
        PagerOpen open;
        open.links = &links;
        open.back = "Back there";
        open.forward = true;
        return Record(Pager_Run("Title", lines.get(), "footer", 0, 0, open).result);
    }

    // A menu with the bar on a middle item and a find hook.
    Outcome InMenu(const std::function<void()>& key) {
        TextList items({"Leave", "Alpha", "Beta", "Gamma", "Room 7", "Zeta"});
        MenuHooks hooks;
        hooks.find = CountFind;
        if (key) key();
        for (int i = 0; i < Closers; ++i) Pc(27, 1);
        Headless::ClearRefreshes();
        Finds = 0;
        MenuOutcome out = Menu_OpenWith("Menu", items.get(), 2, 6, 10, hooks);
        if (out.choice.pushed) Popup_Pop();
        return Record(out.choice.item);
    }

    void ExpectEveryKeyActs(KeyHelpPlace place) {
        auto run = [&](const std::function<void()>& key) {
            return place == KeyHelpPlace::Page ? OnPage(key) : InMenu(key);
        };
        Outcome idle = run(nullptr);
        std::vector<std::string> keys = ListedKeys(place);
        ASSERT_GE(keys.size(), 10u) << "the key help should list the keys";
        for (const std::string& name : keys) {
            SCOPED_TRACE("the key help lists \"" + name + "\"");
            auto typed = Typing().find(name);
            if (typed == Typing().end()) {
                ADD_FAILURE() << "a key this test cannot type; add it to its table";
                continue;
            }
            EXPECT_FALSE(run(typed->second) == idle) << "the key does nothing";
        }
    }
};

TEST_F(KeyHelpTest, EveryKeyOfThePageHelpActsOnAPage) { ExpectEveryKeyActs(KeyHelpPlace::Page); }

TEST_F(KeyHelpTest, EveryKeyOfTheMenuHelpActsInAMenu) { ExpectEveryKeyActs(KeyHelpPlace::Menu); }

// The check itself: a key no dialog knows leaves both runs alike.
TEST_F(KeyHelpTest, AKeyThatDoesNothingIsSeen) {
    auto unknown = [] { Char('z'); };
    EXPECT_TRUE(OnPage(unknown) == OnPage(nullptr));
    auto unused = [] { Pc(0, 68); }; // F10
    EXPECT_TRUE(InMenu(unused) == InMenu(nullptr));
}

// ---- The bundled manual's footer --------------------------------------------

class ManualFooterTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
};

// The longest page shows 736 lines; at its end the position takes the most
// columns a page of the manual can need, and the count of a search beside it.
TEST_F(ManualFooterTest, LeavesRoomForThePositionAndTheCount) {
    TempDir dir;
    std::string help = dir.File("tavrino.hlp");
    std::string source = std::string(TAVRINO_SOURCE_DIR) + "/data/tavrino.hlp";
    std::filesystem::copy_file(source, help);
    Headless::PushKey(13, 28); // past the intro page
    std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", help.c_str());
    ASSERT_EQ(Help_Load(HelpState.helpPath), 0);
    ASSERT_NE(HelpState.lastLine, nullptr);
    std::string footer = HelpState.lastLine;

    TextList lines = NumberedLines(736);
    Pc(0, 79); // End
    Char('/');
    Headless::PushText("line 73");
    Pc(13, 28);
    Pc(27, 1);
    Headless::ClearRefreshes();
    Pager_Show("Title", lines.get(), footer.c_str(), 0, 0);
    std::string bottom = Headless::RowOf(Shown(1), 24); // before Esc closed it
    EXPECT_NE(bottom.find(footer), std::string::npos) << bottom;
    EXPECT_NE(bottom.find(" lines 714-736 of 736 "), std::string::npos) << bottom;
    EXPECT_NE(bottom.find(" 2/7 "), std::string::npos) << bottom;
}

} // namespace
