// The docs held to the program: every key the key help lists (of a page and of
// a menu) does something there, and the bundled manuals' footers, English and
// Greek, leave room for the position on their longest page at 80 columns, as
// the widths the manuals give say.
//
// A key is driven twice on the same dialog from the same state: once ending in
// the closing keys alone, once with the key before them. It does something
// when the two runs differ: in the pictures shown, the result, the keys left
// unread, or a call of the menu's find hook.
#include "support/fixture.h"

#include "help/help.h"
#include "help/marks.h"
#include "help/pageaids.h"
#include "help/reading.h"
#include "lang/lang.h"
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
        {"j", [] { Char('j'); }},
        {"k", [] { Char('k'); }},
        {"d", [] { Char('d'); }},
        {"u", [] { Char('u'); }},
        {"f", [] { Char('f'); }},
        {"y", [] { Char('y'); }},
        {"Y", [] { Char('Y'); }},
        {":", [] { Char(':'); }},
        {"Right", [] { Pc(0, 77); }},
        {"Left",
         [] {
             Pc(0, 77); // from a column past the first
             Pc(0, 75);
         }},
        {"Ctrl-L", [] { Pc(12, 38); }},
        {"Ctrl-P", [] { Pc(16, 25); }},
        {"m, then a letter",
         [] {
             Char('m');
             Char('a');
         }},
        // A mark set on the page, at another line than the one in view.
        {"', then a letter",
         [] {
             Marks_Set('a', Help_FindScreen("Numbers"), 5);
             Char('\'');
             Char('a');
         }},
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

// The keys that act only on a page reached through a link, each typed after
// `before` and held to the page as `before` left it.
struct ChainKey {
    std::function<void()> before;
    std::function<void()> key;
};
void Follow() {
    Pc(9, 15); // Tab to the first link in view
    Pc(13, 28);
}
const std::map<std::string, ChainKey>& ChainKeys() {
    static const std::map<std::string, ChainKey> table = {
        {"Backspace", {Follow, [] { Pc(8, 14); }}},
        {"Alt-Left", {Follow, [] { Pc(0, 155); }}},
        {"Alt-Right",
         {[] {
              Follow();
              Pc(8, 14);
          },
          [] { Pc(0, 157); }}},
    };
    return table;
}

