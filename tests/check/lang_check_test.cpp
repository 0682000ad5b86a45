// The language file checker: the file's own rules and its comparison with the
// English file, each as a row with the exact line it must print.
#include "lang/check.h"
#include "lang/lang.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes small language files, runs the checker on them against a fixed English reference, and
// compares the messages as printed lines. Table rows append a fault to a common valid beginning,
// so the line numbers they expect follow from where that beginning ends. Check does the writing
// and formatting for both the table and the single tests. One test also loads each file with
// Lang_Load, to hold the checker's errors to what the loader really refuses.
const std::string Head = "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\n";
const std::string Reference =
    Head + "!\nGENERAL\nERRORS\n3\n\"No memory.\"\nMESSAGES\n4\n\"Mode %d is bad.\"\nEND\n"
           "!\nTAVRINO\nERRORS\n1\n\"File %s cannot be opened.\"\n12\n\"Line %d of %s.\"\nEND\n";

// Each call has its own directory, so no file is left over from another case. The "fr.ost:" prefix
// is added here, whereas the name english.ost inside a message comes from the checker.
std::vector<std::string> Check(const std::string& bytes) {
    TempDir dir;
    dir.Write("fr.ost", bytes);
    dir.Write("english.ost", Reference);
    DiagList diag;
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function that
    // returns void.
    EXPECT_TRUE(LangCheck_File(dir.File("fr.ost").c_str(), dir.File("english.ost").c_str(), &diag));
    std::vector<std::string> out;
    for (const DiagEntry& e : diag.entries) {
        out.push_back("fr.ost:" + std::to_string(e.line) +
                      (e.level == DiagLevel::Error ? ": error: " : ": warning: ") + e.text);
    }
    return out;
}

// The name also becomes the test's name through the generator at the end of the table, so it must
// be unique and hold no blanks or punctuation.
struct Row {
    const char* name;
    std::string file;
    std::string expected;
};

class LangCheckTable : public HeadlessTest, public ::testing::WithParamInterface<Row> {};

// Passes when one of the messages equals the expected line; others may stand beside it. That a
// valid file gives no message is held by MatchingFileSilent instead.
TEST_P(LangCheckTable, Line) {
    std::vector<std::string> lines = Check(GetParam().file);
    std::string all;
    bool found = false;
    for (const std::string& l : lines) {
        // Gathered only for the failure text, to show what the checker did say.
        all += l + "\n";
        found = found || l == GetParam().expected;
    }
    EXPECT_TRUE(found) << "expected: " << GetParam().expected << "\ngot:\n" << all;
}

std::string WithTavrino(const std::string& body) {
    return Head +
           "!\nGENERAL\nERRORS\n3\n\"Pas de m\xE9moire.\"\nMESSAGES\n4\n\"Mode %d "
           "?\"\nEND\n!\nTAVRINO\n" +
           body;
}

const std::string TavrinoOk = "ERRORS\n1\n\"Fichier %s.\"\n12\n\"Ligne %d de %s.\"\n";

