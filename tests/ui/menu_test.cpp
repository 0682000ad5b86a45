// The pop-up menu: its size and place, the bar and the visible window over the
// items, hot keys, the calls it refuses, and the save-under window it leaves on
// the pop-up stack.
#include "support/fixture.h"

#include "screen/video.h"
#include "screen/win.h"
#include "screen/winlist.h"
#include "ui/key.h"
#include "ui/keyhelp.h"
#include "ui/menu.h"
#include "ui/ui_support.h"

#include <string>
#include <vector>

namespace {

using namespace PcKeys;

int StackDepth() {
    int n = 0;
    for (WinLink* l = PopupStack; l != nullptr; l = l->next) ++n;
    return n;
}

// Where the menu shows its items: first visible item, and the selected one.
struct View {
    int firstItem;
    int selected;
};

class MenuTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }

    // Reads the item texts of a menu at (row, col) with the given width and
    // visible rows from a refresh, and which row carries the bar.
    View Read(const Headless::Snapshot& s, const TextList& items, int row, int col, int width,
              int visible) {
        View v{-1, -1};
        std::string first = TextAt(s, row + 1, col + 2, width);
        for (size_t i = 0; i < items.texts.size(); ++i) {
            std::string padded =
                items.texts[i] +
                std::string(static_cast<size_t>(width) - items.texts[i].size(), ' ');
            if (padded == first) v.firstItem = static_cast<int>(i);
        }
        // The blank before the text: the item's first character may be its
        // hot key, in an attribute of its own.
        for (int r = 1; r <= visible; ++r) {
            if (AttrAt(s, row + r, col + 1) == 0x70) {
                EXPECT_EQ(v.selected, -1) << "a second bar on window row " << r;
                v.selected = v.firstItem + r - 1;
            }
        }
        return v;
    }
};

// The classic look, which -V keeps cell for cell.
void RestartWithV(int mode) {
    Scr_Close();
    VideoState = VideoRecord{};
    VideoState.requestedMode = static_cast<int16_t>(mode);
    Headless::SetStartMode(mode, 0);
    ASSERT_EQ(Scr_Init(), 1);
    Headless::ClearRefreshes();
}

TEST_F(MenuTest, ThreeItemsFrameLayoutAndColours) {
    RestartWithV(3);
    PaintBackdrop();
    TextList items({"Alpha", "Be", "Gamma ray"});
    Esc();
    EXPECT_EQ(Menu_Popup("Top", items.get(), 0, 6, 10), -1);
    const Headless::Snapshot& s = Shown();
    // Menu_width 9: 13 columns, 5 rows, title centred at (13 - 3) / 2.
    EXPECT_EQ(TextAt(s, 6, 10, 13), "╒════Top════╕");
    EXPECT_EQ(TextAt(s, 7, 10, 13), "│ Alpha     │");
    EXPECT_EQ(TextAt(s, 8, 10, 13), "│ Be        │");
    EXPECT_EQ(TextAt(s, 9, 10, 13), "│ Gamma ray │");
    EXPECT_EQ(TextAt(s, 10, 10, 13), "╘═══════════╛");
    EXPECT_EQ(Headless::RowOf(s, 11), Headless::Text(11, 0, 80)) << "nothing below the menu";
    for (int c = 10; c < 23; ++c) {
        EXPECT_EQ(AttrAt(s, 6, c), 0x1E) << "top row col " << c;
        EXPECT_EQ(AttrAt(s, 10, c), 0x1E) << "bottom row col " << c;
    }
    for (int r = 7; r <= 9; ++r) {
        EXPECT_EQ(AttrAt(s, r, 10), 0x1E);
        EXPECT_EQ(AttrAt(s, r, 22), 0x1E);
        for (int c = 11; c <= 21; ++c)
            EXPECT_EQ(AttrAt(s, r, c), r == 7 ? 0x70 : 0x17) << r << "," << c;
    }
    EXPECT_EQ(s.cursorRow, 7);
    EXPECT_EQ(s.cursorCol, 11);
    EXPECT_EQ(StackDepth(), 1);
}

