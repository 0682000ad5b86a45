// Links on a page: their attributes in colour and mono, Tab and Shift-Tab
// stepping with scrolling and wrap, Enter and a click following, Back and
// Forward asked for, where Back leads on the top frame, and the cursor.
#include "support/fixture.h"

#include "base/result.h"
#include "screen/video.h"
#include "ui/key.h"
#include "ui/pager.h"
#include "ui/ui_support.h"

#include <string>
#include <vector>

namespace {

using namespace PcKeys;

void Tab() { Headless::PushKey(9, 15); }
void ShiftTab() { Headless::PushKey(0, 15); }
void Backspace() { Headless::PushKey(8, 14); }
void AltLeft() { Headless::PushKey(0, 155); }
void AltRight() { Headless::PushKey(0, 157); }

class PageLinksTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }

    // 60 lines on a full-screen page (23 rows), links on lines 2, 10, 40 and 59.
    PagerClosed Run(PagerOpen open = {}) {
        open.links = &links;
        return Pager_Run("Title", lines.get(), nullptr, 0, 0, open);
    }

    TextList lines = NumberedLines(60);
    std::vector<PageLink> links = {{2, 0, 4}, {10, 5, 2}, {40, 0, 6}, {59, 2, 3}};
};

// The pane's row and column of a line's cell in a refresh, as screen cells.
uint8_t LinkAttr(const Headless::Snapshot& s, int first, const PageLink& l, int at = 0) {
    return AttrAt(s, 1 + l.line - first, 1 + l.col + at);
}

TEST_F(PageLinksTest, LinksReadApartInColourAndInMono) {
    Esc();
    Run();
    const Headless::Snapshot& s = Shown(1);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(LinkAttr(s, 0, links[0], c), 0x1B) << c;
    EXPECT_EQ(AttrAt(s, 3, 5), 0x17); // the text after the link
    EXPECT_EQ(LinkAttr(s, 0, links[1], 0), 0x1B);
    EXPECT_EQ(LinkAttr(s, 0, links[1], 2), 0x17); // past its two columns

    Scr_Close();
    VideoState = VideoRecord{};
    StartScreen(7);
    Tab();
    Esc();
    Run();
    const Headless::Snapshot& m = Shown(1);
    EXPECT_EQ(LinkAttr(m, 0, links[0]), VideoState.highlightAttr); // selected
    EXPECT_EQ(LinkAttr(m, 0, links[1]), 0x01);                     // underlined
    EXPECT_EQ(AttrAt(m, 3, 6), VideoState.textAttr);
}

TEST_F(PageLinksTest, NothingSelectedOnOpenSoEnterClosesAsBefore) {
    Enter();
    PagerClosed c = Run();
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.selected, -1);
    EXPECT_EQ(LinkAttr(Shown(1), 0, links[0]), 0x1B);
}

TEST_F(PageLinksTest, TabStepsForwardScrollingAndWrapping) {
    struct Step {
        void (*key)();
        int selected; // after the key
        int first;    // the top line after the key
    } const steps[] = {
        {Tab, 0, 0},       // the first link from the top of the view
        {Tab, 1, 0},       // in view: no scroll
        {Tab, 2, 18},      // line 40 brought to the bottom row
        {Tab, 3, 37},      // line 59, the last page
        {Tab, 0, 2},       // wraps to the first link, brought to the top row
        {ShiftTab, 3, 37}, // back over the start to the last
        {ShiftTab, 2, 37}, // line 40 is in view
        {ShiftTab, 1, 10},
    };
    for (const Step& s : steps) s.key();
    Esc();
    PagerClosed c = Run();
    EXPECT_EQ(c.result, Dialog_Esc);
    EXPECT_EQ(c.selected, 1);
    EXPECT_EQ(c.top, 10);
    int n = static_cast<int>(std::size(steps));
    for (int i = 0; i < n; ++i) {
        const Headless::Snapshot& s = Shown(n - i);
        const PageLink& l = links[static_cast<size_t>(steps[i].selected)];
        std::string top = "line " + std::to_string(steps[i].first);
        EXPECT_EQ(TextAt(s, 1, 1, 8), top + std::string(8 - top.size(), ' ')) << "step " << i;
        EXPECT_EQ(LinkAttr(s, steps[i].first, l), VideoState.highlightAttr) << "step " << i;
        // The cursor sits on the selected link.
        EXPECT_EQ(s.cursorRow, 1 + l.line - steps[i].first) << "step " << i;
        EXPECT_EQ(s.cursorCol, 1 + l.col) << "step " << i;
    }
}