// The names in the key column of the key help: the text before the first gap
// of two blanks, parted at ", "; "X, then a letter" is one key.
std::vector<std::string> ListedKeys(KeyHelpPlace place) {
    std::vector<std::string> keys;
    for (const std::string& line : KeyHelp_Lines(place)) {
        std::string column = line.substr(0, line.find("  "));
        for (size_t at = 0; at <= column.size();) {
            size_t comma = column.find(", ", at);
            std::string key = column.substr(at, comma == std::string::npos ? comma : comma - at);
            if (key == "then a letter" && !keys.empty())
                keys.back() += ", " + key;
            else if (!key.empty())
                keys.push_back(key);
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

// A help file of one page of 100 lines, one of them wider than the page, so
// that the keys the viewer adds to a page and a menu (marks, go to, copy,
// sideways) have the help state they work on.
std::string NumbersFile() {
    std::string text = "::LINKS\n::MENU\nTop\nLeave\nNumbers\n::SCREEN\nNumbers\n";
    for (int i = 1; i <= 100; ++i) {
        text += "line " + std::to_string(i) + " {see also|Numbers}";
        if (i == 3) text += " " + std::string(120, 'w');
        text += "\n";
    }
    return text + "::END\n";
}

class KeyHelpTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
        dir_.Write("keys.hlp", NumbersFile());
        std::string path = dir_.File("keys.hlp");
        std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", path.c_str());
        Headless::SetEndlessKeys(true); // whatever the load tells is passed over
        ASSERT_EQ(Help_Load(path.c_str()), 0);
        Headless::SetEndlessKeys(false);
        HelpState.loaded = 1;
        while (Headless::KeysLeft() > 0) Key_Get();
    }

    // Each run starts from nothing remembered.
    static void ForgetAll() {
        Marks_Reset();
        Marks_SetEnabled(false);
    }

    TempDir dir_;

    // The page of 100 lines, moved to its middle and searched, a link on every
    // line (under the cell "a click" clicks), so that every key that moves,
    // steps through matches or links, follows or closes has something to do.
    Outcome OnPage(const std::function<void()>& key) {
        ForgetAll();
        Pc(0, 81);
        Pc(0, 81);
        Char('/');
        Headless::PushText("line 7");
        Pc(13, 28);
        if (key) key();
        for (int i = 0; i < Closers; ++i) Pc(27, 1);
        Headless::ClearRefreshes();
        Finds = 0;
        return Record(Help_ShowScreen(Help_FindScreen("Numbers")));
    }

    // A menu with the bar on a middle item and a find hook.
    Outcome InMenu(const std::function<void()>& key) {
        ForgetAll();
        TextList items({"Leave", "Alpha", "Beta", "Gamma", "Room 7", "Zeta"});
        MenuHooks hooks;
        hooks.find = CountFind;
        hooks.key = Reading_MenuKey;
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
            auto chained = ChainKeys().find(name);
            if (place == KeyHelpPlace::Page && chained != ChainKeys().end()) {
                const ChainKey& c = chained->second;
                EXPECT_FALSE(run([&] {
                                 c.before();
                                 c.key();
                             }) == run(c.before))
                    << "the key does nothing";
                continue;
            }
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

    // The footer of a copy of the shipped help file, read as the viewer reads it.
    std::string LoadFooter(const char* name) {
        std::string help = dir.File(name);
        std::filesystem::copy_file(std::string(TAVRINO_SOURCE_DIR) + "/data/" + name, help);
        Headless::PushKey(13, 28); // past the intro page
        std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", help.c_str());
        EXPECT_EQ(Help_Load(HelpState.helpPath), 0);
        return HelpState.lastLine != nullptr ? HelpState.lastLine : "";
    }

    // The dialogs' texts of a shipped language file, as the start-up sets them.
    static void UseTexts(const char* language) {
        std::string path = std::string(TAVRINO_SOURCE_DIR) + "/data/" + language;
        char section[] = "Tavrino";
        ASSERT_EQ(Lang_Load(path.c_str(), section), 0);
        InitHelp_DialogTexts();
    }

    // The bottom border of the longest page a help file can show, at its end,
    // after a search for the pattern unless it is empty.
    static std::string BottomAtEnd(const std::string& footer, const char* pattern) {
        TextList lines = NumberedLines(736);
        Pc(0, 79); // End
        if (*pattern != '\0') {
            Char('/');
            Headless::PushText(pattern);
            Pc(13, 28);
        }
        Pc(27, 1);
        Headless::ClearRefreshes();
        Pager_Show("Title", lines.get(), footer.c_str(), 0, 0);
        return Headless::RowOf(Shown(1), 24); // before Esc closed it
    }

    TempDir dir;
};

// The longest page shows 736 lines; at its end the position takes the most
// columns a page of the manual can need, and the count of a search beside it.
TEST_F(ManualFooterTest, LeavesRoomForThePositionAndTheCount) {
    std::string footer = LoadFooter("tavrino.hlp");
    ASSERT_NE(footer, "");
    std::string bottom = BottomAtEnd(footer, "line 73");
    EXPECT_NE(bottom.find(footer), std::string::npos) << bottom;
    EXPECT_NE(bottom.find(" lines 714-736 of 736 "), std::string::npos) << bottom;
    EXPECT_NE(bottom.find(" 2/7 "), std::string::npos) << bottom;
}

// The Greek manual's footer with the Greek texts: the position shows on its
// longest page, and a search's count shows where the position no longer fits.
TEST_F(ManualFooterTest, TheGreekManualLeavesRoomForTheGreekPosition) {
    UseTexts("greek.ost");
    std::string footer = LoadFooter("tavrino.el.hlp");
    ASSERT_NE(footer, "");
    std::string bottom = BottomAtEnd(footer, "");
    EXPECT_NE(bottom.find(footer), std::string::npos) << bottom;
    EXPECT_NE(bottom.find(" γραμμές 714-736 από 736 "), std::string::npos) << bottom;
    bottom = BottomAtEnd(footer, "line 73");
    EXPECT_NE(bottom.find(footer), std::string::npos) << bottom;
    EXPECT_NE(bottom.find(" 2/7 "), std::string::npos) << bottom;
}

// The widths both manuals give for a footer that leaves room: the position
// alone, and a count as wide as 3/12 beside it (eleven matches of "line 72",
// the second current), with each shipped language's texts.
TEST_F(ManualFooterTest, TheFooterWidthsTheManualsGiveHold) {
    struct Case {
        const char* language;
        const char* position;
        int positionCols; // the widest footer beside the position
        int bothCols;     // the widest footer beside the count and the position
    };
    const Case cases[] = {
        {"english.ost", " lines 714-736 of 736 ", 51, 45},
        {"greek.ost", " γραμμές 714-736 από 736 ", 48, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseTexts(c.language);
        auto shows = [&](int cols, bool search) {
            std::string footer(static_cast<size_t>(cols), 'x');
            std::string bottom = BottomAtEnd(footer, search ? "line 72" : "");
            bool position = bottom.find(c.position) != std::string::npos;
            bool count = bottom.find(" 2/11 ") != std::string::npos;
            return search ? position && count : position;
        };
        EXPECT_TRUE(shows(c.positionCols, false));
        EXPECT_FALSE(shows(c.positionCols + 1, false));
        EXPECT_TRUE(shows(c.bothCols, true));
        EXPECT_FALSE(shows(c.bothCols + 1, true));
    }
}

} // namespace