TEST_F(MenuTest, OtherModesMarkTheBarWithTheHighlightAttribute) {
    RestartWithV(2);
    TextList items({"One", "Two"});
    Down();
    Esc();
    Menu_Popup("M", items.get(), 0, 3, 3);
    const Headless::Snapshot& s = Shown();
    for (int c = 3; c < 10; ++c) EXPECT_EQ(AttrAt(s, 3, c), 0x07) << "frame col " << c;
    for (int c = 4; c <= 8; ++c) {
        EXPECT_EQ(AttrAt(s, 4, c), 0x07) << "item col " << c;
        EXPECT_EQ(AttrAt(s, 5, c), 0x70) << "bar col " << c;
    }
}

// The window's cells hold the plain rows; the bar lives only on the screen, so
// after a move exactly one row carries it.
TEST_F(MenuTest, OneRefreshPerKeyAndTheBarFollows) {
    TextList items({"Alpha", "Beta", "Gamma"});
    Esc();
    Menu_Popup("T", items.get(), 0, 6, 10);
    size_t baseline = Headless::Refreshes().size();
    Popup_Pop();
    Headless::ClearRefreshes();
    Down();
    Down();
    Esc();
    Menu_Popup("T", items.get(), 0, 6, 10);
    ASSERT_EQ(Headless::Refreshes().size(), baseline + 2);
    EXPECT_EQ(Read(Shown(2), items, 6, 10, 5, 3).selected, 0);
    EXPECT_EQ(Read(Shown(1), items, 6, 10, 5, 3).selected, 1);
    EXPECT_EQ(Read(Shown(0), items, 6, 10, 5, 3).selected, 2);
    EXPECT_EQ(Shown(0).cursorRow, 9);
}

