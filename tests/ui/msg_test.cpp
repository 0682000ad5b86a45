// The message box: the console before the screen is up, the framed box with its
// two text rows afterwards, and the screen put back once a key closes it.
#include "support/fixture.h"

#include "platform/common/glyph.h"
#include "screen/video.h"
#include "screen/winlist.h"
#include "ui/menu.h"
#include "ui/msg.h"
#include "ui/ui_support.h"

#include <string>
#include <vector>

namespace {

const std::string Frame80Top = "╒" + [] {
    std::string s;
    for (int i = 1; i < 38; ++i) s += "═";
    s += " ! ";
    for (int i = 41; i < 79; ++i) s += "═";
    return s;
}() + "╕";

std::string Bottom(int cols) {
    std::string s = "╘";
    for (int i = 1; i < cols - 1; ++i) s += "═";
    return s + "╛";
}

// A text row of the 80-column box: the frame around 78 inner cells.
std::string BoxRow(const std::string& inner) {
    return "│" + inner + std::string(78 - inner.size(), ' ') + "│";
}

class MsgTest : public HeadlessTest {
protected:
    // The box as it stood while it waited: the refresh before the one that put
    // the screen back.
    const Headless::Snapshot& Box() { return Shown(1); }
};

TEST_F(MsgTest, BeforeTheScreenIsUpTheMessageGoesToTheConsole) {
    Headless::PushKey('x', 45);
    EXPECT_EQ(Msg_Show("Error at line %d", 5), 0);
    EXPECT_EQ(Headless::ConsoleOut(), "Error at line 5\n");
    EXPECT_EQ(Headless::KeysLeft(), 1u) << "no key is awaited on the console";
    Msg_Show("second %s", "one");
    EXPECT_EQ(Headless::ConsoleOut(), "Error at line 5\nsecond one\n");
}

TEST_F(MsgTest, BoxLayoutAndColoursInMode3) {
    StartScreen(3);
    PaintBackdrop();
    PagePicture before = CurrentPage();
    Headless::PushKey('x', 45);
    Msg_Show("abc\ndef");
    const Headless::Snapshot& box = Box();
    EXPECT_EQ(Headless::RowOf(box, 18), Frame80Top);
    EXPECT_EQ(Headless::RowOf(box, 19), BoxRow(" abc"));
    EXPECT_EQ(Headless::RowOf(box, 20), BoxRow(" def"));
    EXPECT_EQ(Headless::RowOf(box, 21), Bottom(80));
    for (int r : {17, 22})
        EXPECT_EQ(Headless::RowOf(box, r), Headless::Text(r, 0, 80)) << "row " << r;
    for (int r = 18; r <= 21; ++r) {
        for (int c = 0; c < 80; ++c) {
            bool title = r == 18 && c >= 38 && c <= 40;
            EXPECT_EQ(AttrAt(box, r, c), title ? 0xCF : 0x4F) << "row " << r << " col " << c;
        }
    }
    EXPECT_EQ(Headless::KeysLeft(), 0u);
    EXPECT_EQ(CurrentPage(), before) << "the covered area is put back";
}

TEST_F(MsgTest, OtherModesUseTheDefaultAttributesWithoutBlink) {
    for (int mode : {2, 7}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        StartScreen(mode);
        Headless::PushKey(13, 28);
        Msg_Show("note");
        const Headless::Snapshot& box = Box();
        EXPECT_EQ(Headless::RowOf(box, 18), Frame80Top);
        EXPECT_EQ(Headless::RowOf(box, 19), BoxRow(" note"));
        for (int r = 18; r <= 21; ++r) {
            for (int c = 0; c < 80; ++c)
                ASSERT_EQ(AttrAt(box, r, c), 0x07) << "row " << r << " col " << c;
        }
        Scr_Close();
        VideoState = VideoRecord{};
    }
}

// In 40 columns the box holds 36 characters a row and centres its title at 18.
TEST_F(MsgTest, FortyColumnBox) {
    StartScreen(1);
    Headless::PushKey(13, 28);
    Msg_Show("%s", std::string(40, 'w').c_str());
    const Headless::Snapshot& box = Box();
    auto row = [&](int r) { return Glyph_RowText(box.page.data() + r * 40, 40, 0, 40); };
    EXPECT_EQ(Glyph_RowText(box.page.data() + 18 * 40, 40, 18, 21), " ! ");
    EXPECT_EQ(row(19), "\u2502 " + std::string(36, 'w') + " \u2502");
    EXPECT_EQ(row(20), "\u2502 wwww" + std::string(33, ' ') + "\u2502");
}

struct RowCase {
    std::string message;
    std::string row1; // the inner 78 cells, blanks appended
    std::string row2;
    const char* what;
};

TEST_F(MsgTest, TheTwoTextRows) {
    const std::string x76(76, 'x');
    const std::string long200 = std::string(76, 'a') + std::string(76, 'b') + std::string(48, 'c');
    const std::vector<RowCase> cases = {
        {x76, " " + x76, "", "exactly C - 4 characters fill row 1"},
        {x76 + "y", " " + x76, " y", "one more goes to row 2 at column 2"},
        {"abc\ndef", " abc", " def", "a newline starts row 2"},
        {"abc\n", " abc", "", "a final newline leaves row 2 blank"},
        {"", "", "", "an empty message"},
        {x76 + "\nyz", " " + x76, " yz", "a newline right after a full row only ends it"},
        {long200, " " + std::string(76, 'a'), " " + std::string(76, 'b'), "the rest is not shown"},
        {"one\ntwo\nthree", " one", " two", "text after a second newline has no row"},
    };
    StartScreen(3);
    for (const RowCase& c : cases) {
        Headless::PushKey(27, 1);
        Msg_Show("%s", c.message.c_str());
        const Headless::Snapshot& box = Box();
        EXPECT_EQ(Headless::RowOf(box, 18), Frame80Top) << c.what;
        EXPECT_EQ(Headless::RowOf(box, 19), BoxRow(c.row1)) << c.what;
        EXPECT_EQ(Headless::RowOf(box, 20), BoxRow(c.row2)) << c.what;
        EXPECT_EQ(Headless::RowOf(box, 21), Bottom(80)) << c.what;
    }
}

// A message box over an open menu leaves the menu as it was.
TEST_F(MsgTest, ABoxOverAMenuLeavesTheMenuIntact) {
    StartScreen(3);
    PaintBackdrop();
    TextList items({"First", "Second", "Third"});
    Headless::PushKey(13, 28);
    ASSERT_EQ(Menu_Popup("Menu", items.get(), 0, 15, 5), 0);
    PagePicture withMenu = CurrentPage();
    Headless::PushKey(13, 28);
    Msg_Show("over the menu");
    EXPECT_EQ(CurrentPage(), withMenu);
}

// Allocations 1 and 2 are the save-under window, 3 and 4 the box: once the
// save-under window exists it is closed (one refresh) before the fatal exit.
// Esc tells the caller the user wants no more boxes; every other key is a plain
// close, and the screen comes back either way.
TEST_F(MsgTest, EscIsTheOnlyKeyThatAnswersMinusOne) {
    StartScreen(3);
    PaintBackdrop();
    PagePicture before = CurrentPage();
    const struct {
        const char* name;
        uint8_t ch, scan;
        int result;
    } keys[] = {{"Esc", 27, 1, -1}, {"Enter", 13, 28, 0}, {"x", 'x', 45, 0}, {"Down", 0, 80, 0}};
    for (const auto& k : keys) {
        Headless::PushKey(k.ch, k.scan);
        EXPECT_EQ(Msg_Show("box %s", k.name), k.result) << k.name;
        EXPECT_EQ(CurrentPage(), before) << k.name;
    }
}

TEST_F(MsgTest, NoMemoryForTheBoxEndsTheProgram) {
    StartScreen(3);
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
                Msg_Show("never shown");
            },
            ::testing::ExitedWithCode(1), c.report)
            << "allocation " << c.nth;
    }
}

} // namespace

