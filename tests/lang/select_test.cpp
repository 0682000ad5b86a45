// Choosing the language file through config.dez: which file loads, what the
// console shows on the way, and the exits when no language file loads.
#include "lang/lang_support.h"

#include "base/path.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Runs Lang_Select in a temporary current directory that holds chosen language files and, in most
// tests, a config.dez, then checks the outcome from outside. English and French carry different
// texts under the same error numbers, so the text found in MessageText tells which file was
// loaded. Where a load succeeds the tests compare that text, the console output or both; where the
// program exits, the death tests compare the exit code and the whole console text. The fixture
// changes the process's directory and locale variables, so it must put both back for the tests
// that follow.
const std::string English =
    LangFile("ERRORS\n1\n\"english general\"\n", "ERRORS\n2\n\"english tavrino\"\n");
const std::string French =
    LangFile("ERRORS\n1\n\"french general\"\n", "ERRORS\n2\n\"french tavrino\"\n");
// The header ends in 189 where the report below asks for 188; that one digit makes the file
// invalid while it can still be found and opened.
const std::string Broken = "SPEC ERRORS MESSAGES AND MENUS VERSION 033-189\n";
const std::string BrokenReport =
    "Invalid Header line for \"english.ost\" file.\n"
    "First line of file should read \"SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\".\n\n";

// Five filler lines put the argument on line six, the line the language name is taken from when
// config.dez is long enough.
std::string Sixth(const std::string& line) { return "one\ntwo\nthree\nfour\nfive\n" + line + "\n"; }

// Console text for a chosen file that does not exist, up to the start of the search for the
// default. The name includes its extension. A file that is found but fails to load prints other
// text first, so such cases spell out their own.
std::string FellBack(const std::string& name) {
    return "Could not find \"" + name + "\" file.\n\nCould not find a valid \"" + name +
           "\" file.\nSearching for \"english.ost\" default file . . .\n";
}

// Expected only where english.ost itself cannot be found; a broken english.ost ends without this
// line.
std::string SearchedLine(const std::string& where) {
    return "Looked for \"english.ost\" in " + where +
           "; name the directory that holds it in KORAM (several separated by \":\").\n";
}

// The whole of the exit's console text, as a regular expression.
std::string Exactly(const std::string& text) {
    // EXPECT_EXIT accepts a match anywhere in the output, so the anchors are what make extra or
    // repeated messages fail the test.
    std::string re = "^";
    for (char c : text) {
        // File names and messages are full of dots and must match literally: "config.dez" becomes
        // "config\.dez". The backslash is in the set too, so one in the text is escaped as well.
        if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) re += '\\';
        re += c;
    }
    return re + "$";
}

class LangSelectTest : public LangTest {
protected:
    // The old directory is recorded before chdir, as TearDown needs it to return. FreshSearchPath
    // comes after the move, so the search starts from the temporary directory.
    void SetUp() override {
        LangTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        FreshSearchPath();
        // Without config.dez the locale decides: the C locale's English here.
        for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(var);
            // The value is copied into a string before unsetenv, since the pointer from getenv may
            // not outlive the variable. A variable that was not set is not recorded and so stays
            // unset after TearDown.
            if (value != nullptr) savedEnv.emplace_back(var, value);
            unsetenv(var);
        }
    }
    void TearDown() override {
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        for (const auto& [var, value] : savedEnv) setenv(var.c_str(), value.c_str(), 1);
        LangTest::TearDown();
    }
    // Parent directories are made first so that a name such as "lang.dir/french.ost" can be
    // written; for a plain name the parent is the temporary directory and nothing is created.
    void Put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
        dir.Write(name, bytes);
    }
    // Empties the directory; it stays the current one.
    void Clear() {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            std::filesystem::remove_all(entry);
    }
    // The TAVRINO text of the file that loaded, which tells the files apart.
    static std::string Loaded() {
        // Both sample files define error 2 in their TAVRINO part. The null check matters because a
        // std::string must not be built from a null pointer.
        return MessageText.errors[2] != nullptr ? MessageText.errors[2] : "(none)";
    }

    TempDir dir;
    std::string oldDir;
    std::vector<std::pair<std::string, std::string>> savedEnv;
};