TEST_F(MenuTest, AllItemsVisibleWrapsAround) {
    TextList items({"Alpha", "Beta", "Gamma"});
    struct Case {
        std::vector<void (*)()> keys;
        int result;
    };
    const std::vector<Case> cases = {
        {{Up, Enter}, 2},  {{Up, Down, Enter}, 0},  {{Down, Down, Down, Enter}, 0},
        {{End, Enter}, 2}, {{End, Home, Enter}, 0}, {{Esc}, -1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        for (auto key : cases[i].keys) key();
        EXPECT_EQ(Menu_Popup("T", items.get(), 0, 6, 10), cases[i].result) << "case " << i;
        Popup_Pop();
    }
}

// Thirty items at row 6: 19 rows, 17 visible, and no wrap-around.
TEST_F(MenuTest, ScrollingList) {
    TextList items = NumberedLines(30, "Item ");
    const int width = 7;
    struct Case {
        std::vector<void (*)()> keys;
        int result;
        View view;
        const char* what;
    };
    std::vector<void (*)()> down17(17, Down);
    std::vector<void (*)()> down17Enter = down17;
    down17Enter.push_back(Enter);
    const std::vector<Case> cases = {
        {down17Enter, 17, {1, 17}, "Down from 16 scrolls one row"},
        {{End, Down, Enter}, 29, {13, 29}, "End shows 13 to 29; Down on the last does nothing"},
        {{Up, Enter}, 0, {0, 0}, "Up on the first does nothing"},
        {{End, Home, Enter}, 0, {0, 0}, "Home shows 0 to 16"},
        {{End, Up, Up, Enter}, 27, {13, 27}, "Up inside the window does not scroll"},
    };
    for (const Case& c : cases) {
        for (auto key : c.keys) key();
        EXPECT_EQ(Menu_Popup("Thirty", items.get(), 0, 6, 10), c.result) << c.what;
        View v = Read(Shown(), items, 6, 10, width, 17);
        EXPECT_EQ(v.firstItem, c.view.firstItem) << c.what;
        EXPECT_EQ(v.selected, c.view.selected) << c.what;
        EXPECT_EQ(TextAt(Shown(), 24, 10, 1), "╘") << c.what;
        Popup_Pop();
    }
    // Scrolling up from a scrolled window.
    for (int i = 0; i < 18; ++i) Down();
    for (int i = 0; i < 3; ++i) Up();
    Enter();
    EXPECT_EQ(Menu_Popup("Thirty", items.get(), 0, 6, 10), 15);
    View v = Read(Shown(), items, 6, 10, width, 17);
    EXPECT_EQ(v.firstItem, 2);
    EXPECT_EQ(v.selected, 15);
}

TEST_F(MenuTest, InitialItemBeyondTheWindowSitsOnTheLastRow) {
    TextList items = NumberedLines(30, "Item ");
    Enter();
    EXPECT_EQ(Menu_Popup("Thirty", items.get(), 20, 6, 10), 20);
    View v = Read(Shown(), items, 6, 10, 7, 17);
    EXPECT_EQ(v.firstItem, 4);
    EXPECT_EQ(v.selected, 20);
    EXPECT_EQ(Shown().cursorRow, 6 + 17);
}

TEST_F(MenuTest, TitleWiderThanTheItemsSetsTheWidth) {
    TextList items({"ab", "c"});
    Esc();
    Menu_Popup("A long title", items.get(), 0, 2, 0);
    EXPECT_EQ(TextAt(Shown(), 2, 0, 16), "╒═A long title═╕");
    EXPECT_EQ(TextAt(Shown(), 4, 0, 16), "│ c            │");
}

TEST_F(MenuTest, HotKeys) {
    struct Case {
        std::vector<std::string> items;
        int key;
        int expected;
    };
    const std::vector<Case> cases = {
        {{"Get Started", "Setup"}, 's', 0},
        {{"Get Started", "Setup"}, 'S', 0},
        {{"get started", "Setup"}, 's', 1},
        {{"Quit"}, 'q', 0},
        {{"Quit"}, 'u', -1},
        {{"Quit"}, 'U', -1},
        {{"Intro", "Part 2"}, '2', 1},
        {{"a b", "x-y"}, ' ', -1},
        {{"a b", "x-y"}, '-', -1},
        {{"\x82t\x90"}, 0x90, -1},
        {{"Home"}, Key_Home, -1},
        {{"Home"}, static_cast<int>(Key_Home) & 0xFF, -1},
        {{"Z"}, 'z', 0},
        {{"A"}, '{', -1},
    };
    for (const Case& c : cases) {
        TextList items(c.items);
        EXPECT_EQ(Menu_FindHotKey(items.get(), c.key), c.expected)
            << c.items[0] << " key " << c.key;
    }
}

// F1 and ? show the key help over the menu; closing it gives back the menu
// exactly as it was, its bar where it stood.
TEST_F(MenuTest, KeyHelpComesAndGoesOverTheMenu) {
    TextList items({"Get Started", "Setup", "Quit"});
    Enter();
    ASSERT_EQ(Menu_Popup("Main", items.get(), 1, 6, 10), 1);
    std::vector<Cell> menuShown = Headless::Refreshes().back().page;
    while (PopupStack != nullptr) Popup_Pop();
    std::string firstLine = KeyHelp_Lines(KeyHelpPlace::Menu).front().substr(0, 20);
    for (KeyPair help : {KeyPair{0, 59}, KeyPair{'?', 53}}) {
        SCOPED_TRACE(help.ch);
        Headless::ClearRefreshes();
        Headless::PushKey(help.ch, help.scan);
        Esc(); // closes the key help
        Enter();
        EXPECT_EQ(Menu_Popup("Main", items.get(), 1, 6, 10), 1);
        bool helpShown = false;
        for (const auto& shot : Headless::Refreshes()) {
            for (int r = 0; r < shot.rows && !helpShown; ++r)
                helpShown = Headless::RowOf(shot, r).find(firstLine) != std::string::npos;
        }
        EXPECT_TRUE(helpShown) << "the key help should show: " << firstLine;
        EXPECT_EQ(Headless::Refreshes().back().page, menuShown) << "the menu comes back as it was";
        while (PopupStack != nullptr) Popup_Pop();
    }
}

// A hot key closes the menu at once; keys without an action are ignored.
TEST_F(MenuTest, HotKeyClosesWithoutEnterAndOtherKeysDoNothing) {
    TextList items({"Get Started", "Setup", "Quit"});
    Headless::PushKey(0, 81); // PgDn
    Headless::PushKey(0, 75); // Left
    Headless::PushKey(0, 60); // F2
    Headless::PushKey(8, 14); // Backspace
    Headless::PushKey(0, 32); // Alt-D, è
    Headless::PushKey('q', 16);
    Enter();
    EXPECT_EQ(Menu_Popup("Main", items.get(), 1, 6, 10), 2);
    EXPECT_EQ(Headless::KeysLeft(), 1u);
    EXPECT_EQ(Read(Shown(1), items, 6, 10, 11, 3).selected, 1);
    EXPECT_EQ(Read(Shown(0), items, 6, 10, 11, 3).selected, 2)
        << "the menu left on the screen shows the item chosen";
}

// Without -V each item's hot key stands out, on the bar too; an item whose
// capitals an earlier item holds shows the first one that is its own, and one
// with none shows none.
TEST_F(MenuTest, HotKeysShownInTheirOwnAttribute) {
    TextList items({"Get Started", "Setup", "Go ON", "GS"});
    Esc();
    Menu_Popup("Main", items.get(), 0, 6, 10);
    const Headless::Snapshot& s = Shown();
    const struct {
        int row;
        int col; // the hot key's screen column, -1 for none
        uint8_t hot;
        uint8_t rest;
    } rows[] = {
        {7, 12, 0x74, 0x70},  // G, on the bar
        {8, -1, 0x1E, 0x17},  // its S is the first item's
        {9, 15, 0x1E, 0x17},  // O: G is taken
        {10, -1, 0x1E, 0x17}, // G and S are taken
    };
    for (const auto& r : rows) {
        for (int c = 11; c <= 23; ++c) {
            uint8_t want = c == r.col ? r.hot : r.rest;
            EXPECT_EQ(AttrAt(s, r.row, c), want) << r.row << "," << c;
        }
    }
}

TEST_F(MenuTest, HotKeysShownInMonochrome) {
    Scr_Close();
    VideoState = VideoRecord{};
    StartScreen(7);
    TextList items({"One", "Two"});
    Down();
    Esc();
    Menu_Popup("M", items.get(), 0, 3, 3);
    const Headless::Snapshot& s = Shown();
    EXPECT_EQ(AttrAt(s, 4, 5), 0x01) << "underlined";
    EXPECT_EQ(AttrAt(s, 4, 6), VideoState.textAttr);
    EXPECT_EQ(AttrAt(s, 5, 5), 0x78) << "reverse and bright on the bar";
    EXPECT_EQ(AttrAt(s, 5, 6), 0x70);
}

// In UTF-8 items the hot key of any script is shown.
TEST_F(MenuTest, HotKeysShownInAnyScript) {
    TextList items({"\xCE\xB1\xCE\x92\xCE\xB3", "x"});
    Esc();
    Menu_Open("M", items.get(), 1, 3, 3, true);
    EXPECT_EQ(AttrAt(Shown(), 4, 6), 0x1E) << "the capital beta";
    EXPECT_EQ(AttrAt(Shown(), 4, 5), 0x17);
}

// A hot key that chooses an item out of view brings it into view under the bar.
TEST_F(MenuTest, HotKeyOutOfViewScrollsTheChoiceIn) {
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i) texts.push_back("item" + std::to_string(i));
    texts[25] = "Zed";
    TextList items(texts);
    Headless::PushKey('z', 44);
    EXPECT_EQ(Menu_Popup("M", items.get(), 0, 6, 10), 25);
    View v = Read(Shown(0), items, 6, 10, 6, 17);
    EXPECT_EQ(v.selected, 25);
    EXPECT_EQ(v.firstItem, 9);
    Popup_Pop();
}

