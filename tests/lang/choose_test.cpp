// Which language loads: -L first, then the sixth line of config.dez, then
// (where that line is @locale, or there is no config.dez) the locale's
// variables; codes through the table file "languages" or a file named after
// the code, ll_CC before ll.
#include "lang/lang_support.h"

#include "base/path.h"
#include "lang/choose.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// SetUp clears all four, so the locale of whoever runs the tests cannot pick a language. A
// variable the loader newly learns to read must be added here too, or it leaks in from the
// environment.
const char* const LocaleVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// GENERAL stays empty and the word goes into ERRORS 2 of TAVRINO, the slot Loaded() reads, so the
// text found after a load tells which file it came from.
std::string Named(const std::string& word) { return LangFile("", "ERRORS\n2\n\"" + word + "\"\n"); }

// Five filler lines put the given line in sixth place, the one that names the language.
std::string Sixth(const std::string& line) { return "1\n2\n3\n4\n5\n" + line + "\n"; }

// The rows leave gaps on purpose: el_CY, fr and de have none, and xx names a file that is never
// written. The ja row has blanks on both sides and a tab between its fields.
const std::string Table = "# code, file\nen english\nel greek\n  ja\tjapanese  \npt_BR brazilian\n"
                          "pt portuguese\nxx missing\n";

// The environment and the current directory belong to the whole process, so SetUp saves both and
// TearDown puts them back for the tests that follow. One temporary directory serves a whole test;
// a test that runs several cases calls Reset() before each.
class LangChooseTest : public LangTest {
protected:
    void SetUp() override {
        LangTest::SetUp();
        for (const char* var : LocaleVars) {
            const char* value = std::getenv(var);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv. A
            // variable set to "" gets an entry and comes back empty; an unset one gets no entry
            // and stays unset.
            if (value != nullptr) saved[var] = value;
            unsetenv(var);
        }
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        // The list holds just the current directory, by now the temporary one, so no language file
        // from elsewhere can answer.
        FreshSearchPath();
    }
    void TearDown() override {
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        // Clearing comes first because a variable that only a test had set has no entry in `saved`
        // and would otherwise outlive the test.
        for (const char* var : LocaleVars) unsetenv(var);
        for (const auto& [var, value] : saved) setenv(var.c_str(), value.c_str(), 1);
        LangTest::TearDown();
    }
    // Makes a case independent of the one before: no files, no locale variables, no texts, an
    // empty console. The search path and the current directory stay as SetUp left them. It must
    // run before a case writes its files, since it deletes everything in the directory.
    void Reset() {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            std::filesystem::remove_all(entry);
        for (const char* var : LocaleVars) unsetenv(var);
        Lang_Release();
        Headless::ClearConsole();
    }
    // The null check is needed because a std::string cannot be built from a null pointer; "(none)"
    // equals no word that a case expects.
    static std::string Loaded() {
        return MessageText.errors[2] != nullptr ? MessageText.errors[2] : "(none)";
    }

    TempDir dir;
    std::string oldDir;
    std::map<std::string, std::string> saved;
};

// One start of the program: what it is given (option, config, env, table) and what must come of it
// (loaded, codes, asked, console). The cases fill it by position, so a new field in the middle
// shifts the values after it.
struct ChooseCase {
    const char* what;
    const char* option;                // -L, or null
    std::optional<std::string> config; // nullopt: no config.dez
    // A variable not listed here is unset; one listed with "" is set but empty, which is a case of
    // its own.
    std::map<std::string, std::string> env;
    bool table = true; // the languages file is there
    // The word inside the file, not the file's name: el_CY.ost holds "cypriot", and both fr.ost
    // and french.ost hold "french".
    std::string loaded;
    // Most specific first: LANG=el_GR.UTF-8 gives el_GR, then el. A file named directly gets its
    // code from the table backwards, so "greek" gives el, while "french.txt" has no row and gives
    // none. English gives an empty list.
    std::vector<std::string> codes;
    // What was asked for, without encoding, modifier or file extension: el_GR@euro gives "el_GR"
    // and french.txt gives "french". It is empty when English was the choice, but keeps the name
    // when English is only the fallback.
    std::string asked;
    std::string console;
};