// One row of the table: the config.dez to write, the files to add beside the valid English one,
// and the expected text and console output. An absent config.dez and an empty one differ: the
// first gives the default language, the second an empty name and so a search for ".ost".
struct SelectCase {
    const char* what;
    std::optional<std::string> config; // nullopt: no config.dez
    std::vector<std::pair<std::string, std::string>> files;
    std::string loaded;
    std::string console;
};

std::vector<SelectCase> SelectCases() {
    // A name is cut to 123 characters before ".ost" is added, giving a file name of 127. Sixth
    // lines of 126 and of 300 n's must both arrive at this same name.
    const std::string n123(123, 'n');
    const std::string longName = n123 + ".ost";
    return {
        {"sixth line french", Sixth("french"), {{"french.ost", French}}, "french tavrino", ""},
        {"sixth line with another extension",
         Sixth("french.txt"),
         {{"french.ost", French}},
         "french tavrino",
         ""},
        {"CR LF line ends",
         "1\r\n2\r\n3\r\n4\r\n5\r\nfrench.ost\r\n",
         {{"french.ost", French}},
         "french tavrino",
         ""},
        {"fewer than six lines: the last one",
         "remark\nfrench\n",
         {{"french.ost", French}},
         "french tavrino",
         ""},
        {"a last line without a line end",
         "remark\nfrench",
         {{"french.ost", French}},
         "french tavrino",
         ""},
        {"a line longer than 126 characters counts twice",
         "1\n2\n3\n4\n" + std::string(126, 'x') + "french\n",
         {{"french.ost", French}},
         "french tavrino",
         ""},
        {"a sixth line too long for the name is cut to 123 characters",
         Sixth(std::string(126, 'n')),
         {{longName, French}},
         "french tavrino",
         ""},
        {"a sixth line longer than a read is cut as well",
         Sixth(std::string(300, 'n')),
         {{longName, French}},
         "french tavrino",
         ""},
        {"trailing blanks stay in the name",
         Sixth("french  "),
         {{"french.ost", French}},
         "english tavrino",
         FellBack("french  .ost")},
        {"an empty sixth line", Sixth(""), {}, "english tavrino", FellBack(".ost")},
        {"an empty config.dez", "", {}, "english tavrino", FellBack(".ost")},
        {"no config.dez",
         std::nullopt,
         {},
         "english tavrino",
         "Could not find \"config.dez\".  Default language is English.\n"},
        {"the chosen file lacks TAVRINO",
         Sixth("french"),
         {{"french.ost", HeaderLine + "!\nGENERAL\nERRORS\n1\n\"fg\"\n"}},
         "english tavrino",
         "Unexpected End-Of-File french.ost while searching for section TAVRINO\nError at line 6\n"
         "Could not find a valid \"french.ost\" file.\nSearching for \"english.ost\" default file "
         ". . .\n"},
    };
}

TEST_F(LangSelectTest, ChoosesTheFileOrFallsBack) {
    for (const SelectCase& c : SelectCases()) {
        SCOPED_TRACE(c.what);
        // Files left from the row before could satisfy this one: a stale french.ost would hide a
        // fallback.
        Clear();
        Put("english.ost", English);
        if (c.config.has_value()) Put("config.dez", *c.config);
        for (const auto& [name, bytes] : c.files) Put(name, bytes);
        // Texts of the previous row are released and the console is emptied just before the call,
        // so both checks below see this row alone.
        Lang_Release();
        Headless::ClearConsole();
        // The result is 0 for a fallback as well, so only the loaded text and the console tell the
        // two apart.
        EXPECT_EQ(Lang_Select("Tavrino"), 0);
        EXPECT_EQ(Loaded(), c.loaded);
        EXPECT_EQ(Headless::ConsoleOut(), c.console);
    }
}