TEST_F(MenuTest, RefusedCallsShowAMessageAndPushNothing) {
    TextList items({"One", "Two", "Three"});
    TextList empty(std::vector<std::string>{});
    TextList wide({std::string(72, 'w')});
    TextList tooWide({std::string(200, 'w')});
    const char* nullArgs = "Internal Menu Error: title or text is null; col or row < 0.";
    const char* widthMsg = "Internal Menu Error: (Menu_width + start_pos) > screen_width.";
    struct Case {
        const char* title;
        const char* const* list;
        int initial, row, col;
        const char* message; // null: accepted
    };
    const std::vector<Case> cases = {
        {nullptr, items.get(), 0, 6, 10, nullArgs},
        {"T", empty.get(), 0, 6, 10, nullArgs},
        {"T", nullptr, 0, 6, 10, nullArgs},
        {"T", items.get(), 0, -1, 10, nullArgs},
        {"T", items.get(), 0, 6, -1, nullArgs},
        {"T", wide.get(), 0, 6, 4, nullptr},
        {"T", wide.get(), 0, 6, 5, widthMsg},
        {"T", tooWide.get(), 0, 0, 0, widthMsg},
        {"T", items.get(), 0, 22, 10, nullptr},
        {"T", items.get(), 0, 23, 10, "Internal Menu Error:"},
        {"T", items.get(), -1, 6, 10, "Internal Menu Error:"},
        {"T", items.get(), 3, 6, 10, "Internal Menu Error:"},
        {"T", items.get(), 2, 6, 10, nullptr},
    };
    PaintBackdrop();
    PagePicture before = CurrentPage();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Headless::ClearRefreshes();
        Esc();
        int result = Menu_Popup(c.title, c.list, c.initial, c.row, c.col);
        EXPECT_EQ(result, -1) << "case " << i;
        if (c.message == nullptr) {
            EXPECT_EQ(StackDepth(), 1) << "case " << i;
            Popup_Pop();
        } else {
            EXPECT_EQ(StackDepth(), 0) << "case " << i;
            std::string shown = Headless::RowOf(Shown(1), 19);
            EXPECT_NE(shown.find(c.message), std::string::npos) << "case " << i << ": " << shown;
        }
        EXPECT_EQ(CurrentPage(), before) << "case " << i;
    }
}

