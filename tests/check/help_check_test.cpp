// The help file checker: each check as a row (a small help file and the exact
// line it must print), the files it must pass silently, and the outline that
// --list and --dump read.
#include "help/check.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A file every check passes: a top menu naming two screens.
const std::string Menus = "::MENU\nTop\nLeave\nAlpha\nBeta\n";
const std::string Screens = "::SCREEN\nAlpha\nThe alpha page.\n::SCREEN\nBeta\nThe beta page.\n";
const std::string Good = Menus + Screens + "::END\n";

// Renders each entry as file, line, level and text, so that a comparison catches a wrong line
// number or level as well as wrong wording. The entries keep the order they have in the list,
// which matters to tests that compare the whole vector.
std::vector<std::string> Lines(const DiagList& d, const std::string& file) {
    std::vector<std::string> out;
    for (const DiagEntry& e : d.entries) {
        out.push_back(file + ":" + std::to_string(e.line) +
                      (e.level == DiagLevel::Error ? ": error: " : ": warning: ") + e.text);
    }
    return out;
}

// Takes a string rather than a char, so a character of several bytes or a whole line with its
// newline can be repeated. A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The expected text is one complete output line, including the "t.hlp:" prefix that
// Check puts on.
struct Row {
    const char* name;
    std::string file;
    std::string expected;
    // The screen width in columns handed to the checker. A row that leaves it out is checked for
    // 80 columns, and only the rows about narrower screens end with a number.
    int width = 80;
};

// Joins the headless setup with a Row parameter, so each row runs as a test of its own with a
// fresh fixture.
class HelpCheckTable : public HeadlessTest, public ::testing::WithParamInterface<Row> {};

// The result of the check is true even when the file is full of errors; false means it could not
// be read, so it fails the test here. The list belongs to the caller, which may also want its
// counts. EXPECT is used because ASSERT returns without a value and cannot stand in a function
// that returns one.
std::vector<std::string> Check(const std::string& bytes, int width, DiagList* diag) {
    TempDir dir;
    dir.Write("t.hlp", bytes);
    HelpCheckOptions options;
    options.width = width;
    EXPECT_TRUE(HelpCheck_File(dir.File("t.hlp").c_str(), options, diag));
    return Lines(*diag, "t.hlp");
}

// A row passes when its line is somewhere in the output. Further lines do not fail it, so a row
// proves that a problem is reported and not that it is the only one; the tests that compare whole
// lists cover silence.
TEST_P(HelpCheckTable, Line) {
    DiagList diag;
    std::vector<std::string> lines = Check(GetParam().file, GetParam().width, &diag);
    bool found = false;
    for (const std::string& l : lines) found = found || l == GetParam().expected;
    // Gathers everything the checker said for the failure message, since a near miss such as a
    // neighbouring line number is easiest to see beside the expected text.
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_TRUE(found) << "expected: " << GetParam().expected << "\ngot:\n" << all;
}

// One column more than the 78 that an 80-column screen shows of a page line, so it is the
// narrowest line that must be warned about.
const std::string Wide79 = std::string(79, 'x');
// As a title it takes a blank on each side and four columns of frame: 62 + 2 + 4 = 68. Opened at
// column 15 it would end at 83, past the 80 columns of the screen.
const std::string LongMenuTitle = std::string(62, 'M');
const std::string Bom = "\xEF\xBB\xBF";
// Two bytes but one column, so a width counted in bytes comes out double and shows up in the rows
// and cases built from it.
const std::string Omega = "\xCE\xA9";
const std::string Han = "\xE4\xB8\xAD"; // two columns

// A menu whose second item is `item`, naming a screen of that name.
std::string MenuNaming(const std::string& item) {
    return "::MENU\nTop\nLeave\n" + item + "\n::SCREEN\n" + item + "\ntext\n::END\n";
}