// The rows hold 76 columns, not bytes, and a character never splits: a
// double-width one that would reach past the row starts the next.
TEST_F(MsgTest, RowsCountColumnsAndKeepCharactersWhole) {
    StartScreen(3);
    std::string e80;
    for (int i = 0; i < 80; ++i) e80 += "é";
    Headless::PushKey(27, 1);
    Msg_Show("%s", e80.c_str());
    std::string e76, e4;
    for (int i = 0; i < 76; ++i) e76 += "é";
    for (int i = 0; i < 4; ++i) e4 += "é";
    EXPECT_EQ(Headless::RowOf(Box(), 19), "│ " + e76 + " │");
    EXPECT_EQ(Headless::RowOf(Box(), 20), "│ " + e4 + std::string(73, ' ') + "│");

    std::string cjk;
    for (int i = 0; i < 37; ++i) cjk += "日";
    Headless::PushKey(27, 1);
    Msg_Show("%s", (cjk + "a本b").c_str());
    const std::string row1 = Headless::RowOf(Box(), 19), row2 = Headless::RowOf(Box(), 20);
    EXPECT_EQ(row1.substr(row1.size() - std::string("a  │").size()), "a  │");
    EXPECT_EQ(row2.substr(row2.size() - 78), "b" + std::string(74, ' ') + "│");
}
