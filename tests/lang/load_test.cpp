// The language file loader: what it stores, what it reports on the console, in
// which order, and the status it returns.
#include "lang/lang_support.h"

#include "platform/platform.h"

#include <optional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Holds the address of a slot in the global store, not its text: the cases are built before any
// load, and the slot is read only after it.
struct Expect {
    char** slot;
    std::optional<std::string> text; // nullopt: the slot stays empty
};

// One file and everything its load must produce. Only the slots listed in `texts` are checked, so
// a case that wants a slot to stay empty has to name it with nullopt.
struct LoadCase {
    const char* what;
    std::string bytes;
    const char* section;
    int status;
    std::string console; // "@" stands for the file's path
    std::vector<Expect> texts;
};

const std::string Gen = HeaderLine + "!\nGENERAL\n"; // lines 1-3
const std::string TooLong = "Line %d of \"@\" file is too long.  Max is 255 characters.\n";

// Fills in the line number and leaves the "@" for WithPath, which knows the path only after the
// file is written.
std::string TooLongAt(int line) {
    std::string s = TooLong;
    return s.replace(s.find("%d"), 2, std::to_string(line));
}

// No range check here: ERRORS runs from 0 to 80 and MESSAGES from 0 to 100, and a case must stay
// within that. Numbers beyond it belong in the file's bytes, where the loader rejects them.
char** Err(int n) { return &MessageText.errors[n]; }
char** Mes(int n) { return &MessageText.messages[n]; }