INSTANTIATE_TEST_SUITE_P(
    Checks, HelpCheckTable,
    ::testing::Values(
        Row{"ItemNamesNothing", "::MENU\nTop\nLeave\nAlpha\nGamma\n" + Screens + "::END\n",
            "t.hlp:5: error: item \"Gamma\" names neither a menu nor a screen"},
        Row{"Orphan", Good.substr(0, Good.size() - 6) + "::SCREEN\nDelta\ntext\n::END\n",
            "t.hlp:13: warning: screen \"Delta\" is named by no menu item"},
        Row{"DuplicateMenu", Menus + "::MENU\nTop\nLeave\nAlpha\n" + Screens + "::END\n",
            "t.hlp:7: warning: menu title \"Top\" appears again (first at line 2): this menu is "
            "never opened"},
        Row{"DuplicateScreen", Menus + Screens + "::SCREEN\nAlpha\nagain\n::END\n",
            "t.hlp:13: warning: screen name \"Alpha\" appears again (first at line 7): this screen "
            "is "
            "never shown"},
        Row{"ScreenFirst", "comment\n::SCREEN\nAlpha\ntext\n::END\n",
            "t.hlp:2: error: ::SCREEN before any ::MENU: the menus must come first"},
        Row{"MenuAmongScreens", Menus + Screens + "::MENU\nLate\nLeave\n::END\n",
            "t.hlp:12: error: ::MENU after the first ::SCREEN: the block is skipped up to the next "
            "::SCREEN"},
        Row{"NoScreenPart", Menus, "t.hlp:5: error: the file ends before its first ::SCREEN line"},
        Row{"ScreenWithoutName", Menus + Screens + "::SCREEN\n",
            "t.hlp:12: error: ::SCREEN on the last line, without a name line"},
        Row{"NoEnd", Menus + Screens,
            "t.hlp:11: warning: no ::END line: the last screen runs to the end of the file"},
        Row{"TextAfterEnd", Good + "\nleft over\n",
            "t.hlp:14: warning: text after ::END is never read"},
        Row{"KeywordLower", Menus + "::SCREEN\nAlpha\n::screen\nBeta\nb\n::END\n",
            "t.hlp:8: warning: \"::screen\" is not the keyword ::SCREEN (upper case, nothing after "
            "it); "
            "it is read as screen text"},
        Row{"KeywordBlank", Menus + Screens + "::END \n",
            "t.hlp:12: warning: \"::END \" is not the keyword ::END (upper case, nothing after "
            "it); it "
            "is read as screen text"},
        Row{"HeaderKeyword", "::intro\nTitle\n" + Good,
            "t.hlp:1: warning: \"::intro\" is not the keyword ::INTRO (upper case, nothing after "
            "it); "
            "it is read as header text"},
        Row{"Wide", Menus + "::SCREEN\nAlpha\n" + Wide79 + "\n::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:8: warning: line is 79 columns wide, wider than the 78 a 80-column screen "
            "shows"},
        Row{"WideTabs",
            Menus + "::SCREEN\nAlpha\n" + Repeat("\t", 9) + "x\n::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:8: warning: line is 73 columns wide, wider than the 38 a 40-column screen shows",
            40},
        Row{"Pieces",
            Menus + "::SCREEN\nAlpha\n" + std::string(300, 'y') + "\n::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:8: warning: line is longer than 253 characters and is read as several lines"},
        Row{"TooManyItems",
            "::MENU\nTop\nLeave\n" + Repeat("Alpha\n", 38) + "Beta\n" + Screens + "::END\n",
            "t.hlp:42: warning: menu \"Top\" has more than 39 items: this one and the rest are "
            "dropped"},
        Row{"TooManyIntro", "::INTRO\nTitle\n" + Repeat("intro\n", 14) + "dropped\n" + Good,
            "t.hlp:17: warning: the intro has more than 14 lines: this one and the rest are "
            "dropped"},
        Row{"IntroTitleTooWide", "::INTRO\n" + std::string(78, 'T') + "\nintro\n" + Good,
            "t.hlp:2: warning: the intro title is 78 columns wide, wider than the 77 a 80-column "
            "screen shows in the intro page's frame: the page is shown without its title"},
        Row{"IntroTitleTooWideUtf8", "::INTRO\n" + Repeat("\xCE\xB1", 38) + "\nintro\n" + Good,
            "t.hlp:2: warning: the intro title is 38 columns wide, wider than the 37 a 40-column "
            "screen shows in the intro page's frame: the page is shown without its title",
            40},
        Row{"ScreenTooLong",
            Menus + "::SCREEN\nAlpha\n" + Repeat("t\n", 737) + "::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:7: warning: screen \"Alpha\" has 737 lines; only the first 736 are shown"},
        Row{"HotKeyTaken",
            "::MENU\nTop\nLeave\nAlpha\nBeta\nAB\n" + Screens + "::SCREEN\nAB\nab\n::END\n",
            "t.hlp:6: warning: item \"AB\": every key it holds belongs to an earlier item, so no "
            "key "
            "opens it"},
        Row{"CascadeRight",
            "::MENU\nTop\nLeave\nAlpha\n" + LongMenuTitle + "\n::MENU\n" + LongMenuTitle +
                "\nBack\nBeta\n" + Screens + "::END\n",
            "t.hlp:7: error: menu \"" + LongMenuTitle +
                "\" opened at depth 1 (row 7, column 15) is 68 columns wide and runs past the "
                "right "
                "edge of an 80x25 screen"},
        // Widths in the columns the menu and the page show, not in bytes.
        Row{"CascadeRightUtf8", MenuNaming(Repeat(Omega, 67)),
            "t.hlp:2: error: menu \"Top\" opened at depth 0 (row 6, column 10) is 71 columns "
            "wide and runs past the right edge of an 80x25 screen"},
        Row{"WideUtf8", MenuNaming("Alpha").insert(38, Repeat(Han, 40) + "\n"),
            "t.hlp:7: warning: line is 80 columns wide, wider than the 78 a 80-column screen "
            "shows"},
        Row{"WideAfterMark", Bom + MenuNaming("Alpha").insert(38, Repeat(Omega, 79) + "\n"),
            "t.hlp:7: warning: line is 79 columns wide, wider than the 78 a 80-column screen "
            "shows"},
        Row{"Cycle",
            "::MENU\nTop\nLeave\nAlpha\nSub\n::MENU\nSub\nBack\nBeta\nTop\n" + Screens + "::END\n",
            "t.hlp:7: warning: menu \"Sub\" can reach itself through its items"},
        Row{"ItemTab",
            "::MENU\nTop\nLeave\nAlpha\nBe\tta\n" + Screens + "::SCREEN\nBe\tta\nx\n::END\n",
            "t.hlp:5: warning: \"Be\tta\" holds a tab or a control character"},
        Row{"EmptyMenu", "::MENU\nTop\nLeave\nAlpha\nSub\n::MENU\nSub\n" + Screens + "::END\n",
            "t.hlp:7: error: menu \"Sub\" has no items and cannot be shown"},
        Row{"InvalidUtf8",
            "\xEF\xBB\xBFhelp\n" + Menus + "::SCREEN\nAlpha\nbad \xC3(\n" +
                "::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:9: warning: invalid UTF-8 in a file that begins with a byte-order mark"},
        Row{"LooksUtf8",
            Menus + "::SCREEN\nAlpha\nna\xC3\xAFve\nbox \xCD\xCD\n::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:8: warning: text looks like UTF-8, but its part is not UTF-8 throughout and is "
            "shown "
            "as code page 437; mend the bad bytes, or add a byte-order mark (EF BB BF) if the file "
            "is UTF-8"},
        Row{"LinkNamesNothingNear",
            "::LINKS\n" + Menus + "::SCREEN\nAlpha\nsee {the beta page|Betta}\n" +
                "::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:9: error: link to \"Betta\" names no screen: it shows as plain text; did you "
            "mean \"Beta\"?"},
        Row{"LinkNamesNothing",
            "::LINKS\n" + Menus + "::SCREEN\nAlpha\na\n{Something else entirely}\n" +
                "::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:10: error: link to \"Something else entirely\" names no screen: it shows as "
            "plain text"},
        Row{"LinkUnclosed",
            "::LINKS\n" + Menus + "::SCREEN\nAlpha\nf(x) {\n::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:9: warning: \"{\" without a \"}\" after it on its line shows as it stands "
            "(\"{{\" is a brace)"},
        Row{"LinkCutAtAPieceBoundary",
            "::LINKS\n" + Menus + "::SCREEN\nAlpha\n" + std::string(250, 'a') + "{Beta}\n" +
                "::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:9: warning: \"{\" without a \"}\" after it on its line shows as it stands "
            "(\"{{\" is a brace)"},
        Row{"LinksInTheMenus", Menus + "::LINKS\n" + Screens + "::END\n",
            "t.hlp:6: warning: ::LINKS after the header is no keyword: it is read as a menu line; "
            "put it before the first ::MENU"},
        Row{"LinksInAScreen", Menus + "::SCREEN\nAlpha\n::LINKS\n::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:8: warning: ::LINKS after the header is no keyword: it is read as screen text; "
            "put it before the first ::MENU"},
        Row{"LinksKeywordCase", "::links\n" + Good,
            "t.hlp:1: warning: \"::links\" is not the keyword ::LINKS (upper case, nothing after "
            "it); it is read as header text"},
        Row{"Unreached",
            "::LINKS\n" + Menus + "::SCREEN\nAlpha\na\n::SCREEN\nBeta\nb\n" +
                "::SCREEN\nGamma\n{Alpha}\n::END\n",
            "t.hlp:14: warning: screen \"Gamma\" is reached by no menu item and no link"},
        Row{"WidthOfTheShownText",
            "::LINKS\n" + Menus + "::SCREEN\nAlpha\n" + std::string(70, 'x') + "{ten chars|Beta}" +
                std::string(5, 'y') + "\n::SCREEN\nBeta\nb\n::END\n",
            "t.hlp:9: warning: line is 84 columns wide, wider than the 78 a 80-column screen "
            "shows"}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// For tests that need more than a search for one line: the whole list, the printed output, the
// counts or the outline. Where the whole list is compared, an unexpected extra line is a failure.
class HelpCheck : public HeadlessTest {};

// The table leans on this result: because the unchanged file yields nothing, a line reported for a
// row built from it comes from what that row changed.
TEST_F(HelpCheck, GoodFileSilent) {
    DiagList diag;
    EXPECT_EQ(Check(Good, 80, &diag), std::vector<std::string>{});
}

// A screen of UTF-8 with no byte-order mark is UTF-8 by the part rule: its
// width is counted in columns and nothing is said about it.
TEST_F(HelpCheck, Utf8PartWithoutMarkIsSilent) {
    DiagList diag;
    std::string wide(66, 'x'); // 76 columns in 81 bytes
    // The text is 6 + 66 + 4 = 76 columns and fits into 78, while a count of its 81 bytes would
    // give a warning. Every line of this part is valid UTF-8; the LooksUtf8 row shows the opposite
    // case, where one bad line turns the part into code page 437.
    std::string file = Menus + "::SCREEN\nAlpha\nna\xC3\xAFve " + wide +
                       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n::SCREEN\nBeta\nb\n::END\n";
    EXPECT_EQ(Check(file, 80, &diag), std::vector<std::string>{});
}

// Links reach screens no item names, in any case, in a code page 437 part
// too; a file without ::LINKS keeps its braces and its orphans as before.
TEST_F(HelpCheck, LinksReachScreens) {
    DiagList diag;
    // No item names "Gamma" or "D\x82lta"; the links on the Alpha page are their only way in. The
    // lone byte 0x82 is not valid UTF-8, so that text is read as code page 437. The doubled brace
    // before "x" stands for a plain one and needs no closing brace, so it must not be reported as
    // unclosed.
    std::string linked =
        "::LINKS\n" + Menus + "::SCREEN\nAlpha\nsee {GAMMA}, {the d\x82lta page|D\x82lta} {{x}\n" +
        "::SCREEN\nBeta\n{alpha}\n::SCREEN\nGamma\ng\n" + "::SCREEN\nD\x82lta\nd\n::END\n";
    EXPECT_EQ(Check(linked, 80, &diag), std::vector<std::string>{});
    DiagList plain;
    // With the braces kept as text the line is 8 + 71 = 79 columns and is too wide. Read as a link
    // it would show "Gamma " and be only 6 + 71 = 77, so the width warning itself proves that the
    // braces were left alone.
    std::string old = Menus + "::SCREEN\nAlpha\n{Gamma} " + std::string(71, 'x') +
                      "\n::SCREEN\nBeta\nb\n::SCREEN\nGamma\ng\n::END\n";
    // The second message speaks of menu items only. A file with ::LINKS gets a different wording
    // that mentions links too, as the Unreached row expects.
    EXPECT_EQ(Check(old, 80, &plain),
              (std::vector<std::string>{
                  "t.hlp:8: warning: line is 79 columns wide, wider than the 78 a 80-column "
                  "screen shows",
                  "t.hlp:13: warning: screen \"Gamma\" is named by no menu item"}));
}

// What the viewer reads without a fault the checker passes: a byte-order mark
// before the first keyword, menus as wide as they show, and a character that
// the end of a 254-character piece cuts, which the page shows whole.
TEST_F(HelpCheck, ViewerReadsSilent) {
    // Omega's two bytes are the 254th and 255th of the line, so a piece of 254 bytes ends between
    // them. Taken alone neither half is valid UTF-8, and a checker that judged each piece by
    // itself would complain about the encoding.
    std::string cutLine = std::string(253, 'a') + Omega + "TARGET";
    // The expected list is the complete output. The cut-character cases use a width of 300 because
    // their line is 253 + 1 + 6 = 260 columns, which leaves the warning about pieces as the only
    // one. The forty omegas make a menu 44 columns wide, which fits from column 10; counted in
    // bytes it would be 84 and run off the screen.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> expected;
        int width;
    } cases[] = {
        {"mark", Bom + Good, {}, 80},
        {"mark and header", Bom + "::INTRO\nHi\n" + Good, {}, 80},
        {"40 omegas", MenuNaming(Repeat(Omega, 40)), {}, 80},
        {"cut character",
         MenuNaming("Alpha").insert(38, cutLine + "\nna\xC3\xAFve\n"),
         {"t.hlp:7: warning: line is longer than 253 characters and is read as several lines"},
         300},
        {"cut character after a mark",
         Bom + MenuNaming("Alpha").insert(38, cutLine + "\n"),
         {"t.hlp:7: warning: line is longer than 253 characters and is read as several lines"},
         300},
    };
    // Each case gets its own list, so entries of one cannot appear in the next, and a case that
    // fails does not keep the others from running.
    for (const Case& c : cases) {
        DiagList diag;
        EXPECT_EQ(Check(c.file, c.width, &diag), c.expected) << c.name;
    }
}

// Reads the manual from the source tree, so a change to the manual that brings in a warning fails
// here. The name given to Lines matters only in the failure output, because the list has to be
// empty.
TEST_F(HelpCheck, BundledManualSilent) {
    DiagList diag;
    EXPECT_TRUE(HelpCheck_File(TAVRINO_SOURCE_DIR "/data/tavrino.hlp", HelpCheckOptions{}, &diag));
    EXPECT_EQ(Lines(diag, "tavrino.hlp"), std::vector<std::string>{});
}

// A line of exactly the allowed width passes; the cascade check lets a menu
// whose frame ends on the last column through, as the menu does.
TEST_F(HelpCheck, EdgesAccepted) {
    DiagList diag;
    // The same string is an item of the top menu and the title of the menu it opens; the two must
    // match for the second menu to be reached and measured at depth 1. One more letter would end
    // it at column 81.
    std::string fits(59, 'M'); // with its blanks 61: 61 + 15 + 4 = 80
    // An intro title of 77 columns with its blanks leaves the frame a column.
    std::string file = "::INTRO\n" + std::string(77, 'T') + "\nintro\n" + "::MENU\nTop\nLeave\n" +
                       fits + "\n::MENU\n" + fits + "\nReturn\nAlpha\nBeta\n" +
                       "::SCREEN\nAlpha\n" + std::string(78, 'x') + "\n::SCREEN\nBeta\nb\n::END\n";
    // Three limits are met exactly in one file: the intro title, the menu frame and the page line
    // of 78 columns. The rows IntroTitleTooWide, CascadeRight and Wide hold the other side of
    // each.
    EXPECT_EQ(Check(file, 80, &diag), std::vector<std::string>{});
}

// Problems come out in line order whatever order the checks found them in.
TEST_F(HelpCheck, LineOrder) {
    TempDir dir;
    dir.Write("t.hlp", "::MENU\nTop\nLeave\nGamma\nAlpha\n::SCREEN\nAlpha\n" + Wide79 +
                           "\n::SCREEN\nOrphan\n");
    DiagList diag;
    // The default options are used here, and the expected message about an 80-column screen shows
    // that 80 is their width.
    ASSERT_TRUE(HelpCheck_File(dir.File("t.hlp").c_str(), HelpCheckOptions{}, &diag));
    // The comparison below takes the whole console text, so anything written before this point has
    // to be dropped first.
    Headless::ClearConsole();
    Diag_Print(&diag, "t.hlp");
    EXPECT_EQ(
        Headless::ConsoleOut(),
        "t.hlp:4: error: item \"Gamma\" names neither a menu nor a screen\n"
        "t.hlp:8: warning: line is 79 columns wide, wider than the 78 a 80-column screen shows\n"
        "t.hlp:10: warning: no ::END line: the last screen runs to the end of the file\n"
        "t.hlp:10: warning: screen \"Orphan\" is named by no menu item\n");
    // The counts must agree with the four lines printed: one error and three warnings.
    EXPECT_EQ(diag.errors, 1);
    EXPECT_EQ(diag.warnings, 3);
}

// Items naming screens out of file order and a screen name given twice: each
// item finds the first screen of its name, whatever order it is asked in.
TEST_F(HelpCheck, NamesOutOfOrder) {
    DiagList diag;
    // The items ask for Beta, Alpha and Gamma while the file holds Alpha, Beta, Alpha, Gamma and
    // Delta. A lookup that missed one of them would add an error that the item names nothing.
    std::string file =
        "::MENU\nTop\nLeave\nBeta\nAlpha\nGamma\n::SCREEN\nAlpha\na\n::SCREEN\nBeta\nb\n"
        "::SCREEN\nAlpha\ndup\n::SCREEN\nGamma\ng\n::SCREEN\nDelta\nd\n::END\n";
    // The second "Alpha" is reported once, as a duplicate, and not also as a screen without an
    // item. Delta shows that the search for unnamed screens still works beside a duplicate.
    EXPECT_EQ(Check(file, 80, &diag),
              (std::vector<std::string>{
                  "t.hlp:14: warning: screen name \"Alpha\" appears again (first at line "
                  "8): this screen is never shown",
                  "t.hlp:20: warning: screen \"Delta\" is named by no menu item"}));
}

// Two ways to fail: a directory may open for reading and then fail on the first read, while a
// missing file fails at the open. Both must return false and not pass for an empty file.
TEST_F(HelpCheck, Unreadable) {
    TempDir dir;
    DiagList diag;
    EXPECT_FALSE(HelpCheck_File(dir.path.c_str(), HelpCheckOptions{}, &diag));
    EXPECT_FALSE(HelpCheck_File(dir.File("missing.hlp").c_str(), HelpCheckOptions{}, &diag));
}

TEST_F(HelpCheck, EmptyFile) {
    DiagList diag;
    EXPECT_EQ(
        Check("", 80, &diag),
        std::vector<std::string>{"t.hlp:1: error: the file ends before its first ::SCREEN line"});
}

// Every problem of a large file is listed, each once.
TEST_F(HelpCheck, ManyProblems) {
    // The page has 20000 lines, far beyond the 736 that are shown, and each of them must still be
    // checked. The sum is 20000 wide lines, one screen that no item names and one screen that is
    // too long.
    std::string file =
        "::MENU\nTop\nLeave\n::SCREEN\nA\n" + Repeat(Wide79 + "\n", 20000) + "::END\n";
    DiagList diag;
    // The returned lines are not needed; the count is taken from the list that the call fills.
    Check(file, 80, &diag);
    EXPECT_EQ(diag.warnings, 20002); // the wide lines, the orphan screen, its length
}

TEST_F(HelpCheck, OutlineAndText) {
    TempDir dir;
    // This file lacks ::END and repeats a screen name. Neither keeps the outline from being built,
    // and the repeated screen stays in it as a third entry although the viewer would not show it.
    dir.Write("t.hlp",
              Menus +
                  "::SCREEN\nAlpha\n\tTabbed\nsecond\n::SCREEN\nBeta\nb\n::SCREEN\nAlpha\ndup\n");
    HelpOutline o;
    // The null pointer asks for the outline without collecting problems. The size checks after it
    // are assertions because the code then indexes into the vectors.
    ASSERT_TRUE(HelpCheck_Scan(dir.File("t.hlp").c_str(), HelpCheckOptions{}, &o, nullptr));
    ASSERT_EQ(o.screens.size(), 3u);
    EXPECT_EQ(o.screens[0].name, "Alpha");
    EXPECT_EQ(o.screens[0].lines, 2);
    EXPECT_EQ(o.screens[1].name, "Beta");
    ASSERT_EQ(o.menus.size(), 1u);
    // The three items are "Leave", "Alpha" and "Beta": the line that closes the menu counts as an
    // item, while the title does not.
    EXPECT_EQ(o.menus[0].items.size(), 3u);
    std::vector<std::string> lines;
    // The text is fetched by the outline entry and not by name, so the first "Alpha" is read and
    // not its duplicate. The tab comes back as a tab, although the width check counts it as
    // columns.
    ASSERT_TRUE(HelpCheck_ScreenText(dir.File("t.hlp").c_str(), o.screens[0], &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"\tTabbed", "second"}));
}

