// Lines wider than the pane: the cut mark, Right and Left sideways, the
// column on the bottom frame; and copying the text with y and Y.
#include "support/fixture.h"

#include "screen/video.h"
#include "ui/pagekeys.h"
#include "ui/pager.h"
#include "ui/ui_support.h"

#include <string>
#include <vector>

namespace {

using namespace PcKeys;

// Scan code 0 leaves only the character to tell the key by. The long-footer test at the end pushes
// y with scan code 21 instead, so copying has to work both ways.
void Key(char c) { Headless::PushKey(static_cast<uint8_t>(c), 0); }
void Right() { Headless::PushKey(0, 77); }
void Left() { Headless::PushKey(0, 75); }
void CtrlL() { Headless::PushKey(12, 38); }

class PageWideTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Mode 3 is the 80-column colour screen, so the tests below compare attributes with
        // literal colour values such as 0x17.
        StartScreen(3);
    }
    // The pane's row as text, without the frame.
    static std::string PaneRow(const Headless::Snapshot& s, int row) {
        // The frame takes column 0 and column 79, which leaves 78 columns of text. Pane row 0,
        // column 0 is therefore screen row 1, column 1, and every AttrAt below counts in screen
        // cells, one more than the pane's.
        return TextAt(s, row + 1, 1, 78);
    }
    static std::string Bottom(const Headless::Snapshot& s) { return Headless::RowOf(s, 24); }
};

// Columns numbered 0123456789 again and again, `n` of them.
std::string Ruler(int n) {
    std::string s;
    // Each digit is its own column modulo 10, so the first digit in a row gives the sideways shift
    // away: after 39 columns a row starts with 9, after 52 with 2.
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

TEST_F(PageWideTest, CutLinesEndInTheMarkInItsOwnAttribute) {
    // 79 columns are one too many for the pane, so the mark takes the last cell and 77 digits
    // stay. 78 columns fill the pane exactly.
    TextList lines({Ruler(79), Ruler(78), "short"});
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    const Headless::Snapshot& s = Shown(1);
    EXPECT_EQ(PaneRow(s, 0), Ruler(77) + "»");
    EXPECT_EQ(PaneRow(s, 1), Ruler(78)) << "a line that just fits has no mark";
    EXPECT_EQ(AttrAt(s, 1, 78), 0x1E);
    EXPECT_EQ(AttrAt(s, 1, 77), 0x17);
    EXPECT_EQ(AttrAt(s, 2, 78), 0x17);
}

// A fixture of its own, because PageWideTest has already started mode 3 in SetUp and this test
// needs mode 7 as its first screen.
class PageWideMonoTest : public HeadlessTest {};

TEST_F(PageWideMonoTest, MonochromeMarkIsBright) {
    StartScreen(7);
    TextList lines({Ruler(100)});
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_EQ(CharAt(Shown(1), 1, 78), U'»');
    EXPECT_EQ(AttrAt(Shown(1), 1, 78), 0x0F);
    EXPECT_EQ(AttrAt(Shown(1), 1, 77), VideoState.textAttr);
}

// Half the pane (39 columns) a step, up to where the widest line ends.
TEST_F(PageWideTest, RightAndLeftScrollSidewaysUpToTheWidestLine) {
    // The 130-column line sets how far the page can go. The other two are shorter than that and
    // must run blank instead of stopping the scroll; the tab puts b at column 8.
    TextList lines({Ruler(130), Ruler(50), "a\tb"});
    Right();
    Right();
    Right();
    Left();
    Left();
    Left();
    Esc();
    Pager_Show("T", lines.get(), "footer", 0, 0);
    // Shown(7) waited for the first Right, Shown(1) for the Esc.
    EXPECT_EQ(PaneRow(Shown(7), 0), Ruler(77) + "»");
    EXPECT_EQ(Bottom(Shown(7)).find("col"), std::string::npos) << "column 1 is not shown";
    // 130 - 39 leaves 91 columns, still more than 78, so the mark stays.
    EXPECT_EQ(PaneRow(Shown(6), 0), Ruler(130).substr(39, 77) + "»");
    // 50 - 39 = 11 digits are left, and 67 blanks fill the row up to 78.
    EXPECT_EQ(PaneRow(Shown(6), 1), Ruler(50).substr(39) + std::string(67, ' '));
    EXPECT_EQ(PaneRow(Shown(6), 2), std::string(78, ' ')) << "the tab's blanks went by";
    // The label counts from 1: with 39 columns passed, the first one shown is column 40.
    EXPECT_NE(Bottom(Shown(6)).find(" col 40 "), std::string::npos) << Bottom(Shown(6));
    // 130 - 78 = 52 is as far as it goes, and the widest line has no mark there.
    EXPECT_EQ(PaneRow(Shown(5), 0), Ruler(130).substr(52));
    EXPECT_NE(Bottom(Shown(5)).find(" col 53 "), std::string::npos);
    EXPECT_EQ(PaneRow(Shown(4), 0), Ruler(130).substr(52)) << "a third Right stays";
    // Left takes a full step from where the page stopped, 52 - 39 = 13, and not back to the 39 it
    // came through. The next Left would give -26 and stops at 0.
    EXPECT_EQ(PaneRow(Shown(3), 0), Ruler(130).substr(13, 77) + "»");
    EXPECT_EQ(PaneRow(Shown(2), 0), Ruler(77) + "»");
    EXPECT_EQ(PaneRow(Shown(1), 0), Ruler(77) + "»") << "Left stops at column 1";
}

TEST_F(PageWideTest, NothingMovesWhenEveryLineFits) {
    TextList lines({Ruler(78), "b"});
    Right();
    CtrlL();
    Esc();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_EQ(PaneRow(Shown(1), 0), Ruler(78));
    EXPECT_EQ(Bottom(Shown(1)).find("col"), std::string::npos);
}

TEST_F(PageWideTest, CtrlLIsRightAndHomeKeepsTheColumn) {
    std::vector<std::string> texts;
    // The number in front tells the line and the ruler tells the column, so one row shows both
    // positions.
    for (int i = 0; i < 60; ++i) texts.push_back(std::to_string(i) + " " + Ruler(150));
    TextList lines(texts);
    PgDn();
    CtrlL();
    Home();
    Esc();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_EQ(PaneRow(Shown(2), 0), ("23 " + Ruler(150)).substr(39, 77) + "»");
    EXPECT_EQ(PaneRow(Shown(1), 0), ("0 " + Ruler(150)).substr(39, 77) + "»")
        << "Home goes to the top line only";
}

// Scrolled by one line, the line drawn alone has its mark as well.
TEST_F(PageWideTest, ALineScrolledInHasItsMark) {
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i) texts.push_back(i == 23 ? Ruler(90) : "l" + std::to_string(i));
    TextList lines(texts);
    Down();
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_EQ(PaneRow(Shown(1), 22), Ruler(77) + "»");
}