std::vector<LoadCase> Cases() {
    // With its two quotes this is a line of 254 characters, the shortest that is reported as too
    // long. The text is still used, and what is left of the line is empty and skipped.
    const std::string x252(252, 'x');
    // With its quotes 253 characters, the longest line that is read together with its line end and
    // so gives no report. A last line without a line end is reported however short it is.
    const std::string x251(251, 'x');
    // Joined with b60 it makes 1 + 200 + 1 + 1 + 60 = 263 characters, more than the 254 a joined
    // line may have. The addition is dropped, and because the first part already has its closing
    // quote, its 200 letters are still stored.
    const std::string a200(200, 'A');
    const std::string b60(60, 'B');
    // Status 0 means the named section was loaded, even with texts ignored or GENERAL not found;
    // -1 is a text line without its closing quote or a "+" with no line after it; -2 is a bad
    // header or a named section that is not there. The joined-line cases sit on both sides of the
    // limit: 1 + 150 + 102 + 1 = 254 characters are kept without a report, 1 + 149 + 1 + 104 = 255
    // are refused.
    return {
        {"empty file", "", "GENERAL", -2, "\"@\" file contains no valid lines.\n\n", {}},
        {"only empty lines and lines beginning with a space",
         "\n \n   SPEC\n\n",
         "GENERAL",
         -2,
         "\"@\" file contains no valid lines.\n\n",
         {}},
        {"header with a trailing blank",
         "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188 \n!\nGENERAL\nERRORS\n1\n\"x\"\n",
         "GENERAL",
         -2,
         "Invalid Header line for \"@\" file.\n"
         "First line of file should read \"SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\".\n\n",
         {{Err(1), std::nullopt}}},
        {"header in lower case",
         "spec errors messages and menus version 033-188\n",
         "GENERAL",
         -2,
         "Invalid Header line for \"@\" file.\n"
         "First line of file should read \"SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\".\n\n",
         {}},
        {"header after empty lines, CR LF line ends",
         "\r\n \r\nSPEC ERRORS MESSAGES AND MENUS VERSION "
         "033-188\r\n!\r\nGENERAL\r\nERRORS\r\n1\r\n\"one\"\r\n",
         "GENERAL",
         0,
         "",
         {{Err(1), "one"}}},
        {"no TAVRINO section: GENERAL stays loaded",
         Gen + "ERRORS\n3\n\"general three\"\nEND\n",
         "Tavrino",
         -2,
         "Unexpected End-Of-File @ while searching for section TAVRINO\nError at line 7\n",
         {{Err(3), "general three"}}},
        {"05h while searching ends the search",
         HeaderLine + "\x05\n!\nGENERAL\nERRORS\n1\n\"one\"\n",
         "GENERAL",
         -2,
         "Unexpected End-Of-File @ while searching for section GENERAL\nError at line 2\n",
         {{Err(1), std::nullopt}}},
        {"05h inside a body is a key line",
         Gen + "ERRORS\n1\n\x05\n\"ignored\"\nERRORS\n2\n\"kept\"\n",
         "GENERAL",
         0,
         "",
         {{Err(1), std::nullopt}, {Err(2), "kept"}}},
        {"a section named General is not GENERAL",
         HeaderLine +
             "!\nGeneral\nERRORS\n1\n\"from General\"\n!\nTAVRINO\nERRORS\n2\n\"from TAVRINO\"\n",
         "Tavrino",
         0,
         "Unexpected End-Of-File @ while searching for section GENERAL\nError at line 11\n",
         {{Err(1), std::nullopt}, {Err(2), "from TAVRINO"}}},
        {"no GENERAL section, TAVRINO loads",
         HeaderLine + "!\nTAVRINO\nERRORS\n2\n\"tav\"\n",
         "Tavrino",
         0,
         "Unexpected End-Of-File @ while searching for section GENERAL\nError at line 6\n",
         {{Err(2), "tav"}}},
        {"TAVRINO before GENERAL: TAVRINO wins a shared slot",
         HeaderLine + "!\nTAVRINO\nERRORS\n3\n\"tavrino three\"\n!\nGENERAL\nERRORS\n3\n\"general "
                      "three\"\n4\n"
                      "\"general four\"\n",
         "Tavrino",
         0,
         "",
         {{Err(3), "tavrino three"}, {Err(4), "general four"}}},
        {"two texts after one number: the second replaces the first",
         Gen + "ERRORS\n5\n\"first\"\n\"second\"\n",
         "GENERAL",
         0,
         "",
         {{Err(5), "second"}}},
        {"number lines ignore what follows the digits, leading zeros count",
         Gen + "MESSAGES\n12 a remark\n\"twelve\"\n007\n\"seven\"\n",
         "GENERAL",
         0,
         "",
         {{Mes(12), "twelve"}, {Mes(7), "seven"}}},
        {"a text before the first key line is ignored",
         Gen + "\"nowhere\"\nERRORS\n1\n\"one\"\n",
         "GENERAL",
         0,
         "",
         {{Err(0), std::nullopt}, {Err(1), "one"}}},
        {"an unclosed text before the first key line fails",
         Gen + "\"nowhere\n",
         "GENERAL",
         -1,
         "Line 4 of \"@\" file must be enclosed by quotes (\"text\").\nLine 4 appears as "
         "--\n\"nowhere\n\n",
         {}},
        {"text line without its closing quote",
         Gen + "ERRORS\n2\n\"open text\n",
         "GENERAL",
         -1,
         "Line 6 of \"@\" file must be enclosed by quotes (\"text\").\nLine 6 appears as "
         "--\n\"open text\n\n",
         {{Err(2), std::nullopt}}},
        {"a digit under a list key is an unknown key",
         Gen + "QUIT_MENU\n\"yes\"\n2\n\"lost\"\nERRORS\n2\n\"err\"\n",
         "GENERAL",
         0,
         "",
         {{&MessageText.lists[10][0], "yes"},
          {&MessageText.lists[10][1], std::nullopt},
          {Err(2), "err"}}},
        {"a key line with a trailing blank is not recognised",
         Gen + "ERRORS \n3\n\"lost\"\n",
         "GENERAL",
         0,
         "",
         {{Err(3), std::nullopt}}},
        {"comments, empty lines and lines beginning with a space are skipped",
         Gen + "ERRORS\n: 4\n\n 4\n1\n\"one\"\n",
         "GENERAL",
         0,
         "",
         {{Err(1), "one"}, {Err(4), std::nullopt}}},
        {"lines after END are not parsed, a later section is still found",
         Gen + "ERRORS\n1\n\"general "
               "one\"\nEND\n\"unclosed\nERRORS\n2\n\"stray\"\n!\nTAVRINO\nMESSAGES\n4\n"
               "\"tavrino four\"\n",
         "Tavrino",
         0,
         "",
         {{Err(1), "general one"}, {Err(2), std::nullopt}, {Mes(4), "tavrino four"}}},
        {"a 253-character line arrives whole",
         Gen + "ERRORS\n2\n\"" + x251 + "\"\n",
         "GENERAL",
         0,
         "",
         {{Err(2), x251}}},
        {"a 254-character line is used whole, its empty rest skipped",
         Gen + "ERRORS\n2\n\"" + x252 + "\"\n3\n\"three\"\n",
         "GENERAL",
         0,
         TooLongAt(6),
         {{Err(2), x252}, {Err(3), "three"}}},
        {"a last line without a line end is used",
         Gen + "ERRORS\n2\n\"no line end\"",
         "GENERAL",
         0,
         TooLongAt(6),
         {{Err(2), "no line end"}}},
        {"'+' on the last line",
         Gen + "ERRORS\n2\n\"half +\n",
         "GENERAL",
         -1,
         "Line 6 of \"@\" file expected an addition line.\nUnexpected end of file reached.\n\n",
         {{Err(2), std::nullopt}}},
        {"an addition line without a line end joins silently",
         Gen + "ERRORS\n2\n\"half +\nwhole\"",
         "GENERAL",
         0,
         "",
         {{Err(2), "half whole"}}},
        {"additions: blanks before '+' stay, blanks after go, leading blanks kept, chains join",
         Gen + "ERRORS\n1\n\"a +\t \n  b\"\n2\n\"one +\ntwo +\nthree\"\n3\n\"bang +\n!\"\n",
         "GENERAL",
         0,
         "",
         {{Err(1), "a   b"}, {Err(2), "one two three"}, {Err(3), "bang !"}}},
        {"a joined line of 254 characters is kept",
         Gen + "ERRORS\n2\n\"" + std::string(150, 'x') + "+\n" + std::string(102, 'y') + "\"\n",
         "GENERAL",
         0,
         "",
         {{Err(2), std::string(150, 'x') + std::string(102, 'y')}}},
        {"a joined line of 255 characters is one too many",
         Gen + "ERRORS\n2\n\"" + std::string(149, 'x') + "\"+\n" + std::string(104, 'y') + "\n",
         "GENERAL",
         0,
         TooLongAt(7) +
             ("Line reads as --\n\"" + std::string(149, 'x') + "\"" + std::string(104, 'y') + "\n")
                 .substr(0, 255) +
             "\n",
         {{Err(2), std::string(149, 'x')}}},
        {"an addition that makes the line longer than 254 is dropped",
         Gen + "ERRORS\n2\n\"" + a200 + "\" +\n" + b60 + "\n3\n\"joined +\ntext\"\n",
         "GENERAL",
         0,
         // The message is cut to the 255 characters the formatter holds.
         TooLongAt(7) + ("Line reads as --\n\"" + a200 + "\" " + b60 + "\n").substr(0, 255) + "\n",
         {{Err(2), a200}, {Err(3), "joined text"}}},
        {"numbers outside the tables: the texts are ignored",
         Gen +
             "ERRORS\n81\n\"beyond\"\n80\n\"last slot\"\nMESSAGES\n101\n\"beyond\"\n100\n\"last\"\n"
             "99999999999999999999999\n\"huge\"\n",
         "GENERAL",
         0,
         "Line 6 of \"@\" file: the number of this text is outside ERRORS 0 to 80; the text is "
         "ignored.\n"
         "Line 11 of \"@\" file: the number of this text is outside MESSAGES 0 to 100; the text is "
         "ignored.\n"
         "Line 15 of \"@\" file: the number of this text is outside MESSAGES 0 to 100; the text is "
         "ignored.\n",
         {{Err(80), "last slot"}, {Mes(100), "last"}}},
        {"titles: a later text replaces an earlier one",
         Gen + "MENU1_TITLE\n\"first\"\n\"second\"\nQUIT_TITLE\n\"quit\"\n",
         "GENERAL",
         0,
         "",
         {{&MessageText.titles[0], "second"}, {&MessageText.titles[5], "quit"}}},
        {"a NUL byte ends the line's text but not the line",
         Gen + "ERRORS\n1\n\"ab" + std::string(1, '\0') + "cd\"\n",
         "GENERAL",
         -1,
         "Line 6 of \"@\" file must be enclosed by quotes (\"text\").\nLine 6 appears as "
         "--\n\"ab\n\n",
         {}},
        {"CR-only line ends make one long line",
         "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\r!\rGENERAL\r",
         "GENERAL",
         -2,
         "Invalid Header line for \"@\" file.\n"
         "First line of file should read \"SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\".\n\n",
         {}},
    };
}

