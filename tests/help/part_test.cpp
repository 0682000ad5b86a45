// Which parts of a help file are UTF-8: the header and menus as one part, each
// screen as its own, a byte-order mark making all of them UTF-8; and the width
// warning of the full pass measured in the columns of the part as decided.
#include "help/help.h"
#include "help/part.h"
#include "help/scan.h"
#include "platform/platform.h"
#include "support/fixture.h"

#include "help/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Bom = "\xEF\xBB\xBF";
const std::string Menus = "::MENU\nTop\nQuit\nOne\nTwo\nThree\n";

std::string Screen(const std::string& name, const std::string& text) {
    return "::SCREEN\n" + name + "\n" + text + "\n";
}

class PartTest : public HelpTest {
protected:
    // The first line of the named screen as the page shows it, and whether the
    // screen's part read as UTF-8.
    std::string FirstLine(const char* name, bool* utf8) {
        HelpScreen* screen = Help_FindScreen(name);
        EXPECT_NE(screen, nullptr) << name;
        if (screen == nullptr) return "";
        Help_ReadScreenLines(screen);
        std::string line = HelpState.screenLines[0] != nullptr ? HelpState.screenLines[0] : "";
        *utf8 = HelpState.screenUtf8;
        Help_FreeScreenLines(screen);
        return line;
    }
};

// A screen of these lines read by the scanner: whether its part is UTF-8, and
// its text lines as they show.
bool ScannedPart(const std::string& text, bool bom, std::vector<std::string>* shown) {
    TempDir dir;
    dir.Write("p.hlp",
              (bom ? "\xEF\xBB\xBF" : "") + std::string("::MENU\nT\n::SCREEN\nA\n") + text);
    TextFile* f = File_OpenRead(dir.File("p.hlp").c_str());
    EXPECT_NE(f, nullptr);
    HelpScan scan;
    HelpScan_Begin(&scan, f);
    HelpEvent e;
    bool utf8 = false, inScreen = false;
    while (HelpScan_Next(&scan, &e)) {
        if (e.kind == HelpEventKind::ScreenName) inScreen = true;
        if (e.kind == HelpEventKind::ScreenText) shown->emplace_back(HelpScan_Shown(&e));
        if (e.kind == HelpEventKind::PartEnd && inScreen) utf8 = e.utf8;
    }
    File_Close(f);
    return utf8;
}

TEST(PartRule, WholePartsDecide) {
    struct Case {
        const char* what;
        std::vector<std::string> lines; // each read with its line end
        bool bom;
        bool utf8;
    } const cases[] = {
        {"ASCII", {"plain", "text"}, false, false},
        {"UTF-8 accents", {"Caf\xC3\xA9", "na\xC3\xAFve"}, false, true},
        {"CP437 box with runs", {"\xC9\xCD\xCD\xBB", "\xC8\xCD\xCD\xBC"}, false, false},
        {"CP437 single line box", {"\xDA\xC4\xC4\xBF"}, false, false},
        {"one bad line spoils the part", {"Caf\xC3\xA9", "caf\x82"}, false, false},
        {"sequence cut by a line end", {"a\xC3", "\xA9"}, false, false},
        {"BOM makes even CP437 UTF-8", {"\xC9\xCD\xCD\xBB"}, true, true},
        {"surrogate", {"\xED\xA0\x80"}, false, false},
        {"overlong", {"\xC0\xAF"}, false, false},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& l : c.lines) text += l + "\n";
        std::vector<std::string> shown;
        EXPECT_EQ(ScannedPart(text, c.bom, &shown), c.utf8) << c.what;
    }
}

TEST(PartRule, PiecesOfALongLineJoinAcrossTheirCut) {
    std::string line = "x";
    for (int i = 0; i < 150; ++i) line += "\xCE\xB4"; // δ, 301 bytes
    // The reader's first piece of 254 bytes ends in the first byte of a δ.
    std::vector<std::string> shown;
    EXPECT_TRUE(ScannedPart(line + "\n", false, &shown));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].size(), 253u);
    EXPECT_EQ(shown[0] + shown[1], line);
    // A line cut by the end of the file is not whole UTF-8.
    shown.clear();
    EXPECT_FALSE(ScannedPart(line.substr(0, 254), false, &shown));
}

TEST_F(PartTest, EachScreenIsDecidedOnItsOwn) {
    StartScreen();
    std::string file = Menus + Screen("One", "Caf\xC3\xA9 \xE2\x94\x80") +
                       Screen("Two", "Caf\xE9 broken") + // a CP437 screen among UTF-8 ones
                       Screen("Three", "\xC9\xCD\xCD\xBB \xDA\xC4\xC4\xBF");
    ASSERT_EQ(Load(WriteHelp(file)), 0);
    EXPECT_FALSE(HelpState.menusUtf8); // ASCII menus
    bool utf8 = false;
    EXPECT_EQ(FirstLine("One", &utf8), "Caf\xC3\xA9 \xE2\x94\x80");
    EXPECT_TRUE(utf8);
    EXPECT_EQ(FirstLine("Two", &utf8), "Caf\xCE\x98 broken"); // E9 is Θ in code page 437
    EXPECT_FALSE(utf8);
    EXPECT_EQ(FirstLine("Three", &utf8), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97 "
                                         "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90");
    EXPECT_FALSE(utf8);
}