// A double-width character under the mark goes whole, not half.
TEST_F(PageWideTest, WideCharacterUnderTheMark) {
    // The three bytes are one character on pane columns 77 and 78. Its left half would fit, but
    // that cell belongs to the mark.
    TextList lines({std::string(77, 'a') + "\xE4\xB8\xAD" + "zz"});
    Enter();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_EQ(PaneRow(Shown(1), 0), std::string(77, 'a') + "»");
}

TEST_F(PageWideTest, EachPageOpensAtColumnOne) {
    TextList lines({Ruler(200)});
    Right();
    Esc();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    // The second call gets the same lines and no Right, so a column kept from the first call would
    // show here.
    Esc();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_EQ(PaneRow(Shown(1), 0), Ruler(77) + "»");
}

TEST_F(PageWideTest, SearchHighlightFollowsTheColumn) {
    // The line is 156 columns wide, so it can shift by up to 78 and one Right moves the full 39.
    // The match starts at column 100, outside the unshifted pane.
    TextList lines({std::string(100, '.') + "needle" + std::string(50, '.')});
    Right();
    Headless::PushText("/needle");
    Enter();
    Esc();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    // 100 - 39 = 61: the match is on pane columns 61 to 66.
    EXPECT_EQ(TextAt(Shown(1), 1, 62, 6), "needle") << Headless::RowOf(Shown(1), 1);
    EXPECT_NE(AttrAt(Shown(1), 1, 62), 0x17);
    // The last dot before the match keeps the text colour, so a highlight that starts one column
    // early fails here.
    EXPECT_EQ(AttrAt(Shown(1), 1, 61), 0x17);
}

// ---- Copy ----------------------------------------------------------------------