std::vector<ChooseCase> Cases() {
    const std::string locale = Sixth("@locale");
    // The xx row leads to missing.ost. The first sentence is the one Lang_Load prints for a file
    // it cannot find; the rest announces the fallback.
    const std::string fellBackMissing =
        "Could not find \"missing.ost\" file.\n\nCould not find a "
        "valid \"missing.ost\" file.\nSearching for \"english.ost\" "
        "default file . . .\n";
    // Two kinds of failure differ here. A name given by -L or config.dez that leads to no file is
    // reported before English loads, whereas a locale without a file, such as de_DE, falls back
    // silently and keeps its codes. In LANGUAGE the entries are tried in turn: with "de:ja:el", de
    // has neither row nor file, so ja answers and el is not reached. With "C:el" the C ends the
    // search at English.
    return {
        // The command line
        {"-L beats config.dez and the locale",
         "ja",
         Sixth("greek"),
         {{"LANG", "el_GR"}},
         true,
         "japanese",
         {"ja"},
         "ja",
         ""},
        {"-L with a country",
         "el_GR",
         Sixth("english"),
         {},
         true,
         "greek",
         {"el_GR", "el"},
         "el_GR",
         ""},
        {"-L naming a file", "greek", locale, {}, true, "greek", {"el"}, "greek", ""},
        {"-L english", "en", locale, {{"LANG", "el_GR"}}, true, "english", {}, "", ""},
        {"-L naming nothing falls back as config.dez does",
         "nosuch",
         locale,
         {{"LANG", "el_GR"}},
         true,
         "english",
         {},
         "nosuch",
         "Could not find \"nosuch.ost\" file.\n\nCould not find a valid \"nosuch.ost\" "
         "file.\nSearching for \"english.ost\" default file . . .\n"},
        // config.dez names a file as it always did
        {"config.dez beats the locale",
         nullptr,
         Sixth("greek"),
         {{"LANG", "ja_JP.UTF-8"}},
         true,
         "greek",
         {"el"},
         "greek",
         ""},
        {"config.dez english",
         nullptr,
         Sixth("english"),
         {{"LANG", "ja_JP"}},
         true,
         "english",
         {},
         "",
         ""},
        {"config.dez naming a code is a file name still",
         nullptr,
         Sixth("el"),
         {{"LANG", "ja_JP"}},
         true,
         "english",
         {},
         "el",
         "Could not find \"el.ost\" file.\n\nCould not find a valid \"el.ost\" file.\n"
         "Searching for \"english.ost\" default file . . .\n"},
        {"a file the table does not name",
         nullptr,
         Sixth("french.txt"),
         {},
         true,
         "french",
         {},
         "french",
         ""},
        // @locale: the variables in their order
        {"LANG",
         nullptr,
         locale,
         {{"LANG", "el_GR.UTF-8"}},
         true,
         "greek",
         {"el_GR", "el"},
         "el_GR",
         ""},
        {"the keyword in capitals with CR LF",
         nullptr,
         "1\r\n2\r\n3\r\n4\r\n5\r\n@LOCALE\r\n",
         {{"LANG", "el"}},
         true,
         "greek",
         {"el"},
         "el",
         ""},
        {"LC_MESSAGES before LANG",
         nullptr,
         locale,
         {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "el_GR.UTF-8"}},
         true,
         "japanese",
         {"ja_JP", "ja"},
         "ja_JP",
         ""},
        {"LC_ALL before LC_MESSAGES",
         nullptr,
         locale,
         {{"LC_ALL", "el_GR@euro"}, {"LC_MESSAGES", "ja_JP"}},
         true,
         "greek",
         {"el_GR", "el"},
         "el_GR",
         ""},
        {"an empty LC_ALL is not set",
         nullptr,
         locale,
         {{"LC_ALL", ""}, {"LANG", "ja"}},
         true,
         "japanese",
         {"ja"},
         "ja",
         ""},
        {"LANGUAGE's first entry a file answers",
         nullptr,
         locale,
         {{"LANGUAGE", "de:ja:el"}, {"LANG", "el_GR"}},
         true,
         "japanese",
         {"ja"},
         "ja",
         ""},
        {"LANGUAGE without an answer leaves it to LANG",
         nullptr,
         locale,
         {{"LANGUAGE", "de::it_IT"}, {"LANG", "el_GR"}},
         true,
         "greek",
         {"el_GR", "el"},
         "el_GR",
         ""},
        {"LANGUAGE before LC_ALL",
         nullptr,
         locale,
         {{"LANGUAGE", "el"}, {"LC_ALL", "ja_JP"}},
         true,
         "greek",
         {"el"},
         "el",
         ""},
        {"C means English",
         nullptr,
         locale,
         {{"LC_ALL", "C"}, {"LANG", "el_GR"}},
         true,
         "english",
         {},
         "",
         ""},
        {"C.UTF-8 means English",
         nullptr,
         locale,
         {{"LANG", "C.UTF-8"}},
         true,
         "english",
         {},
         "",
         ""},
        {"POSIX means English",
         nullptr,
         locale,
         {{"LC_MESSAGES", "POSIX"}},
         true,
         "english",
         {},
         "",
         ""},
        {"C in LANGUAGE ends the list",
         nullptr,
         locale,
         {{"LANGUAGE", "C:el"}, {"LANG", "el_GR"}},
         true,
         "english",
         {},
         "",
         ""},
        {"nothing set", nullptr, locale, {}, true, "english", {}, "", ""},
        {"ll_CC in the table before ll",
         nullptr,
         locale,
         {{"LANG", "pt_BR.UTF-8"}},
         true,
         "brazilian",
         {"pt_BR", "pt"},
         "pt_BR",
         ""},
        {"ll when ll_CC has no row",
         nullptr,
         locale,
         {{"LANG", "pt_PT"}},
         true,
         "portuguese",
         {"pt_PT", "pt"},
         "pt_PT",
         ""},
        {"a file named ll_CC.ost before ll's row",
         nullptr,
         locale,
         {{"LANG", "el_CY"}},
         true,
         "cypriot",
         {"el_CY", "el"},
         "el_CY",
         ""},
        {"a file named ll.ost without a row",
         nullptr,
         locale,
         {{"LANG", "fr_FR"}},
         true,
         "french",
         {"fr_FR", "fr"},
         "fr_FR",
         ""},
        {"a language with no file: English, its help still asked for",
         nullptr,
         locale,
         {{"LANG", "de_DE.UTF-8"}},
         true,
         "english",
         {"de_DE", "de"},
         "de_DE",
         ""},
        {"no table: English is still known",
         nullptr,
         locale,
         {{"LANG", "en_GB"}},
         false,
         "english",
         {},
         "",
         ""},
        {"no table: el finds no file",
         nullptr,
         locale,
         {{"LANG", "el_GR"}},
         false,
         "english",
         {"el_GR", "el"},
         "el_GR",
         ""},
        {"a row naming a missing file",
         nullptr,
         locale,
         {{"LANG", "xx"}},
         true,
         "english",
         {"xx"},
         "xx",
         fellBackMissing},
        // No config.dez: nothing names a language, so the locale does.
        {"no config.dez, a Greek locale",
         nullptr,
         std::nullopt,
         {{"LANG", "el_GR.UTF-8"}},
         true,
         "greek",
         {"el_GR", "el"},
         "el_GR",
         "Could not find \"config.dez\".  The language follows the locale: \"greek\".\n"},
        {"no config.dez, the C locale",
         nullptr,
         std::nullopt,
         {{"LANG", "C"}},
         true,
         "english",
         {},
         "",
         "Could not find \"config.dez\".  Default language is English.\n"},
    };
}