TEST_F(MenuTest, MenuOnTheLowestAllowedRowShowsOneItemAtATime) {
    TextList items({"One", "Two", "Three"});
    Down();
    Down();
    Enter();
    EXPECT_EQ(Menu_Popup("T", items.get(), 0, 22, 10), 2);
    EXPECT_EQ(TextAt(Shown(), 23, 10, 9), "│ Three │");
    EXPECT_EQ(TextAt(Shown(), 24, 10, 9), "╘═══════╛");
}

// Menus stay on screen after they return; popping in order repaints exactly
// what each one covered.
TEST_F(MenuTest, PoppingRestoresTheScreenLayerByLayer) {
    PaintBackdrop();
    PagePicture plain = CurrentPage();
    TextList items({"Alpha", "Beta", "Gamma"});
    Down();
    Enter();
    ASSERT_EQ(Menu_Popup("First", items.get(), 0, 6, 10), 1);
    PagePicture withFirst = CurrentPage();
    EXPECT_NE(withFirst, plain);
    Enter();
    ASSERT_EQ(Menu_Popup("Second", items.get(), 0, 7, 15), 0);
    EXPECT_EQ(StackDepth(), 2);
    Popup_Pop();
    EXPECT_EQ(CurrentPage(), withFirst);
    Popup_Pop();
    EXPECT_EQ(CurrentPage(), plain);
}

