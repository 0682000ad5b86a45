// Windows fed UTF-8 text: one character a cell, double width as two, marks
// on their base, and nothing a file holds reaching past a window's frame; and
// every code page 437 code the core writes still showing as its glyph.
#include "platform/common/cp437.h"
#include "screen/video.h"
#include "screen/win.h"
#include "support.h"
#include "support/fixture.h"

#include <string>
#include <vector>

namespace {

class TextTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
};

std::string Glyph(uint8_t code) {
    std::string out;
    Utf8_Append(&out, Cp437_Glyph(code));
    return out;
}

// Every code, written as the core writes it (a character through the table,
// and a code page 437 byte in a text), is one cell showing its glyph.
TEST_F(TextTest, EveryCp437CodeShowsItsGlyph) {
    Window* w = Win_Open(1, 4, 0, 0);
    ASSERT_NE(w, nullptr);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        auto c = static_cast<uint8_t>(code);
        Win_Clear(w);
        Win_PutChar(w, Plat_Cp437Char(c));
        EXPECT_EQ(w->curCol, 1);
        EXPECT_EQ(BufChar(w, 0, 0), Cp437_Unicode[code]);
        EXPECT_EQ(BufText(w, 0, 0, 1), Glyph(c));
        bool acts = code == 0 || code == 8 || code == 9 || code == 10 || code == 13;
        if (acts) continue; // the end of a text, and the controls that move the cursor
        Win_Clear(w);
        const char text[] = {static_cast<char>(c), 'x', '\0'};
        Win_PutString(w, text);
        EXPECT_EQ(BufText(w, 0, 0, 2), Glyph(c) + "x");
        Win_Refresh(w);
        EXPECT_EQ(Headless::Text(0, 0, 2), Glyph(c) + "x");
    }
    Win_Free(w);
}

struct TextCase {
    const char* name;
    const char* text;
    int cols;
    std::string row; // the window's row as shown
    int curCol;
};

const TextCase TextCases[] = {
    {"accents", "Caf\xC3\xA9 na\xC3\xAFve", 12, "Café naïve  ", 10},
    {"greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", 8, "Ελλάδα  ", 6},
    {"cyrillic", "\xD0\x9C\xD0\xB8\xD1\x80", 5, "Мир  ", 3},
    {"cjk takes two cells each", "\xE4\xB8\xAD\xE6\x96\x87!", 6, "中文! ", 5},
    {"emoji takes two cells", "\xF0\x9F\x98\x80|", 4, "😀| ", 3},
    {"box drawing", "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", 4, "┌─┐ ", 3},
    {"a mark joins its base", "e\xCC\x81x", 4, "e\u0301x  ", 2},
    {"marks join a wide character", "\xE4\xB8\xAD\xCC\x88", 3, "中\u0308 ", 2},
    {"a mark at the row start has no base",
     "\xCC\x81"
     "a",
     3, "a  ", 1},
    {"a zero-width format character takes no cell",
     "a\xE2\x80\x8B"
     "b",
     3, "ab ", 2},
    {"C1 control shows its substitute",
     "a\xC2\x9B"
     "b",
     4, "a\uFFFDb ", 3},
    {"escape shows as its glyph", "\x1B]0;t\x07", 8, "←]0;t•  ", 6},
    {"not UTF-8: code page 437 throughout", "\xCD\xBB\xCD\xCD", 5, "═╗══ ", 4},
    {"overlong form is code page 437", "\xC0\xAF", 3, "└» ", 2},
    {"surrogate is code page 437", "\xED\xA0\x80", 4, "φáÇ ", 3},
};

TEST_F(TextTest, Utf8TextTakesColumns) {
    for (const TextCase& c : TextCases) {
        SCOPED_TRACE(c.name);
        Window* w = Win_Open(2, c.cols, 5, 10);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Win_PutString(w, c.text), 1);
        EXPECT_EQ(WinRow(w, 0), c.row);
        EXPECT_EQ(w->curRow, 0);
        EXPECT_EQ(w->curCol, c.curCol);
        Win_Free(w);
    }
}