// Load() writes the bytes to one file, x.ost, and loads that, so each call replaces the file of
// the call before. It clears neither the store nor the console; a test that needs them empty does
// so itself.
class LangLoadTest : public LangTest {
protected:
    int Load(const std::string& bytes, const char* section) {
        dir.Write("x.ost", bytes);
        path = dir.File("x.ost");
        // Lang_Load changes the section name in place, so it gets a writable copy and not the
        // caller's literal.
        std::string name = section;
        return Lang_Load(path.c_str(), name.data());
    }
    TempDir dir;
    // Set by Load(), so expected texts with "@" can be completed only after a call to it.
    std::string path;
};

TEST_F(LangLoadTest, TableOfFiles) {
    for (const LoadCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Needed between cases: a file refused at its header leaves the old texts in the store,
        // and they would fail the next case that expects an empty slot.
        Lang_Release();
        Headless::ClearConsole();
        EXPECT_EQ(Load(c.bytes, c.section), c.status);
        EXPECT_EQ(Headless::ConsoleOut(), WithPath(c.console, path));
        for (const Expect& e : c.texts) {
            if (e.text.has_value()) {
                // An assertion and not an expectation, because the next line reads through the
                // pointer. A failure here also ends the cases that follow.
                ASSERT_NE(*e.slot, nullptr);
                EXPECT_EQ(std::string(*e.slot), *e.text);
            } else {
                // The streamed part is evaluated only on failure, when the slot is not null and
                // can be printed.
                EXPECT_EQ(*e.slot, nullptr) << "holds: " << *e.slot;
            }
        }
    }
}