TEST_F(PageLinksTest, ShiftTabWithNothingSelectedTakesTheLastLinkInView) {
    PgDn(); // lines 23 to 45
    ShiftTab();
    Esc();
    PagerClosed c = Run();
    EXPECT_EQ(c.selected, 2);
    EXPECT_EQ(c.top, 23);
}

TEST_F(PageLinksTest, APageWithoutLinksIgnoresTheLinkKeys) {
    TextList few({"one", "two"});
    Tab();
    ShiftTab();
    Backspace();
    AltLeft();
    AltRight();
    Headless::PushMouse(MouseAction::LeftClick, 1, 2);
    Enter();
    EXPECT_EQ(Pager_Run("T", few.get(), nullptr, 0, 0, PagerOpen{}).result, Dialog_Ok);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(Headless::DryReads(), 0);
    EXPECT_EQ(AttrAt(Shown(1), 1, 1), 0x17);
}

TEST_F(PageLinksTest, EnterOnTheSelectedLinkFollowsIt) {
    Tab();
    Tab();
    Enter();
    PagerClosed c = Run();
    EXPECT_EQ(c.result, Pager_Follow);
    EXPECT_EQ(c.selected, 1);
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// Scrolled out of view, the selected link is not followed: Enter closes the
// page as it always did.
TEST_F(PageLinksTest, EnterClosesWhenTheSelectedLinkIsOutOfView) {
    Tab(); // line 2
    PgDn();
    Enter();
    PagerClosed c = Run();
    EXPECT_EQ(c.result, Dialog_Ok);
    EXPECT_EQ(c.top, 23);
}

TEST_F(PageLinksTest, ALeftClickOnALinkFollowsItAndElsewhereDoesNothing) {
    Headless::PushMouse(MouseAction::LeftClick, 11, 8); // line 10, column 7: past the link
    Headless::PushMouse(MouseAction::LeftClick, 0, 1);  // the frame
    Headless::PushMouse(MouseAction::WheelDown, 11, 6);
    Headless::PushMouse(MouseAction::LeftClick, 11 - 3, 7); // line 10, column 6, after the wheel
    Esc();
    PagerClosed c = Run();
    EXPECT_EQ(c.result, Pager_Follow);
    EXPECT_EQ(c.selected, 1);
    EXPECT_EQ(c.top, 3);
    EXPECT_EQ(Headless::KeysLeft(), 1u);
}

TEST_F(PageLinksTest, BackAndForwardOnlyWhereTheyLead) {
    struct Case {
        const char* what;
        void (*key)();
        const char* back;
        bool forward;
        int result;
    } const cases[] = {
        {"Backspace", Backspace, "Keys", false, Pager_Back},
        {"Alt-Left", AltLeft, "Keys", false, Pager_Back},
        {"Backspace, nowhere to go", Backspace, nullptr, true, Dialog_Esc},
        {"Alt-Left, nowhere to go", AltLeft, nullptr, true, Dialog_Esc},
        {"Alt-Right", AltRight, nullptr, true, Pager_Forward},
        {"Alt-Right, nowhere to go", AltRight, "Keys", false, Dialog_Esc},
    };
    for (const Case& c : cases) {
        c.key();
        Esc();
        PagerOpen open;
        open.back = c.back;
        open.forward = c.forward;
        EXPECT_EQ(Run(open).result, c.result) << c.what;
        while (Headless::KeysLeft() > 0) Key_Get();
    }
}

TEST_F(PageLinksTest, OpensAtTheTopLineAndLinkItIsGiven) {
    Esc();
    PagerOpen open;
    open.top = 30;
    open.selected = 2;
    PagerClosed c = Run(open);
    EXPECT_EQ(c.top, 30);
    EXPECT_EQ(c.selected, 2);
    const Headless::Snapshot& s = Shown(1);
    EXPECT_EQ(TextAt(s, 1, 1, 8), "line 30 ");
    EXPECT_EQ(LinkAttr(s, 30, links[2]), VideoState.highlightAttr);
    EXPECT_EQ(s.cursorRow, 11);
    EXPECT_EQ(s.cursorCol, 1);
}

TEST_F(PageLinksTest, TheCursorSitsOnTheTopLineWithNoLinkSelected) {
    Down();
    Tab(); // selects line 2's link, in view
    PgDn();
    Esc();
    Run();
    EXPECT_EQ(Shown(4).cursorRow, 1);
    EXPECT_EQ(Shown(4).cursorCol, 1);
    EXPECT_EQ(Shown(3).cursorRow, 1); // one line down: the top line still
    EXPECT_EQ(Shown(2).cursorRow, 2); // on the link at line 2, shown on row 2
    // Paged past it, the link is out of view and the cursor goes to the top line.
    EXPECT_EQ(Shown(1).cursorRow, 1);
    EXPECT_EQ(Shown(1).cursorCol, 1);
}

TEST_F(PageLinksTest, TheTopFrameSaysWhereBackLeadsWithinItsRoom) {
    Esc();
    PagerOpen open;
    open.back = "Alt-\xE2\x86\x90 Finding things";
    Run(open);
    std::string top = Headless::RowOf(Shown(1), 0);
    EXPECT_EQ(top.find(" Alt-← Finding things "), std::string("╒═").size()) << top;
    EXPECT_NE(top.find("Title"), std::string::npos) << top;

    // A long name is cut before the title.
    Esc();
    open.back = "Alt-\xE2\x86\x90 A screen with a name far too long to fit beside the title";
    Run(open);
    top = Headless::RowOf(Shown(1), 0);
    EXPECT_NE(top.find(" Alt-← A screen with a name"), std::string::npos) << top;
    EXPECT_NE(top.find("Title"), std::string::npos) << top;
    EXPECT_EQ(top.find("beside"), std::string::npos) << top;
}

// A link past the pane's right edge is brought into view sideways; the click
// and the cursor then count from the column the pane shows first.
TEST_F(PageLinksTest, ALinkPastTheRightEdgeScrollsSideways) {
    TextList wide({"short", std::string(100, 'x'), "end"});
    const std::vector<PageLink> far = {{1, 90, 4}};
    Tab();
    Esc();
    PagerOpen open;
    open.links = &far;
    Pager_Run("T", wide.get(), nullptr, 0, 0, open);
    const Headless::Snapshot& s = Shown(1);
    int shift = 100 - 78; // as far as the widest line reaches
    EXPECT_EQ(s.cursorRow, 2);
    EXPECT_EQ(s.cursorCol, 1 + 90 - shift);
    EXPECT_EQ(AttrAt(s, 2, 1 + 90 - shift), VideoState.highlightAttr);
    EXPECT_EQ(AttrAt(s, 2, 90 - shift), 0x17);

    Headless::PushKey(0, 77); // Right: half a page sideways, as far as the widest line
    Headless::PushMouse(MouseAction::LeftClick, 2, 1 + 90 - 39); // not on the link then
    Headless::PushMouse(MouseAction::LeftClick, 2, 1 + 90 - shift);
    Esc();
    PagerClosed c = Pager_Run("T", wide.get(), nullptr, 0, 0, open);
    EXPECT_EQ(c.result, Pager_Follow);
    EXPECT_EQ(c.selected, 0);
}

} // namespace