TEST_F(PartTest, AByteOrderMarkMakesEveryPartUtf8AndIsNoText) {
    StartScreen();
    std::string file = Bom +
                       "::LAST_LINE\nEsc: \xCE\xAD\xCE\xBE\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82\n" +
                       Menus + Screen("One", "ok \xC3\xA9 bad \xE9!");
    ASSERT_EQ(Load(WriteHelp(file)), 0);
    EXPECT_TRUE(HelpState.menusUtf8);
    EXPECT_STREQ(HelpState.lastLine, "Esc: \xCE\xAD\xCE\xBE\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82");
    bool utf8 = false;
    // The invalid byte shows as its code page 437 glyph.
    EXPECT_EQ(FirstLine("One", &utf8), "ok \xC3\xA9 bad \xCE\x98!");
    EXPECT_TRUE(utf8);
}

TEST_F(PartTest, NamesMatchOnTheirBytesWhateverTheirPartsRead) {
    StartScreen();
    // The menus are CP437 (a lone 0x82), the screen named "Caf\xC3\xA9" UTF-8:
    // the item still finds the screen by its bytes, and a CP437 header text
    // shows converted.
    std::string file = "::LAST_LINE\nCaf\x82\n::MENU\nTop\nQuit\nCaf\xC3\xA9\n" +
                       Screen("Caf\xC3\xA9", "\xCE\xB1\xCE\xB2");
    ASSERT_EQ(Load(WriteHelp(file)), 0);
    EXPECT_FALSE(HelpState.menusUtf8);
    EXPECT_STREQ(HelpState.lastLine, "Caf\xC3\xA9");
    EXPECT_STREQ(HelpState.menuHead->items[1], "Caf\xC3\xA9"); // kept as in the file
    bool utf8 = false;
    EXPECT_EQ(FirstLine("Caf\xC3\xA9", &utf8), "\xCE\xB1\xCE\xB2");
    EXPECT_TRUE(utf8);
}

TEST_F(PartTest, LongUtf8LinesKeepTheirCharactersWholeAcrossPieces) {
    StartScreen();
    std::string line;
    for (int i = 0; i < 150; ++i) line += "\xCE\xB4";
    PushEnter(); // the line is wider than the screen
    ASSERT_EQ(Load(WriteHelp(Menus + Screen("One", line))), 0);
    HelpScreen* screen = Help_FindScreen("One");
    ASSERT_NE(screen, nullptr);
    Help_ReadScreenLines(screen);
    ASSERT_NE(HelpState.screenLines[0], nullptr);
    ASSERT_NE(HelpState.screenLines[1], nullptr);
    EXPECT_TRUE(HelpState.screenUtf8);
    EXPECT_EQ(std::string(HelpState.screenLines[0]) + HelpState.screenLines[1], line);
    EXPECT_EQ(screen->lines, 2); // pieces count as lines, as before
    Help_FreeScreenLines(screen);
}

TEST_F(PartTest, TheWidthWarningCountsColumnsOfThePart) {
    StartScreen();
    std::string wide, narrow, cp437;
    for (int i = 0; i < 79; ++i) wide += "\xC3\xA9";   // 79 columns, 158 bytes
    for (int i = 0; i < 78; ++i) narrow += "\xC3\xA9"; // 78 columns, 156 bytes
    for (int i = 0; i < 40; ++i) cp437 += "\xC3\xA9";  // 80 columns as code page 437
    std::string file =
        Menus + Screen("One", "x\n" + narrow + "\n" + wide) + Screen("Two", cp437 + "\x82");
    for (int i = 0; i < 3; ++i) PushEnter(); // the warnings
    ASSERT_EQ(Load(WriteHelp(file)), 0);
    std::string path = HelpState.helpPath;
    // Line 11 takes 79 columns; line 14 is the CP437 line of 81 bytes.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"M19 11 " + path + " 78", "M19 14 " + path + " 78"}));
}

} // namespace

namespace {
// Every length and every place of the one high byte, against the plain loop.
TEST(PartRule, HighByteFoundAtEveryPlace) {
    for (size_t length = 0; length <= 40; ++length) {
        std::string text(length, 'a');
        EXPECT_FALSE(Part_HasHigh(text.data(), text.size())) << length;
        for (size_t at = 0; at < length; ++at) {
            std::string high = text;
            high[at] = '\x80';
            EXPECT_TRUE(Part_HasHigh(high.data(), high.size())) << length << " at " << at;
        }
    }
}
} // namespace