std::string Osc52(const std::string& base64) { return "\x1b]52;c;" + base64 + "\x07"; }

TEST_F(PageWideTest, SequenceIsBase64InOsc52) {
    // One, two and three bytes cover both lengths of padding and none. The text with ESC and BEL
    // in it comes out as plain base64 letters, so the only raw BEL is the one that ends the
    // sequence.
    const struct {
        const char* text;
        const char* base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"\x1b]0;x\x07\n", "G10wO3gHCg=="},
        {"\xC3\xA9", "w6k="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plat_ClipboardSequence(c.text), Osc52(c.base64)) << c.text;
}

TEST_F(PageWideTest, YCopiesTheWholeTextAndSaysHowManyLines) {
    std::vector<std::string> texts = {"a\tb", "caf\xC3\xA9"};
    for (int i = 2; i < 40; ++i) texts.push_back("l" + std::to_string(i));
    TextList lines(texts);
    PgDn();
    Key('y');
    // The page is already at its end, so j has nowhere to scroll, yet it still clears the message.
    Key('j');
    Esc();
    Pager_Show("T", lines.get(), "footer", 0, 0);
    ASSERT_EQ(Headless::ClipboardSent().size(), 1u);
    // The tab is copied as the seven blanks up to column 8, while the accented letter keeps its
    // two UTF-8 bytes.
    std::string expected = "a       b\ncaf\xC3\xA9\n";
    for (int i = 2; i < 40; ++i) expected += "l" + std::to_string(i) + "\n";
    EXPECT_EQ(Headless::ClipboardSent()[0], Plat_ClipboardSequence(expected));
    EXPECT_NE(Bottom(Shown(2)).find("40 lines copied"), std::string::npos) << Bottom(Shown(2));
    EXPECT_EQ(Bottom(Shown(1)).find("copied"), std::string::npos) << "gone at the next key";
}

TEST_F(PageWideTest, CapitalYCopiesTheLinesInView) {
    TextList lines = NumberedLines(30);
    End();
    Key('Y');
    Esc();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    std::string expected;
    for (int i = 7; i < 30; ++i) expected += "line " + std::to_string(i) + "\n";
    ASSERT_EQ(Headless::ClipboardSent().size(), 1u);
    EXPECT_EQ(Headless::ClipboardSent()[0], Plat_ClipboardSequence(expected));
    EXPECT_NE(Bottom(Shown(1)).find("23 lines copied"), std::string::npos);
}

// Controls in the file reach the clipboard as the glyphs the page shows.
TEST_F(PageWideTest, ControlsAreCopiedAsTheirGlyphs) {
    // Only the ESC byte is replaced, by the three bytes of the arrow glyph; [31m stays as ordinary
    // text.
    EXPECT_EQ(PageKeys_CopyText(TextList({"a\x1b[31mb"}).get(), 0, 1), "a\xE2\x86\x90[31mb\n");
}

TEST_F(PageWideTest, NoOtherKeySendsToTheClipboard) {
    TextList lines = NumberedLines(50);
    Headless::PushText("jkdufgGbnNqx");
    Right();
    Left();
    Pager_Show("T", lines.get(), nullptr, 0, 0);
    EXPECT_TRUE(Headless::ClipboardSent().empty());
}

} // namespace

namespace {

// Beside a footer that leaves no room, the count goes over the footer until
// the next key, which brings the footer back.
TEST_F(PageWideTest, CopiedCountOverALongFooter) {
    TextList lines = NumberedLines(5);
    // The footer with its blanks reaches column 73 of 80, too far for the 16 columns of the
    // message to fit beside it.
    std::string footer(70, 'F');
    Headless::PushKey('y', 21);
    Esc();
    Pager_Show("T", lines.get(), footer.c_str(), 0, 0);
    // The message starts in column 2, where the footer began. The two extra blanks checked after
    // it lie where the F's were.
    EXPECT_EQ(TextAt(Shown(1), 24, 2, 18), " 5 lines copied   ") << Headless::RowOf(Shown(1), 24);
    EXPECT_EQ(Headless::RowOf(Shown(1), 24).find('F'), std::string::npos);
    // Shown(2) is the page before y was read, which proves that the footer was there to be
    // covered.
    EXPECT_NE(Headless::RowOf(Shown(2), 24).find(std::string(70, 'F')), std::string::npos);
}

} // namespace