TEST_F(LangChooseTest, PrecedenceOfOptionConfigAndLocale) {
    for (const ChooseCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Reset();
        dir.Write("english.ost", Named("english"));
        dir.Write("greek.ost", Named("greek"));
        dir.Write("japanese.ost", Named("japanese"));
        dir.Write("brazilian.ost", Named("brazilian"));
        dir.Write("portuguese.ost", Named("portuguese"));
        // These two files have no row in the table and are found by name. For el_CY the file must
        // win over the el row, which would give "greek".
        dir.Write("el_CY.ost", Named("cypriot"));
        dir.Write("fr.ost", Named("french"));
        dir.Write("french.ost", Named("french"));
        // Cases with and without the table follow each other in one process, so rows remembered
        // from an earlier case would make "no table: el finds no file" load Greek.
        if (c.table) dir.Write("languages", Table);
        if (c.config.has_value()) dir.Write("config.dez", *c.config);
        for (const auto& [var, value] : c.env) setenv(var.c_str(), value.c_str(), 1);
        // The status is 0 for the fallback cases as well, so only the checks below tell a fallback
        // from a direct hit.
        EXPECT_EQ(Lang_Select("Tavrino", c.option), 0);
        EXPECT_EQ(Loaded(), c.loaded);
        EXPECT_EQ(Lang_Chosen.codes, c.codes);
        EXPECT_EQ(Lang_Chosen.asked, c.asked);
        EXPECT_EQ(Headless::ConsoleOut(), c.console);
    }
}