// Three escapes are converted: \", \n and \t. Any other backslash stays, and a doubled one is not
// an escape: in \\n the first backslash is kept and the second forms a line feed with the n. The
// last quote on the line closes the text, even after a backslash, so inner quotes need no escape
// and a remark may follow.
TEST_F(LangLoadTest, TextEscapes) {
    struct Row {
        // Raw strings, so each backslash stands in the file exactly as it is written here.
        const char* line;
        std::string text;
    } rows[] = {
        {R"("plain")", "plain"},
        {R"("")", ""},
        {R"("quote \"here\"")", "quote \"here\""},
        {R"("line\nfeed and\ttab")", "line\nfeed and\ttab"},
        {R"("other \x and \\ stay")", "other \\x and \\\\ stay"},
        {R"("\\n")", "\\\n"},
        {R"("ends in a backslash\")", "ends in a backslash\\"},
        {R"("inner "quotes" need no escape")", "inner \"quotes\" need no escape"},
        {R"("text" and a remark after it)", "text"},
        {R"("%d of %s")", "%d of %s"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // An empty slot before each row means the text found afterwards was stored by this row's
        // load.
        Lang_Release();
        ASSERT_EQ(Load(Gen + "MESSAGES\n1\n" + r.line + "\n", "GENERAL"), 0);
        ASSERT_NE(MessageText.messages[1], nullptr);
        EXPECT_EQ(std::string(MessageText.messages[1]), r.text);
    }
}

TEST_F(LangLoadTest, EveryConstructTogether) {
    std::string file = FixturePath("lang/features.ost");
    char section[] = "Tavrino";
    ASSERT_EQ(Lang_Load(file.c_str(), section), 0);
    // Silence also shows that both sections were found, since a GENERAL that is not there would be
    // reported even though the status stays 0.
    EXPECT_EQ(Headless::ConsoleOut(), "");
    EXPECT_STREQ(MessageText.errors[3], "The \"%s\" window\tcannot open.\n");
    EXPECT_STREQ(MessageText.messages[4], "Mode %d is out of range,   use 0 to 32.");
    EXPECT_STREQ(MessageText.titles[0], " File ");
    EXPECT_STREQ(MessageText.lists[0][0], "Open");
    EXPECT_STREQ(MessageText.lists[0][1], "Quit");
    // A list ends at its first null slot, so the two items must be followed by one.
    EXPECT_EQ(MessageText.lists[0][2], nullptr);
    EXPECT_STREQ(MessageText.lists[10][0], "Yes");
    EXPECT_STREQ(MessageText.lists[10][1], "No");
}