// french.ost has a GENERAL part but no TAVRINO part, so it fails after texts have been read. Error
// 3 exists only in that file; finding it null shows that nothing of the failed file is mixed into
// the English texts.
TEST_F(LangSelectTest, FallbackReplacesTheTextsOfTheFailedFile) {
    Put("english.ost", English);
    Put("config.dez", Sixth("french"));
    Put("french.ost",
        HeaderLine + "!\nGENERAL\nERRORS\n1\n\"french general\"\n3\n\"french three\"\n");
    EXPECT_EQ(Lang_Select("Tavrino"), 0);
    EXPECT_STREQ(MessageText.errors[1], "english general");
    EXPECT_EQ(MessageText.errors[3], nullptr);
}

// The extension is replaced in the file's own name only: "lang.dir/french.txt" leads to
// "lang.dir/french.ost", while a cut at the first dot would ask for "lang.ost".
TEST_F(LangSelectTest, DottedDirectoryKeepsItsDot) {
    Put("english.ost", English);
    Put("lang.dir/french.ost", LangFile("", "ERRORS\n2\n\"dotted french\"\n"));
    Put("config.dez", Sixth(dir.path + "/lang.dir/french.txt"));
    EXPECT_EQ(Lang_Select("Tavrino"), 0);
    EXPECT_EQ(Loaded(), "dotted french");
    EXPECT_EQ(Headless::ConsoleOut(), "");
}

TEST_F(LangSelectTest, UnopenableConfigFallsBackToEnglish) {
    Put("english.ost", English);
    // A directory of that name exists but cannot be read as a file, which brings out the "could
    // not open" message instead of "could not find".
    std::filesystem::create_directory(dir.File("config.dez"));
    EXPECT_EQ(Lang_Select("Tavrino"), 0);
    EXPECT_EQ(Loaded(), "english tavrino");
    EXPECT_EQ(Headless::ConsoleOut(),
              "Could not open \"config.dez\" for reading.  Default language is English.\n");
}

using LangSelectDeathTest = LangSelectTest;

// A name is looked up as written, then with its file part in lower case.
TEST_F(LangSelectTest, NameInAnotherCase) {
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, std::string>> files;
        std::string loaded;
    };
    // The row with both "french.ost" and "French.ost" fixes the order: the spelling as written
    // wins over lower case.
    const Case cases[] = {
        {"English", {}, "english tavrino"},
        {"ENGLISH", {}, "english tavrino"},
        {"French", {{"french.ost", French}}, "french tavrino"},
        {"French.TXT", {{"french.ost", French}}, "french tavrino"},
        {"French",
         {{"french.ost", French}, {"French.ost", LangFile("", "ERRORS\n2\n\"as written\"\n")}},
         "as written"},
        {"LANG.DIR/FRENCH", {{"LANG.DIR/french.ost", French}}, "french tavrino"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Clear();
        Put("english.ost", English);
        Put("config.dez", Sixth(c.line));
        for (const auto& [name, bytes] : c.files) Put(name, bytes);
        Lang_Release();
        Headless::ClearConsole();
        EXPECT_EQ(Lang_Select("Tavrino"), 0);
        EXPECT_EQ(Loaded(), c.loaded);
        // The empty console matters for the English rows, where the loaded text would be the same
        // after a fallback.
        EXPECT_EQ(Headless::ConsoleOut(), "");
    }
}

// The directory part keeps its case: only the file's own name is folded.
TEST_F(LangSelectTest, DirectoryKeepsItsCase) {
    Put("english.ost", English);
    // This counts on a file system that tells case apart; otherwise "LANG.DIR" would reach this
    // directory and French would load.
    Put("lang.dir/french.ost", French);
    Put("config.dez", Sixth("LANG.DIR/FRENCH"));
    EXPECT_EQ(Lang_Select("Tavrino"), 0);
    EXPECT_EQ(Loaded(), "english tavrino");
    EXPECT_EQ(Headless::ConsoleOut(), FellBack("LANG.DIR/FRENCH.ost"));
}