// The outline keeps names as the file holds them and as they show; the text
// comes as the page shows it.
TEST_F(HelpCheck, OutlineShowsParts) {
    TempDir dir;
    // Each screen is a part with its own encoding: the first is valid UTF-8, while the lone byte
    // 0x82 makes the second code page 437.
    dir.Write("t.hlp", "::MENU\nTop\nLeave\nCaf\xC3\xA9\n::SCREEN\nCaf\xC3\xA9\nCaf\xC3\xA9 " +
                           Omega + "\n::SCREEN\nOld\nCaf\x82\n::END\n");
    HelpOutline o;
    ASSERT_TRUE(HelpCheck_Scan(dir.File("t.hlp").c_str(), HelpCheckOptions{}, &o, nullptr));
    ASSERT_EQ(o.screens.size(), 2u);
    EXPECT_EQ(o.screens[0].shown, "Caf\xC3\xA9");
    std::vector<std::string> lines;
    ASSERT_TRUE(HelpCheck_ScreenText(dir.File("t.hlp").c_str(), o.screens[0], &lines));
    EXPECT_EQ(lines, std::vector<std::string>{"Caf\xC3\xA9 " + Omega});
    // Emptied so that the next comparison sees only the second screen, whether the call replaces
    // the vector's contents or appends to them.
    lines.clear();
    ASSERT_TRUE(HelpCheck_ScreenText(dir.File("t.hlp").c_str(), o.screens[1], &lines));
    // Byte 0x82 is an e with an acute accent in code page 437 and comes back as the UTF-8 bytes C3
    // A9, so callers get UTF-8 from either kind of part.
    EXPECT_EQ(lines, std::vector<std::string>{"Caf\xC3\xA9"});
}

} // namespace