std::string Items(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "\"item\"\n";
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, LangCheckTable,
    ::testing::Values(
        Row{"Order", WithTavrino("ERRORS\n1\n\"Fichier %s.\"\n12\n\"%s ligne %d.\"\nEND\n"),
            "fr.ost:17: error: ERRORS number 12 has the conversions \"%s %d\", but english.ost "
            "line 17 has "
            "\"%d %s\""},
        Row{"Type", WithTavrino("ERRORS\n1\n\"Fichier %d.\"\n12\n\"Ligne %d de %s.\"\nEND\n"),
            "fr.ost:15: error: ERRORS number 1 has the conversions \"%d\", but english.ost line 15 "
            "has \"%s\""},
        Row{"Count", WithTavrino("ERRORS\n1\n\"Fichier.\"\n12\n\"Ligne %d de %s.\"\nEND\n"),
            "fr.ost:15: error: ERRORS number 1 has the conversions \"\", but english.ost line 15 "
            "has \"%s\""},
        Row{"Missing", WithTavrino("ERRORS\n1\n\"Fichier %s.\"\nEND\n"),
            "fr.ost:12: warning: ERRORS number 12 of section TAVRINO (english.ost line 17) is "
            "missing"},
        Row{"Extra", WithTavrino(TavrinoOk + "13\n\"En trop.\"\nEND\n"),
            "fr.ost:19: warning: ERRORS number 13 is not in section TAVRINO of english.ost"},
        Row{"Range", WithTavrino(TavrinoOk + "81\n\"Hors table.\"\nEND\n"),
            "fr.ost:19: warning: ERRORS number 81 is outside ERRORS 0 to 80; its text is ignored"},
        Row{"MessagesRange", WithTavrino(TavrinoOk + "MESSAGES\n101\n\"Hors table.\"\nEND\n"),
            "fr.ost:20: warning: MESSAGES number 101 is outside MESSAGES 0 to 100; its text is "
            "ignored"},
        Row{"Repeat", WithTavrino(TavrinoOk + "1\n\"Encore %s.\"\nEND\n"),
            "fr.ost:19: warning: ERRORS number 1 appears again in this section (first at line 15); "
            "the later "
            "text wins"},
        Row{"ListFull", WithTavrino(TavrinoOk + "QUIT_MENU\n" + Items(20) + "END\n"),
            "fr.ost:38: warning: list QUIT_MENU already holds 19 items; this text is ignored"},
        Row{"UnknownKey", WithTavrino(TavrinoOk + "ERRORS \n\"x\"\nEND\n"),
            "fr.ost:18: warning: \"ERRORS \" is no key: the texts after it are ignored up to the "
            "next key"},
        Row{"NoQuote", WithTavrino(TavrinoOk + "ERRORS\n2\n\"open\nEND\n"),
            "fr.ost:20: error: text without its closing quote: the file does not load"},
        Row{"PlusAtEnd", WithTavrino(TavrinoOk + "ERRORS\n2\n\"a\" +\n"),
            "fr.ost:20: error: the last line ends in '+' but no addition line follows: the file "
            "does not load"},
        Row{"LongLine", WithTavrino(TavrinoOk + ": " + std::string(300, 'r') + "\nEND\n"),
            "fr.ost:18: warning: line is longer than 253 characters"},
        Row{"JoinTooLong",
            WithTavrino(TavrinoOk + "2\n\"" + std::string(200, 'a') + " +\n" +
                        std::string(100, 'b') + "\"\nEND\n"),
            "fr.ost:20: warning: the joined line would be longer than 254 characters; this "
            "addition is dropped"},
        Row{"TooLongForBox", WithTavrino(TavrinoOk + "2\n\"" + std::string(153, 'a') + "\"\nEND\n"),
            "fr.ost:19: warning: ERRORS number 2 does not fit the two 76-column rows of the "
            "message box"},
        Row{"BadHeader",
            "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188 \n!\nTAVRINO\n" + TavrinoOk,
            "fr.ost:1: error: the header line must read \"SPEC ERRORS MESSAGES AND MENUS VERSION "
            "033-188\""},
        Row{"NoHeader", "\n   \n", "fr.ost:1: error: no header line"},
        Row{"MarkThenBadHeader", "\xEF\xBB\xBFSPEC\n!\nTAVRINO\n" + TavrinoOk,
            "fr.ost:1: error: the header line must read \"SPEC ERRORS MESSAGES AND MENUS VERSION "
            "033-188\""},
        Row{"SearchStopped", Head + "\x05\n!\nGENERAL\nEND\n!\nTAVRINO\n" + TavrinoOk + "END\n",
            "fr.ost:2: error: the line begins with the byte 05h, where the search for a section "
            "stops: section TAVRINO after it is never found"},
        Row{"SearchStoppedInGeneral",
            Head + "!\nGENERAL\n\x05 stop\n!\nTAVRINO\n" + TavrinoOk + "END\n",
            "fr.ost:4: error: the line begins with the byte 05h, where the search for a section "
            "stops: section TAVRINO after it is never found"},
        Row{"SearchStoppedBeforeGeneral",
            Head + "!\nTAVRINO\n" + TavrinoOk + "END\n\x05\n!\nGENERAL\nEND\n",
            "fr.ost:10: warning: the line begins with the byte 05h, where the search for a section "
            "stops: section GENERAL after it is never found"},
        Row{"NoTavrino", Head + "!\nGENERAL\nERRORS\n3\n\"x\"\nEND\n",
            "fr.ost:7: error: no section TAVRINO"},
        Row{"TextWithoutKey", WithTavrino("\"stray\"\n" + TavrinoOk + "END\n"),
            "fr.ost:13: warning: text before any key line is ignored"},
        Row{"RepeatedSection", WithTavrino(TavrinoOk + "END\n!\nTAVRINO\n" + TavrinoOk + "END\n"),
            "fr.ost:20: warning: section TAVRINO appears again (first at line 12) and is never "
            "read"}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// A fixture without a parameter, for tests that run once; the table's fixture needs a Row for each
// run.
class LangCheck : public HeadlessTest {};

TEST_F(LangCheck, MatchingFileSilent) {
    EXPECT_EQ(Check(WithTavrino(TavrinoOk + "END\n")), std::vector<std::string>{});
}

// The checker finds an error exactly when the viewer refuses the file.
TEST_F(LangCheck, ErrorExactlyWhenLoadRefuses) {
    // The expected result is given once, as loads, and both the checker and the loader are held to
    // it. Where a case writes Head itself, substr(Head.size()) removes the second header that
    // WithTavrino would bring. A 05h line refuses the file before the sections but not after them,
    // since the search has then found what it needs.
    struct Case {
        const char* name;
        std::string file;
        bool loads;
    } cases[] = {
        {"plain", WithTavrino(TavrinoOk + "END\n"), true},
        {"byte-order mark", "\xEF\xBB\xBF" + WithTavrino(TavrinoOk + "END\n"), true},
        {"05h before the sections",
         Head + "\x05\n" + WithTavrino(TavrinoOk + "END\n").substr(Head.size()), false},
        {"05h after the sections", WithTavrino(TavrinoOk + "END\n\x05\n"), true},
        {"05h as a section name", Head + "!\n\x05\n" + WithTavrino(TavrinoOk).substr(Head.size()),
         false},
        {"a '!' taken in by a '+'",
         Head + "!\nGENERAL\nERRORS\n3\n\"x\" +\n!\nTAVRINO\n" + TavrinoOk + "END\n", true},
        {"bad header after a mark", "\xEF\xBB\xBF " + WithTavrino(TavrinoOk), false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = Check(c.file);
        bool error = false;
        for (const std::string& l : lines)
            error = error || l.find(": error: ") != std::string::npos;
        // Check has already removed its own directory, so the file is written again for the
        // loader.
        TempDir dir;
        dir.Write("fr.ost", c.file);
        // Lang_Load takes a writable char pointer, so the name is a std::string of its own for
        // each case and not a literal.
        std::string section = "TAVRINO";
        int loaded = Lang_Load(dir.File("fr.ost").c_str(), section.data());
        // Called after a refused load too, so that no texts of one case remain for the next.
        Lang_Release();
        // Loader and checker are tested apart, so a failure shows which of them departs from the
        // table.
        EXPECT_EQ(loaded == 0, c.loads) << c.name;
        EXPECT_EQ(error, !c.loads) << c.name;
    }
}

TEST_F(LangCheck, BundledEnglishSilent) {
    DiagList diag;
    const char* english = TAVRINO_SOURCE_DIR "/data/english.ost";
    ASSERT_TRUE(LangCheck_File(english, english, &diag));
    // Each entry becomes its own failure, so all of them are shown at once; warnings count as well
    // as errors.
    for (const DiagEntry& e : diag.entries) ADD_FAILURE() << e.line << ": " << e.text;
}

// Conversions are reduced to what matters for the argument: flags and width go, as in "%-5ld" to
// "%ld", and %i and %x become %d and %u. "%%" takes no argument and leaves nothing, while a lone
// '%' at the end gives "%?".
TEST_F(LangCheck, Conversions) {
    EXPECT_EQ(LangCheck_Conversions("a %s b %d c %%"), "%s %d");
    EXPECT_EQ(LangCheck_Conversions("%-5ld %x %i %c"), "%ld %u %d %c");
    EXPECT_EQ(LangCheck_Conversions("100%"), "%?");
    EXPECT_EQ(LangCheck_Conversions("plain"), "");
}

// The limit is two rows of 76, so 152 characters fit and 153 do not. A newline at the end opens no
// third row, but three short lines fail however few characters they have. The last case counts 150
// + 2 = 152, so no further room is kept for what %s will insert.
TEST_F(LangCheck, BoxRows) {
    EXPECT_TRUE(LangCheck_FitsBox(std::string(152, 'a').c_str()));
    EXPECT_FALSE(LangCheck_FitsBox(std::string(153, 'a').c_str()));
    EXPECT_TRUE(
        LangCheck_FitsBox((std::string(76, 'a') + "\n" + std::string(76, 'b') + "\n").c_str()));
    EXPECT_FALSE(LangCheck_FitsBox("one\ntwo\nthree"));
    EXPECT_TRUE(LangCheck_FitsBox((std::string(150, 'a') + "%s").c_str()));
}

} // namespace