// The table's lines: blanks around the fields, remarks, a line without a
// name, a line too long for one read; the first row of a code wins.
TEST_F(LangChooseTest, TableLinesAreReadLeniently) {
    Reset();
    // The bare "el" has no file name and makes no row, so "el greek extra" is the first row for
    // el: "extra" is ignored and "el other" comes too late. The line of 300 letters must not leave
    // a row behind from any of its pieces.
    dir.Write("languages", "# remark\n\nel\nel   greek  extra\n" + std::string(300, 'x') +
                               " long\nel other\n  ja japanese\r\n");
    // Comes after the new file is written, so rows read earlier cannot answer the queries below.
    Lang_ForgetTable();
    // No row fits el_GR, so el answers. The directory holds no greek.ost, which shows that a row's
    // file name is returned without a check that the file exists.
    EXPECT_EQ(Lang_FileForCode("el_GR.UTF-8"), "greek");
    EXPECT_EQ(Lang_FileForCode("ja"), "japanese");
    EXPECT_EQ(Lang_FileForCode("long"), "");
    EXPECT_EQ(Lang_FileForCode("xxx"), "");
    EXPECT_EQ(Lang_FileForCode(""), "");
    // A code with a path in it finds nothing, although el itself has a row.
    EXPECT_EQ(Lang_FileForCode("../el"), "");
    // This table has no row for English; POSIX gives it all the same.
    EXPECT_EQ(Lang_FileForCode("POSIX"), "english");
}

TEST_F(LangChooseTest, LocaleNamesInTheirOrder) {
    Reset();
    // The empty entries between and around the colons are dropped.
    setenv("LANGUAGE", ":de_AT:el::", 1);
    setenv("LC_MESSAGES", "ja_JP", 1);
    setenv("LANG", "fr_FR", 1);
    // All of LANGUAGE comes first, then one more name from the first set variable among LC_ALL,
    // LC_MESSAGES and LANG, so fr_FR does not appear. The names are not checked against files:
    // de_AT is listed although nothing answers it.
    EXPECT_EQ(Lang_LocaleNames(), (std::vector<std::string>{"de_AT", "el", "ja_JP"}));
    // LC_ALL now takes the place of ja_JP rather than joining it.
    setenv("LC_ALL", "pt_BR", 1);
    EXPECT_EQ(Lang_LocaleNames(), (std::vector<std::string>{"de_AT", "el", "pt_BR"}));
}

} // namespace