TEST_F(MenuTest, MeasureAndDrawItems) {
    TextList items({"ab", "abcdef", ""});
    int width = -5, last = -5;
    Menu_Measure("abc", items.get(), &width, &last);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(last, 2);
    Menu_Measure("a much longer title", items.get(), &width, &last);
    EXPECT_EQ(width, 19);
    TextList none(std::vector<std::string>{});
    Menu_Measure("", none.get(), &width, &last);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(last, -1);

    // Items 1 to 2 on window rows 1 and 2, each a blank, the text and blanks up
    // to column width + 2, in the window's text attribute; the frame columns
    // and row 3 are left alone.
    Window* w = Win_Open(5, 10, 3, 4);
    ASSERT_NE(w, nullptr);
    w->scroll = 0; // filling the last row must not scroll
    for (int r = 0; r < 5; ++r) {
        Win_Goto(w, r, 0);
        Win_PutString(w, "##########");
    }
    w->textAttr = 0x5A;
    Menu_DrawItems(w, items.get(), 1, 2, 6);
    Win_Refresh(w);
    EXPECT_EQ(Headless::Text(3, 4, 10), "##########");
    EXPECT_EQ(Headless::Text(4, 4, 10), "# abcdef #");
    EXPECT_EQ(Headless::Text(5, 4, 10), "#        #");
    EXPECT_EQ(Headless::Text(6, 4, 10), "##########");
    for (int c = 5; c <= 12; ++c) {
        EXPECT_EQ(Headless::Attr(4, c), 0x5A) << c;
        EXPECT_EQ(Headless::Attr(5, c), 0x5A) << c;
    }
    EXPECT_NE(Headless::Attr(4, 13), 0x5A);
    // A last index past the list's end stops at its null entry.
    Menu_DrawItems(w, items.get(), 0, 7, 6);
    Win_Refresh(w);
    EXPECT_EQ(Headless::Text(4, 4, 10), "# ab     #");
    EXPECT_EQ(Headless::Text(7, 4, 10), "##########");
    Win_Free(w);
}

// Allocations 1 and 2 are the save-under window, 3 and 4 the menu window: once
// the save-under window exists it is closed (one refresh) before the fatal exit.
TEST_F(MenuTest, NoMemoryForTheMenuEndsTheProgram) {
    TextList items({"One"});
    struct Case {
        long nth;
        const char* report;
    };
    const Case cases[] = {{1, "fatal exit: 0\n"},
                          {2, "fatal exit: 0\n"},
                          {3, "fatal exit: 1\n"},
                          {4, "fatal exit: 1\n"}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                ReportRefreshesAtFatalExit();
                Headless::FailAllocation(c.nth);
                Menu_Popup("T", items.get(), 0, 6, 10);
            },
            ::testing::ExitedWithCode(1), c.report)
            << "allocation " << c.nth;
    }
}

} // namespace