// A title is centred by its columns: Greek takes two bytes a letter, CJK two
// columns a character.
TEST_F(TextTest, TitlesAreCentredByColumns) {
    const struct {
        const char* title;
        const char* row;
    } cases[] = {
        {"Menu", "   Menu   "},
        {"Ελλάδα", "  Ελλάδα  "},
        {"中文", "   中文   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Window* w = Win_Open(2, 10, 0, 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Win_Title(w, c.title), 0);
        EXPECT_EQ(WinRow(w, 0), c.row);
        Win_Free(w);
    }
}

// A double-width character is never cut at the right edge: a blank takes the
// last cell and the character is left out.
TEST_F(TextTest, WideCharacterAtTheRightEdge) {
    Window* w = Win_Open(2, 5, 3, 0);
    ASSERT_NE(w, nullptr);
    w->scroll = 0;
    EXPECT_EQ(Win_PutString(w, "abcd\xE4\xB8\xAD"
                               "e"),
              1);
    EXPECT_EQ(WinRow(w, 0), "abcd ");
    EXPECT_EQ(WinRow(w, 1), "e    ");
    EXPECT_EQ(BufCell(w, 3, 4)->flags, 0);
    Win_Free(w);
}

// Writing over either half of a double-width character blanks the other half.
TEST_F(TextTest, OverwritingHalfAWideCharacter) {
    Window* w = Win_Open(1, 6, 3, 0);
    ASSERT_NE(w, nullptr);
    Win_PutString(w, "\xE4\xB8\xAD\xE6\x96\x87");
    Win_Goto(w, 0, 1);
    Win_PutChar(w, 'x');
    EXPECT_EQ(WinRow(w, 0), " x文  ");
    Win_Goto(w, 0, 2);
    Win_PutChar(w, 'y');
    EXPECT_EQ(WinRow(w, 0), " xy   ");
    for (int c = 0; c < 6; ++c) EXPECT_EQ(BufCell(w, 3, c)->flags, 0) << c;
    Win_Free(w);
}

// Text holding terminal controls stays inside its framed window: the frame
// is whole and the text shows as glyphs, row by row.
TEST_F(TextTest, ControlsNeverBreakAFrame) {
    Window* frame = Win_Open(5, 20, 2, 2);
    ASSERT_NE(frame, nullptr);
    Win_Frame(frame);
    std::vector<std::string> before;
    for (int r = 0; r < 5; ++r) before.push_back(WinRow(frame, r));
    Window* pane = Win_OpenView(frame, 3, 18, 3, 3);
    ASSERT_NE(pane, nullptr);
    pane->scroll = 0;
    Win_PutString(pane, "\x1B[2J\x1B[H\xC2\x9B"
                        "5A\x1B]52;c;eA==\x07\xE2\x80\xAE\xE2\x80\xA8");
    EXPECT_EQ(WinRow(pane, 0), "←[2J←[H\uFFFD5A←]52;c;e");
    EXPECT_EQ(WinRow(pane, 1), "A==•\uFFFD             ");
    EXPECT_EQ(pane->curRow, 1);
    EXPECT_EQ(pane->curCol, 5);
    Win_Free(pane);
    EXPECT_EQ(WinRow(frame, 0), before[0]);
    EXPECT_EQ(WinRow(frame, 4), before[4]);
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(BufChar(frame, 2 + r, 2), U'│') << r;
        EXPECT_EQ(BufChar(frame, 2 + r, 21), U'│') << r;
    }
    Win_Free(frame);
}

// A window's edge cutting a double-width character in the screen image leaves
// no half on the page that would show as anything but a blank.
TEST_F(TextTest, WindowEdgeCutsAWideCharacter) {
    Window* under = Win_Open(1, 10, 4, 0);
    ASSERT_NE(under, nullptr);
    Win_PutString(under, "ab\xE4\xB8\xAD"
                         "cd");
    Win_Refresh(under);
    Window* over = Win_Open(1, 3, 4, 3);
    ASSERT_NE(over, nullptr);
    over->scroll = 0;
    Win_PutString(over, "XYZ");
    Win_Refresh(over);
    EXPECT_EQ(Headless::Text(4, 0, 10), "ab XYZ    ");
    EXPECT_EQ(Headless::Char(4, 2), U'中') << "the image keeps the character; it shows as a blank";
    Win_Free(over);
    Win_Free(under);
}

} // namespace
