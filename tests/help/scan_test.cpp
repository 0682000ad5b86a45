// The help file scanner: the events of small files in file order, written
// out one a line, and the text each line shows.
#include "help/scan.h"

#include "platform/platform.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const char* KindName(HelpEventKind k) {
    switch (k) {
    case HelpEventKind::Keyword: return "key";
    case HelpEventKind::HeaderText: return "header";
    case HelpEventKind::MenuTitle: return "title";
    case HelpEventKind::MenuItem: return "item";
    case HelpEventKind::ScreenName: return "name";
    case HelpEventKind::ScreenText: return "text";
    case HelpEventKind::OutsideText: return "outside";
    case HelpEventKind::AfterEnd: return "after";
    case HelpEventKind::PartEnd: return "part";
    case HelpEventKind::End: return "end";
    }
    return "?";
}

// Each event as "line:kind shown", a part end as "part utf8" or "part 437",
// a menu item with its index, a piece cut off with '>'.
std::string Events(const std::string& bytes, int64_t* lastOffset = nullptr) {
    TempDir dir;
    dir.Write("t.hlp", bytes);
    TextFile* f = File_OpenRead(dir.File("t.hlp").c_str());
    EXPECT_NE(f, nullptr);
    HelpScan s;
    HelpScan_Begin(&s, f);
    HelpEvent e;
    std::string out;
    while (HelpScan_Next(&s, &e)) {
        out += std::to_string(e.line) + ":" + KindName(e.kind);
        if (e.kind == HelpEventKind::MenuItem) out += std::to_string(e.index);
        if (e.kind == HelpEventKind::PartEnd) {
            out += e.utf8 ? " utf8" : " 437";
        } else if (e.kind == HelpEventKind::End) {
            if (e.noName) out += " noname";
        } else {
            out += " " + std::string(HelpScan_Shown(&e)) + (e.cut ? ">" : "") + "/" +
                   std::to_string(HelpScan_Cols(&e));
        }
        if (e.kind == HelpEventKind::ScreenName && lastOffset != nullptr) *lastOffset = e.offset;
        out += "\n";
    }
    File_Close(f);
    return out;
}

class HelpScanTest : public HeadlessTest {};

// ::LINKS is a keyword of the header alone; after it a screen's line shows
// without its markup, in the columns of what it shows, with its links; in the
// menus the same line is an item, and without it braces are text.
TEST_F(HelpScanTest, LinksInTheHeaderOnly) {
    EXPECT_EQ(Events("::LINKS\n::MENU\nTop\n::LINKS\n::SCREEN\nA\nsee {the page|A} {{x}\n"
                     "::LINKS\n::END\n"),
              "1:key ::LINKS/7\n2:key ::MENU/6\n3:title Top/3\n4:item1 ::LINKS/7\n"
              "5:part 437\n5:key ::SCREEN/8\n6:name A/1\n7:text see the page {x}/16\n"
              "8:text ::LINKS/7\n9:part 437\n9:key ::END/5\n9:end\n");
    EXPECT_EQ(Events("::MENU\nTop\n::SCREEN\nA\nsee {the page|A}\n::END\n"),
              "1:key ::MENU/6\n2:title Top/3\n3:part 437\n3:key ::SCREEN/8\n4:name A/1\n"
              "5:text see {the page|A}/16\n6:part 437\n6:key ::END/5\n6:end\n");
    TempDir dir;
    dir.Write("t.hlp", "::LINKS\n::MENU\nT\n::SCREEN\nA\nx {B} {C|D} {open\n::END\n");
    TextFile* f = File_OpenRead(dir.File("t.hlp").c_str());
    ASSERT_NE(f, nullptr);
    HelpScan s;
    HelpScan_Begin(&s, f);
    HelpEvent e;
    while (HelpScan_Next(&s, &e) && e.kind != HelpEventKind::ScreenText) {
    }
    EXPECT_EQ(HelpScan_Shown(&e), "x B C {open");
    ASSERT_EQ(e.links.size(), 2u);
    EXPECT_EQ(e.links[0].target, "B");
    EXPECT_EQ(e.links[1].target, "D");
    EXPECT_EQ(e.links[1].col, 4);
    EXPECT_EQ(e.unclosed, 1);
    File_Close(f);
}

