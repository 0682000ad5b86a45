// Mouse events on their way to the core: Key_Get tells them from keys and
// keeps their order, and a dialog with no use for them is left as it was.
#include "support/fixture.h"

#include "ui/key.h"
#include "ui/menu.h"
#include "ui/msg.h"
#include "ui/pager.h"
#include "ui/ui_support.h"

#include <string>
#include <vector>

namespace {

using namespace PcKeys;

class MouseTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
};

std::string Show(const MouseEvent& e) {
    return std::to_string(static_cast<int>(e.action)) + " at " + std::to_string(e.row) + "," +
           std::to_string(e.col);
}

TEST_F(MouseTest, KeyGetTellsEventsFromKeysInOrder) {
    const std::vector<MouseEvent> events = {
        {MouseAction::WheelUp, 0, 0},
        {MouseAction::WheelDown, 24, 79},
        {MouseAction::LeftClick, 7, 12},
        {MouseAction::LeftClick, -3, 85}, // the margin of a centred picture
    };
    for (const MouseEvent& e : events) {
        Headless::PushMouse(e.action, e.row, e.col);
        Down();
    }
    for (const MouseEvent& e : events) {
        Key_Extended = 7;
        ASSERT_EQ(Key_Get(), Key_Mouse) << Show(e);
        EXPECT_EQ(Key_Extended, 0) << Show(e);
        EXPECT_EQ(Show(Key_LastMouse()), Show(e));
        EXPECT_EQ(Key_Get(), Key_Down) << "the key after " << Show(e);
        EXPECT_EQ(Key_Extended, 1);
        MouseEvent none{};
        EXPECT_FALSE(Plat_LastMouse(&none)) << "a key is no mouse event";
    }
}

TEST_F(MouseTest, MouseWantedUntilTurnedOff) {
    EXPECT_TRUE(Headless::MouseWanted());
    Plat_SetMouse(false);
    EXPECT_FALSE(Headless::MouseWanted());
    Headless::Reset();
    EXPECT_TRUE(Headless::MouseWanted()) << "each test starts with the mouse on";
}

// Clicks on the dialog, beside it and off the screen.
void PushClicks() {
    const int cells[][2] = {{7, 12}, {8, 14}, {9, 12}, {0, 0}, {24, 79}, {-1, -1}, {30, 200}};
    for (const auto& c : cells) Headless::PushMouse(MouseAction::LeftClick, c[0], c[1]);
}

void PushWheelStorm(int n) {
    for (int i = 0; i < n; ++i)
        Headless::PushMouse(i % 3 == 0 ? MouseAction::WheelUp : MouseAction::WheelDown, 8, 12);
}

// What a dialog showed, refresh by refresh, with repeats of an unchanged
// picture left out (a loop may refresh at every wait).
std::vector<Headless::Snapshot> Pictures() {
    std::vector<Headless::Snapshot> shown;
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        bool same = !shown.empty() && shown.back().page == s.page &&
                    shown.back().cursorRow == s.cursorRow && shown.back().cursorCol == s.cursorCol;
        if (!same) shown.push_back(s);
    }
    return shown;
}

// Runs the dialog once with only its closing key and once with mouse events
// in front of that key: the result and every picture are the same.
void PushEveryEvent() {
    PushClicks();
    PushWheelStorm(300);
    PushClicks();
}

// For a dialog that scrolls with the wheel: clicks alone.
void PushClicksOnly() {
    PushClicks();
    PushClicks();
}

template <typename Dialog>
void ExpectMouseChangesNothing(Dialog dialog, void (*closeKey)(),
                               void (*events)() = PushEveryEvent) {
    PaintBackdrop();
    Headless::ClearRefreshes();
    closeKey();
    int plainResult = dialog();
    std::vector<Headless::Snapshot> plain = Pictures();
    PagePicture plainAfter = CurrentPage();

    PaintBackdrop();
    Headless::ClearRefreshes();
    events();
    closeKey();
    int result = dialog();
    EXPECT_EQ(Headless::KeysLeft(), 0u) << "the dialog closed before its key";
    EXPECT_EQ(result, plainResult);
    std::vector<Headless::Snapshot> withMouse = Pictures();
    ASSERT_EQ(withMouse.size(), plain.size()) << "pictures shown";
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(withMouse[i].page, plain[i].page) << "picture " << i;
        EXPECT_EQ(withMouse[i].cursorRow, plain[i].cursorRow) << "picture " << i;
        EXPECT_EQ(withMouse[i].cursorCol, plain[i].cursorCol) << "picture " << i;
    }
    EXPECT_EQ(CurrentPage(), plainAfter);
}