TEST_F(LangLoadTest, SectionNameFoldedInPlace) {
    // An array and not a literal, because the name is folded where it stands. Only the caller's
    // name is folded: a section written "General" in the file is not taken for GENERAL.
    char section[] = "general";
    dir.Write("x.ost", Gen + "ERRORS\n1\n\"one\"\n");
    // Lang_Load is called directly because the helper would pass a copy, and the folding could not
    // be seen here.
    std::string file = dir.File("x.ost");
    EXPECT_EQ(Lang_Load(file.c_str(), section), 0);
    EXPECT_STREQ(section, "GENERAL");
    EXPECT_STREQ(MessageText.errors[1], "one");
    EXPECT_EQ(Headless::ConsoleOut(), "");
}

TEST_F(LangLoadTest, ListsHoldNineteenItemsAndRestartAtTheirKey) {
    std::string body = "POPUP1_MENU\n";
    for (int i = 1; i <= 20; ++i) body += "\"item " + std::to_string(i) + "\"\n";
    // Naming QUIT_MENU again empties the list: "d" goes to the first slot, and "b" and "c" must
    // not remain behind it.
    body += "QUIT_MENU\n\"a\"\n\"b\"\n\"c\"\nQUIT_MENU\n\"d\"\n";
    EXPECT_EQ(Load(Gen + body, "GENERAL"), 0);
    EXPECT_EQ(Headless::ConsoleOut(), WithPath("Line 24 of \"@\" file: list POPUP1_MENU already "
                                               "holds 19 items; the text is ignored.\n",
                                               path));
    char** popup = MessageText.lists[5];
    for (int i = 0; i < 19; ++i) {
        ASSERT_NE(popup[i], nullptr) << i;
        EXPECT_EQ(std::string(popup[i]), "item " + std::to_string(i + 1));
    }
    // The twentieth slot is never filled, so even a full list has a null at its end.
    EXPECT_EQ(popup[19], nullptr);
    char** quit = MessageText.lists[10];
    EXPECT_STREQ(quit[0], "d");
    EXPECT_EQ(quit[1], nullptr);
    EXPECT_EQ(quit[2], nullptr);
}

TEST_F(LangLoadTest, EachLoadStartsFromAnEmptyStore) {
    // Lang_Release is left out of this test on purpose: the loads themselves have to decide what
    // becomes of the older texts.
    ASSERT_EQ(Load(Gen + "ERRORS\n1\n\"old one\"\n2\n\"old two\"\n", "GENERAL"), 0);
    // A file refused at its header leaves the store as it was.
    EXPECT_EQ(Load("not a header\n", "GENERAL"), -2);
    EXPECT_STREQ(MessageText.errors[1], "old one");
    ASSERT_EQ(Load(Gen + "ERRORS\n2\n\"new two\"\n", "GENERAL"), 0);
    // The second file does not mention ERRORS 1, so a null here shows that the old texts were
    // dropped as a whole and not just overwritten one by one.
    EXPECT_EQ(MessageText.errors[1], nullptr);
    EXPECT_STREQ(MessageText.errors[2], "new two");
}

TEST_F(LangLoadTest, MissingFile) {
    std::string file = dir.File("none.ost");
    char section[] = "Tavrino";
    EXPECT_EQ(Lang_Load(file.c_str(), section), -3);
    EXPECT_EQ(Headless::ConsoleOut(), "Could not find \"" + file + "\" file.\n\n");
}

TEST_F(LangLoadTest, DirectoryOfThatName) {
    std::string file = dir.File("english.ost");
    // A directory passes the search for the name but cannot be read as a file. The status is the
    // same -3 as for a name that does not exist; only the message tells them apart.
    ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
    char section[] = "Tavrino";
    EXPECT_EQ(Lang_Load(file.c_str(), section), -3);
    EXPECT_EQ(Headless::ConsoleOut(), "Could not open file \"" + file + "\" for reading.\n\n");
}