TEST_F(HelpScanTest, SectionsInFileOrder) {
    EXPECT_EQ(Events("note\n::INTRO\nHi\n::MENU\nTop\nLeave\nA\n::SCREEN\nA\nx\ty\n::MENU\nLate\n"
                     "::SCREEN\nB\n::END\n\n"),
              "1:header note/4\n2:key ::INTRO/7\n3:header Hi/2\n4:key ::MENU/6\n5:title Top/3\n"
              "6:item1 Leave/5\n7:item2 A/1\n8:part 437\n8:key ::SCREEN/8\n9:name A/1\n"
              "10:text x\ty/9\n11:part 437\n11:key ::MENU/6\n12:outside Late/4\n13:part 437\n"
              "13:key ::SCREEN/8\n14:name B/1\n15:part 437\n15:key ::END/5\n16:after /0\n"
              "16:end\n");
}

// The byte-order mark is no text: the first line is the keyword it follows.
TEST_F(HelpScanTest, ByteOrderMarkIsNoText) {
    EXPECT_EQ(Events("\xEF\xBB\xBF::MENU\nTop\n::SCREEN\nA\nx\n"),
              "1:key ::MENU/6\n2:title Top/3\n3:part utf8\n3:key ::SCREEN/8\n4:name A/1\n"
              "5:text x/1\n5:part utf8\n5:end\n");
}

// Each screen is a part of its own, with its name line; a UTF-8 part shows
// its characters in their columns, a code page 437 part byte by byte.
TEST_F(HelpScanTest, PartsDecideEncodingAndWidth) {
    std::string omegas;
    for (int i = 0; i < 3; ++i) omegas += "\xCE\xA9";
    EXPECT_EQ(Events("::MENU\nT\n::SCREEN\n" + omegas + "\n\xE4\xB8\xAD\n::SCREEN\nB\n\x82t\xE9\n"),
              "1:key ::MENU/6\n2:title T/1\n3:part 437\n3:key ::SCREEN/8\n4:name ΩΩΩ/3\n"
              "5:text 中/2\n6:part utf8\n6:key ::SCREEN/8\n7:name B/1\n8:text étΘ/3\n8:part 437\n"
              "8:end\n");
}

// A character that the end of a 254-character piece cuts shows whole at the
// start of the next piece, which keeps the line's number.
TEST_F(HelpScanTest, CutCharacterCarriedToNextPiece) {
    std::string line = std::string(253, 'a') + "\xCE\xA9TARGET";
    std::string out = Events("::MENU\nT\n::SCREEN\nA\n" + line + "\n");
    EXPECT_NE(out.find("5:text " + std::string(253, 'a') + ">/253\n"), std::string::npos) << out;
    EXPECT_NE(out.find("5:text ΩTARGET/7\n5:part utf8\n"), std::string::npos) << out;
}

// The part a keyword ends is decided as its own lines tell, whichever keyword it is.
TEST_F(HelpScanTest, EachKeywordEndsThePart) {
    for (const char* keyword : {"::SCREEN", "::MENU", "::END"}) {
        std::string out =
            Events("::MENU\nT\n::SCREEN\nA\n\xCE\xA9\n" + std::string(keyword) + "\n");
        EXPECT_NE(out.find("5:text \xCE\xA9/1\n6:part utf8\n6:key "), std::string::npos) << out;
    }
}

TEST_F(HelpScanTest, EndsWithoutName) {
    EXPECT_EQ(Events("::MENU\nT\n::SCREEN\n"),
              "1:key ::MENU/6\n2:title T/1\n3:part 437\n3:key ::SCREEN/8\n3:part 437\n"
              "3:end noname\n");
}

// CR LF ends a line as LF does, a Ctrl-Z ends the file, a NUL cuts its line.
TEST_F(HelpScanTest, LineEndsAndCtrlZ) {
    int64_t offset = -1;
    EXPECT_EQ(
        Events(std::string("::MENU\r\nT\r\n::SCREEN\r\nA\r\nx\0y\r\n\x1Anever\n", 36), &offset),
        "1:key ::MENU/6\n2:title T/1\n3:part 437\n3:key ::SCREEN/8\n4:name A/1\n"
        "5:text x/1\n5:part 437\n5:end\n");
    EXPECT_EQ(offset, 21);
}

TEST_F(HelpScanTest, Keywords) {
    EXPECT_EQ(HelpScan_Keyword("::SCREEN"), HelpKeyword::Screen);
    EXPECT_EQ(HelpScan_Keyword("::SCREENS"), HelpKeyword::None);
    EXPECT_EQ(HelpScan_Keyword("::screen"), HelpKeyword::None);
    EXPECT_EQ(HelpScan_Keyword("::END "), HelpKeyword::None);
    EXPECT_EQ(HelpScan_Keyword("::LAST_LINE"), HelpKeyword::LastLine);
    EXPECT_TRUE(HelpScan_EndsText(HelpKeyword::Menu));
    EXPECT_FALSE(HelpScan_EndsText(HelpKeyword::Intro));
}

} // namespace