TEST_F(LangSelectDeathTest, EnglishInAnyCaseIsNotTriedTwice) {
    // The broken file's report appears once: the default is not tried again.
    Put("english.ost", Broken);
    Put("config.dez", Sixth("ENGLISH"));
    // The header report names the file that was opened, "english.ost", while the closing lines
    // keep the name as chosen, "ENGLISH.ost".
    EXPECT_EXIT(Lang_Select("Tavrino"), testing::ExitedWithCode(1),
                Exactly(BrokenReport + "Could not find a valid \"ENGLISH.ost\" file.\n"
                                       "No valid \"ENGLISH.ost\" language avaliable.\n"));
}

TEST_F(LangSelectDeathTest, BrokenEnglishChosen) {
    Put("english.ost", Broken);
    Put("config.dez", Sixth("english"));
    EXPECT_EXIT(Lang_Select("Tavrino"), testing::ExitedWithCode(1),
                Exactly(BrokenReport + "Could not find a valid \"english.ost\" file.\nNo valid "
                                       "\"english.ost\" language avaliable.\n"));
}

// Here two different files are tried, so the last line is the general "No language avaliable."
// without a file name, unlike the tests where English was the choice itself.
TEST_F(LangSelectDeathTest, FallbackFailsToo) {
    Put("english.ost", Broken);
    Put("config.dez", Sixth("french"));
    EXPECT_EXIT(Lang_Select("Tavrino"), testing::ExitedWithCode(1),
                Exactly(FellBack("french.ost") + BrokenReport +
                        "Could not find a valid \"english.ost\" file.\nNo language avaliable.\n"));
}

TEST_F(LangSelectDeathTest, NoConfigAndNoEnglish) {
    EXPECT_EXIT(
        Lang_Select("Tavrino"), testing::ExitedWithCode(1),
        Exactly(
            "Could not find \"config.dez\".  Default language is English.\n"
            "Could not find \"english.ost\" file.\n\nCould not find a valid \"english.ost\" file.\n"
            "No valid \"english.ost\" language avaliable.\n" +
            SearchedLine("the current directory")));
}

// The last line names every directory of the search list, in order.
TEST_F(LangSelectDeathTest, SearchedDirectoriesAreNamed) {
    // The expected list shows that a semicolon separates directories too, and that "/nowhere/one"
    // gains a closing slash. KORAM is set before Path_Init is called, and the program's own
    // directory comes ahead of the directories from KORAM.
    setenv("KORAM", "/nowhere/one;/nowhere/two/", 1);
    Path_Init("/nowhere/bin/tavrino");
    Put("config.dez", Sixth("french"));
    EXPECT_EXIT(
        Lang_Select("Tavrino"), testing::ExitedWithCode(1),
        Exactly(
            FellBack("french.ost") +
            "Could not find \"english.ost\" file.\n\nCould not find a valid \"english.ost\" file.\n"
            "No language avaliable.\n" +
            SearchedLine("the current directory, /nowhere/bin/, /nowhere/one/, /nowhere/two/")));
    // The exit happens in a child process, so the variable is still set here. The fixture does not
    // save KORAM, and later tests would inherit it.
    unsetenv("KORAM");
}

// A valid english.ost is present, yet the expected text has no fallback message: running out of
// memory ends the program at once. The failure is armed inside the statement, so it stays in the
// child process.
TEST_F(LangSelectDeathTest, MemoryRunsOutOnTheChosenFile) {
    Put("english.ost", English);
    Put("french.ost", French);
    Put("config.dez", Sixth("french"));
    EXPECT_EXIT(
        {
            Headless::FailAllocation(1, true);
            Lang_Select("Tavrino");
        },
        testing::ExitedWithCode(1), Exactly("Insufficient memory to load language file.\n"));
}

// With french.ost absent, its fallback text is printed first and the allocation fails while
// english.ost is being loaded.
TEST_F(LangSelectDeathTest, MemoryRunsOutOnTheFallback) {
    Put("english.ost", English);
    Put("config.dez", Sixth("french"));
    EXPECT_EXIT(
        {
            Headless::FailAllocation(1, true);
            Lang_Select("Tavrino");
        },
        testing::ExitedWithCode(1),
        Exactly(FellBack("french.ost") + "Insufficient memory to load language file.\n"));
}

} // namespace