TEST_F(LangLoadTest, UnreadableFile) {
    dir.Write("x.ost", Gen + "ERRORS\n1\n\"one\"\n");
    std::string file = dir.File("x.ost");
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    char section[] = "GENERAL";
    // Permission bits do not stop root, so only another user can make this check in the test
    // process itself.
    if (geteuid() != 0) {
        EXPECT_EQ(Lang_Load(file.c_str(), section), -3);
        EXPECT_EQ(Headless::ConsoleOut(), "Could not open file \"" + file + "\" for reading.\n\n");
        EXPECT_EQ(MessageText.errors[1], nullptr);
        return;
    }
    // Root reads any file: a child that gave up root sees what a user sees.
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    // The user change cannot be undone, so it happens in a child process, and the group goes first
    // because a plain user may no longer change it. The store is checked inside the child, whose
    // memory the parent cannot see. Exit code 2 means root was not given up, 1 that the load gave
    // the wrong result. The pattern is matched against the child's standard error.
    EXPECT_EXIT(
        {
            if (setgid(65534) != 0 || setuid(65534) != 0) Plat_Exit(2);
            int status = Lang_Load(file.c_str(), section);
            Plat_Exit(status == -3 && MessageText.errors[1] == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^Could not open file \"" + file + "\" for reading\\.\n\n$");
}

TEST_F(LangLoadTest, MemoryExhaustedWhileCopying) {
    const std::string file = LangFile("ERRORS\n1\n\"general\"\n", "ERRORS\n2\n\"tavrino\"\n");
    // With the second argument the named section's copy fails as well, and its 9 becomes the
    // status. The next test fails the first allocation alone and gets 0 for a similar file.
    Headless::FailAllocation(1, true);
    EXPECT_EQ(Load(file, "Tavrino"), 9);
    EXPECT_EQ(Headless::ConsoleOut(), "") << "status 9 has no message of its own";
    EXPECT_EQ(MessageText.errors[2], nullptr);
}

TEST_F(LangLoadTest, FailedGeneralLoadDoesNotDecideTheStatus) {
    // The first copy is GENERAL's: that nested load stops with 9, the named
    // section is still loaded and decides.
    const std::string file =
        LangFile("ERRORS\n1\n\"general\"\n3\n\"general three\"\n", "ERRORS\n2\n\"tavrino\"\n");
    Headless::FailAllocation(1);
    EXPECT_EQ(Load(file, "Tavrino"), 0);
    EXPECT_EQ(MessageText.errors[1], nullptr);
    // ERRORS 3 comes after the failed copy and is empty too: the nested load stops at the failure
    // and does not go on to its next text.
    EXPECT_EQ(MessageText.errors[3], nullptr);
    EXPECT_STREQ(MessageText.errors[2], "tavrino");
}

TEST_F(LangLoadTest, MegabyteLineInABody) {
    const size_t size = 1 << 20;
    // A line of k's is an unknown key, and texts after one are ignored until a known key appears.
    // That is why ERRORS is named again before the text that must be kept.
    std::string file = Gen + "ERRORS\n" + std::string(size, 'k') + "\nERRORS\n1\n\"kept\"\n";
    EXPECT_EQ(Load(file, "GENERAL"), 0);
    EXPECT_STREQ(MessageText.errors[1], "kept");
    // Every full piece of 254 characters is reported, and nothing else.
    std::istringstream console(Headless::ConsoleOut());
    std::string line;
    size_t reports = 0;
    while (std::getline(console, line)) {
        ASSERT_EQ(line.rfind("Line ", 0), 0u) << line;
        ASSERT_NE(line.find("file is too long.  Max is 255 characters."), std::string::npos)
            << line;
        ++reports;
    }
    // 1048576 / 254 is 4128, with 64 characters over. That last piece is read with its line end
    // and gives no report.
    EXPECT_EQ(reports, size / 254);
}

TEST_F(LangLoadTest, MegabyteLinesElsewhere) {
    const std::string mega(1 << 20, 'q');
    EXPECT_EQ(Load(mega, "GENERAL"), -2) << "as a header";
    // During the search for a section the long line is passed over piece by piece, and the section
    // behind it is still found.
    EXPECT_EQ(Load(HeaderLine + mega + "\n!\nGENERAL\nERRORS\n1\n\"one\"\n", "GENERAL"), 0)
        << "while searching";
    EXPECT_STREQ(MessageText.errors[1], "one");
    // The first piece begins with a quote and has none at its end, so the load stops there and
    // does not look for one in later pieces.
    EXPECT_EQ(Load(Gen + "ERRORS\n1\n\"" + mega + "\"\n", "GENERAL"), -1) << "as a text line";
    // The first line leaves 3 characters, and 254 more would make 257, over the limit. The
    // addition is dropped, and what remains has no closing quote.
    EXPECT_EQ(Load(Gen + "ERRORS\n1\n\"a +\n" + mega + "\"\n", "GENERAL"), -1) << "as an addition";
}

TEST_F(LangLoadTest, BinaryGarbage) {
    // Fixed seeds, and std::mt19937 gives the same numbers on every platform, so a failure comes
    // back with the seed shown in the trace.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Even seeds start with a valid header and both sections, so their garbage is read as the
        // body of TAVRINO. Odd seeds have no header and must be refused.
        std::string bytes = seed % 2 == 0 ? LangFile("", "") : std::string();
        for (int i = 0; i < 6000; ++i) {
            // Bias towards the bytes the loader looks at.
            static const char special[] = "\n\r\"+!\\: \x05\x1a\0ERRORS";
            auto r = static_cast<unsigned>(random());
            // About one byte in three comes from `special`. sizeof is used because the array has a
            // NUL in its middle where strlen would stop: it counts 18 bytes, two of them NUL.
            bytes += r % 3 == 0 ? special[(r >> 8) % (sizeof special)] : static_cast<char>(r >> 16);
        }
        Lang_Release();
        int status = Load(bytes, "Tavrino");
        // These are the results that the content of a file can cause; -3 would mean it could not
        // be opened and 9 that memory ran out.
        EXPECT_TRUE(status == 0 || status == -1 || status == -2) << status;
        if (seed % 2 == 1) {
            EXPECT_NE(status, 0) << "garbage without a header";
            EXPECT_NE(Headless::ConsoleOut(), "");
        }
        // Leaves the console empty for the next seed, whose own message is what the check above
        // must find.
        Headless::ClearConsole();
    }
}

TEST_F(LangLoadTest, LangTextGivesTheTextOrANamedFallback) {
    // ERRORS 3 is stored as a blank and a tab, and the rows below expect the fallback for it: a
    // text of blanks alone counts as no text.
    ASSERT_EQ(Load(Gen + "ERRORS\n14\n\"bad command line\"\n3\n\" \t\"\nMESSAGES\n4\n\"mode %d\"\n",
                   "GENERAL"),
              0);
    // Compares pointers, not characters: the stored text itself is returned, not a copy.
    EXPECT_EQ(Lang_Text(LangTable::Errors, 14), MessageText.errors[14]);
    EXPECT_EQ(Lang_Text(LangTable::Messages, 4), MessageText.messages[4]);
    struct Row {
        LangTable table;
        int n;
        const char* text;
    } rows[] = {
        {LangTable::Errors, 3, "Message text ERRORS 3 is missing from the language file."},
        {LangTable::Errors, 80, "Message text ERRORS 80 is missing from the language file."},
        {LangTable::Messages, 14, "Message text MESSAGES 14 is missing from the language file."},
        {LangTable::Errors, 81, "Message text ERRORS 81 is missing from the language file."},
        {LangTable::Messages, -1, "Message text MESSAGES -1 is missing from the language file."},
    };
    for (const Row& r : rows) {
        const char* text = Lang_Text(r.table, r.n);
        EXPECT_STREQ(text, r.text);
        // Callers use these texts as formats, so a fallback must hold no conversion that would ask
        // for an argument.
        EXPECT_EQ(std::string(text).find('%'), std::string::npos);
    }
    // A fallback stays valid while others are made.
    const char* first = Lang_Text(LangTable::Errors, 3);
    // If all fallbacks shared one buffer, this call would overwrite the text that `first` points
    // to.
    Lang_Text(LangTable::Messages, 77);
    EXPECT_STREQ(first, "Message text ERRORS 3 is missing from the language file.");
}

} // namespace