// Clicks beside the menu, on its frame and off the screen choose nothing.
void PushClicksBesideMenu() {
    const int cells[][2] = {{6, 10}, {6, 14},  {11, 12}, {8, 9},   {8, 18},
                            {0, 0},  {24, 79}, {-1, -1}, {30, 200}};
    for (const auto& c : cells) Headless::PushMouse(MouseAction::LeftClick, c[0], c[1]);
}

TEST_F(MouseTest, MenuIgnoresClicksBesideItsItems) {
    TextList items({"Alpha", "Beta", "Gamma", "Delta"});
    ExpectMouseChangesNothing([&] { return Menu_Popup("Top", items.get(), 1, 6, 10); }, Enter,
                              PushClicksBesideMenu);
}

struct WheelCase {
    const char* name;
    int items;
    int initial;
    int downs;
    int ups;
    int chosen;
};

TEST_F(MouseTest, MenuWheelMovesTheBarAndStopsAtTheEnds) {
    const WheelCase cases[] = {
        {"down one", 4, 1, 1, 0, 2},
        {"down past the end", 4, 1, 9, 0, 3},
        {"up past the start", 4, 2, 0, 9, 0},
        {"long list scrolls", 30, 0, 20, 0, 20},
        {"storm to the end", 30, 0, 300, 0, 29},
    };
    for (const WheelCase& c : cases) {
        std::vector<std::string> texts;
        for (int i = 0; i < c.items; ++i) texts.push_back("Item " + std::to_string(i));
        TextList items(texts);
        for (int i = 0; i < c.downs; ++i) Headless::PushMouse(MouseAction::WheelDown, 8, 12);
        for (int i = 0; i < c.ups; ++i) Headless::PushMouse(MouseAction::WheelUp, 8, 12);
        Enter();
        EXPECT_EQ(Menu_Popup("Top", items.get(), c.initial, 6, 10), c.chosen) << c.name;
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.name;
    }
}

TEST_F(MouseTest, MenuWheelScrollsALongList) {
    TextList items = NumberedLines(30, "Item ");
    for (int i = 0; i < 20; ++i) Headless::PushMouse(MouseAction::WheelDown, 8, 12);
    Esc();
    EXPECT_EQ(Menu_Popup("Top", items.get(), 0, 6, 10), -1);
    // 19 rows at row 6 of 25: items 4 to 20 show, item 20 on the last one.
    EXPECT_EQ(TextAt(Headless::Refreshes().back(), 7, 12, 6), "Item 4");
    EXPECT_EQ(TextAt(Headless::Refreshes().back(), 23, 12, 7), "Item 20");
    EXPECT_EQ(AttrAt(Headless::Refreshes().back(), 23, 12), 0x70);
}

TEST_F(MouseTest, MenuClickOnAnItemChoosesIt) {
    TextList items({"Alpha", "Beta", "Gamma", "Delta"});
    const int clicks[][3] = {{7, 11, 0}, {9, 12, 2}, {10, 17, 3}, {8, 17, 1}};
    for (const auto& c : clicks) {
        Headless::PushMouse(MouseAction::LeftClick, c[0], c[1]);
        EXPECT_EQ(Menu_Popup("Top", items.get(), 0, 6, 10), c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(Headless::KeysLeft(), 0u);
    }
}

TEST_F(MouseTest, MenuKeysAroundEventsKeepTheirOrder) {
    TextList items({"Alpha", "Beta", "Gamma", "Delta"});
    Down();
    PushWheelStorm(10); // four up, six down: two down in all
    Down();
    PushClicksBesideMenu();
    Enter();
    EXPECT_EQ(Menu_Popup("Top", items.get(), 0, 6, 10), 3);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// The wheel scrolls a page (pagekeys_test); clicks on it do nothing.
TEST_F(MouseTest, PagerIgnoresClicks) {
    TextList lines = NumberedLines(120);
    ExpectMouseChangesNothing([&] { return Pager_Show("Title", lines.get(), "footer", 0, 0); }, Esc,
                              PushClicksOnly);
}

// A page no longer than the pane has nothing to scroll: the wheel changes nothing.
TEST_F(MouseTest, ShortPageIgnoresTheWheel) {
    TextList lines = NumberedLines(10);
    ExpectMouseChangesNothing([&] { return Pager_Show("Title", lines.get(), "footer", 0, 0); },
                              Esc);
}

TEST_F(MouseTest, MessageBoxWaitsForAKey) {
    ExpectMouseChangesNothing([] { return Msg_Show("a message"); }, Esc);
    auto pushX = [] { Headless::PushKey('x', 45); };
    ExpectMouseChangesNothing([] { return Msg_Show("a message"); }, pushX);
}

} // namespace