// In UTF-8 items a capital of any script is a hot key, typed in either case;
// without anyScript only A-Z and 0-9 count, as for code page 437 items.
TEST(MenuHotChar, CapitalsOfEveryScript) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        char32_t key;
        bool anyScript;
        int expected;
    };
    const std::vector<Case> cases = {
        {"Greek capital",
         {"\xCE\x88\xCE\xBE\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",
          "\xCE\x92\xCE\xBF\xCE\xAE\xCE\xB8\xCE\xB5\xCE\xB9\xCE\xB1"},
         U'\u03B2',
         true,
         1},
        {"Greek capital typed as capital",
         {"\xCE\x92\xCE\xBF\xCE\xAE\xCE\xB8\xCE\xB5\xCE\xB9\xCE\xB1"},
         U'\u0392',
         true,
         0},
        {"Greek small letter is no hot key", {"\xCE\xB2\xCE\xBF"}, U'\u03B2', true, -1},
        {"final sigma folds with Sigma",
         {"x", "\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xB4\xCE\xB5\xCF\x83\xCE\xB7"},
         U'\u03C2',
         true,
         1},
        {"Cyrillic",
         {"\xD0\x92\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4",
          "\xD0\x9F\xD0\xBE\xD0\xBC\xD0\xBE\xD1\x89\xD1\x8C"},
         U'\u043F',
         true,
         1},
        {"accented Latin", {"\xC3\x89t\xC3\xA9"}, U'\u00E9', true, 0},
        {"ASCII as before", {"Get Started", "Setup"}, U's', true, 0},
        {"digit", {"Intro", "Part 2"}, U'2', true, 1},
        {"code page 437 items keep ASCII keys", {"\xC3\x89t\xC3\xA9"}, U'\u00E9', false, -1},
        {"code page 437 items, ASCII key", {"Quit"}, U'q', false, 0},
    };
    for (const Case& c : cases) {
        TextList items(c.items);
        EXPECT_EQ(Menu_FindHotChar(items.get(), c.key, c.anyScript), c.expected) << c.what;
    }
}

TEST(MenuHotChar, KeyCodesOfCodePage437AreTheirCharacters) {
    EXPECT_EQ(Menu_KeyChar('a'), U'a');
    EXPECT_EQ(Menu_KeyChar(0x82), U'\u00E9');
    EXPECT_EQ(Menu_KeyChar(0xE2), U'\u0393'); // Γ
    EXPECT_EQ(Menu_KeyChar(Key_Home), 0u);
}

// A typed letter the code page lacks reaches an open menu as itself and picks
// the item it is the hot key of, in either case; without anyScript it picks none.
TEST_F(MenuTest, TypedCharacterPicksItsItem) {
    TextList items({"Back", "\xCE\x9B\xCE\xAD\xCE\xBE\xCE\xB5\xCE\xB9\xCF\x82",
                    "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C"});
    const struct {
        char32_t typed;
        bool anyScript;
        int expected;
    } cases[] = {
        {U'\u03BB', true, 1}, {U'\u039B', true, 1}, {U'\u0436', true, 2}, {U'\u03BB', false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.typed));
        Headless::PushChar(c.typed);
        if (c.expected < 0) PcKeys::Esc();
        MenuChoice choice = Menu_Open("T", items.get(), 0, 6, 10, c.anyScript);
        EXPECT_EQ(choice.item, c.expected);
        while (PopupStack != nullptr) Popup_Pop();
    }
}

// Widths are columns: two bytes of an accent are one column, a CJK character two.
TEST(MenuMeasure, WidthsAreColumns) {
    TextList items({"Quit", "Caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"});
    int width = 0, last = 0;
    Menu_Measure("\xCE\x9C\xCE\xB5\xCE\xBD\xCE\xBF\xCF\x8D", items.get(), &width, &last);
    EXPECT_EQ(width, 6); // the three CJK characters
    EXPECT_EQ(last, 2);
    TextList accents({"\xC3\xA9\xC3\xA9\xC3\xA9"});
    Menu_Measure("T", accents.get(), &width, &last);
    EXPECT_EQ(width, 3);
}

// The right-edge test counts columns: 36 two-column characters need 72 + 4.
TEST_F(MenuTest, RightEdgeTestCountsColumns) {
    std::string wide;
    for (int i = 0; i < 36; ++i) wide += "\xE6\x97\xA5";
    TextList items({wide});
    Enter();
    EXPECT_EQ(Menu_Popup("T", items.get(), 0, 6, 4), 0);  // 72 + 4 + 4 = 80 fits
    Enter();                                              // the internal error's box
    EXPECT_EQ(Menu_Popup("T", items.get(), 0, 6, 5), -1); // one column too far
}
