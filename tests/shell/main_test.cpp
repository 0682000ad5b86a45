// The whole run, from the command line to the exit code, in a child process
// per case; the exit report tells the parent what the screen went through.
#include "base/path.h"
#include "help/help.h"
#include "lang/lang.h"
#include "screen/video.h"
#include "shell/exit_report.h"
#include "shell/shell.h"
#include "shell/shell_support.h"
#include "support/fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::ExitedWithCode;

constexpr uint8_t Esc = 27, EscScan = 1, Enter = 13, EnterScan = 28;

std::string FixtureText(const std::string& name) {
    std::ifstream in(FixturePath("shell/" + name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string Restored =
    "exit: mode=3 cursor=6,7 speaker=off screen=blank background=closed dry=0 left=0\n";

class ShellMainTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (const char* name : {"english.ost", "config.dez"}) {
            dir.Write(name, FixtureText(name));
        }
    }
    void AddHelpFile() { dir.Write("tavrino.hlp", FixtureText("mini.hlp")); }

    // Runs the program in the scratch directory; call inside EXPECT_EXIT.
    [[noreturn]] void Run(std::vector<std::string> args, std::vector<std::string> probes = {}) {
        if (chdir(dir.path.c_str()) != 0) std::abort();
        unsetenv("KORAM");
        ExitReport_Install(std::move(probes));
        static std::vector<std::string> storage;
        static std::vector<char*> argv;
        storage = {"tavrino"};
        storage.insert(storage.end(), args.begin(), args.end());
        for (auto& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        Shell_Main(static_cast<int>(storage.size()), argv.data());
    }

    // How many allocations the start-up makes before the screen and before the
    // title window, counted in this process on the same files.
    struct Counts {
        long beforeScreen;
        long beforeTitle;
    };
    Counts CountStartAllocations(int startMode) {
        ScopedCwd cwd(dir.path);
        ScopedEnv env("KORAM", nullptr);
        Headless::Reset();
        Headless::SetStartMode(startMode, 0);
        Path_Init("tavrino");
        Lang_Select("Tavrino");
        Counts counts{Headless::Allocations(), 0};
        Scr_Init();
        InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                          MessageText.errors, 1, 11, 12, 13);
        counts.beforeTitle = Headless::Allocations();
        Scr_Close();
        Lang_Release();
        Headless::Reset();
        VideoState = VideoRecord{};
        return counts;
    }

    TempDir dir;
};

// The frame of the title window on 80 columns, the title centred on row 0 and
// the notice on row 23.
const std::string Title80 = "title row 0: \\[#{35} Tavrino #{36}\\]\n"
                            "title row 1: \\[# {78}#\\]\n"
                            "title row 22: \\[# {78}#\\]\n"
                            "title row 23: \\[# {23}Enter opens an item, Esc leaves {24}#\\]\n"
                            "title row 24: \\[#{80}\\]\n"
                            "title attr: 4e\n";

TEST_F(ShellMainTest, NoArgumentsShowTheTitleAndTopMenuEscEndsWithZero) {
    AddHelpFile();
    EXPECT_EXIT(
        {
            Headless::PushKey(Esc, EscScan);
            Run({}, {"Top menu"});
        },
        ExitedWithCode(0), "^\n" + Restored + Title80 + "seen: Top menu\n$");
}

TEST_F(ShellMainTest, FortyColumnModeKeepsTheNoticeInsideTheFrame) {
    AddHelpFile();
    EXPECT_EXIT(
        {
            Headless::PushKey(Esc, EscScan);
            Run({"-V1"});
        },
        ExitedWithCode(0),
        "^\n" + Restored +
            "title row 0: \\[#{15} Tavrino #{16}\\]\n"
            "title row 1: \\[# {38}#\\]\n"
            "title row 22: \\[# {38}#\\]\n"
            "title row 23: \\[# {3}Enter opens an item, Esc leaves {4}#\\]\n"
            "title row 24: \\[#{40}\\]\n");
}

// On a larger terminal the title window frames all of it and the notice
// stays on the row above the bottom frame; -V3 keeps the 80x25 picture.
TEST_F(ShellMainTest, TitleFramesTheWholeTerminal) {
    AddHelpFile();
    struct Case {
        int rows, cols;
        std::vector<std::string> args;
        std::string title;
    };
    auto frame = [](int rows, int cols) {
        auto n = [](int v) { return std::to_string(v); };
        int left = (cols - 9) / 2;
        int notice = (cols - 31) / 2;
        return "title row 0: \\[#{" + n(left) + "} Tavrino #{" + n(cols - 9 - left) + "}\\]\n" +
               "title row 1: \\[# {" + n(cols - 2) + "}#\\]\n" + "title row " + n(rows - 3) +
               ": \\[# {" + n(cols - 2) + "}#\\]\n" + "title row " + n(rows - 2) + ": \\[# {" +
               n(notice - 1) + "}Enter opens an item, Esc leaves {" + n(cols - notice - 32) +
               "}#\\]\n" + "title row " + n(rows - 1) + ": \\[#{" + n(cols) + "}\\]\n" +
               "title attr: 4e\n";
    };
    ASSERT_EQ(frame(25, 80), Title80);
    const Case cases[] = {
        {40, 120, {}, frame(40, 120)},
        {60, 200, {}, frame(60, 200)},
        {60, 200, {"-V3"}, Title80},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                Headless::SetTerminalSize(c.rows, c.cols);
                Headless::PushKey(Esc, EscScan);
                Run(c.args, {"Top menu"});
            },
            ExitedWithCode(0), "^\n" + Restored + c.title + "seen: Top menu\n$")
            << c.cols << "x" << c.rows << (c.args.empty() ? "" : " -V3");
    }
}

TEST_F(ShellMainTest, ScreenNameShowsThatScreenAloneWhereverTheOptionStands) {
    AddHelpFile();
    const std::vector<std::vector<std::string>> lines = {
        {"Alpha"}, {"Alpha", "-V3"}, {"-V3", "Alpha"}, {"Alpha", "further", "ignored"}};
    for (const auto& args : lines) {
        EXPECT_EXIT(
            {
                Headless::PushKey(Esc, EscScan);
                Run(args, {"The alpha page.", "Top menu"});
            },
            ExitedWithCode(0), "^\n" + Restored + Title80 + "seen: The alpha page\\.\n$")
            << args[0] << " ... (" << args.size() << " arguments)";
    }
}

TEST_F(ShellMainTest, UnknownScreenNameIsReportedAndEndsWithZero) {
    AddHelpFile();
    EXPECT_EXIT(
        {
            Headless::PushKey(Enter, EnterScan);
            Run({"Nothing"}, {"M18 Nothing not in tavrino.hlp"});
        },
        ExitedWithCode(0), Restored + Title80 + "seen: M18 Nothing not in tavrino\\.hlp\n$");
}

TEST_F(ShellMainTest, BadOptionIsReportedOnTheConsoleBeforeAnyScreen) {
    AddHelpFile();
    struct Case {
        std::vector<std::string> args;
        std::string console;
    };
    const Case cases[] = {
        {{"-Vx"}, "E14 bad command line\n"},
        {{"-V33"}, "M4 mode 33\nE14 bad command line\n"},
        {{"Alpha", "-V-1"}, "M4 mode -1\nE14 bad command line\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(Run(c.args), ExitedWithCode(1),
                    "^" + c.console +
                        "\nexit: mode=3 cursor=none speaker=untouched screen=none "
                        "background=closed dry=0 left=0\n"
                        "title: never shown\n$")
            << c.args.back();
    }
}

// Any other bad option names itself and --help, also before the screen, and
// with no usage text.
TEST_F(ShellMainTest, OtherBadOptionsAreAnsweredBeforeAnyScreen) {
    AddHelpFile();
    EXPECT_EXIT(Run({"Alpha", "--bogus", "-V3"}), ExitedWithCode(1),
                "^tavrino: unrecognized option '--bogus'\n"
                "Try 'tavrino --help' for more information\\.\n"
                "\nexit: mode=3 cursor=none speaker=untouched screen=none "
                "background=closed dry=0 left=0\n"
                "title: never shown\n$");
}

// A page asked for while standard output is not a terminal is printed as
// --dump prints it; the screen is never taken. Without a NAME, or with
// --find, the viewer runs as ever.
TEST_F(ShellMainTest, ANamedPageIntoAPipeIsPrintedNotShown) {
    AddHelpFile();
    EXPECT_EXIT(
        {
            Headless::SetStdoutTerminal(false);
            Run({"Alpha"});
        },
        ExitedWithCode(0),
        "^The alpha page\\.\n\nexit: mode=3 cursor=none speaker=untouched screen=none "
        "background=closed dry=0 left=0\ntitle: never shown\n$");
    EXPECT_EXIT(
        {
            Headless::SetStdoutTerminal(false);
            Run({"Nothing"});
        },
        ExitedWithCode(1), "has no screen named \"Nothing\"");
    EXPECT_EXIT(
        {
            Headless::SetStdoutTerminal(false);
            Headless::PushKey(Esc, EscScan);
            Run({}, {"Top menu"});
        },
        ExitedWithCode(0), "seen: Top menu\n$");
}

TEST_F(ShellMainTest, MissingHelpFileShowsItsMessageAndEndsWithOne) {
    EXPECT_EXIT(
        {
            Headless::PushKey(Enter, EnterScan);
            Run({}, {"E11 tavrino.hlp not found"});
        },
        ExitedWithCode(1), "^\n" + Restored + Title80 + "seen: E11 tavrino\\.hlp not found\n$");
}

TEST_F(ShellMainTest, BreakAtTheMenuBlanksTheScreenAndEndsWithOne) {
    AddHelpFile();
    EXPECT_EXIT(
        {
            Headless::PushBreak();
            Run({}, {"Top menu"});
        },
        ExitedWithCode(1), "^\n" + Restored + Title80 + "seen: Top menu\n$");
    EXPECT_EXIT(
        {
            Headless::PushKey(3, 46); // Ctrl-C
            Run({}, {"Top menu"});
        },
        ExitedWithCode(1), "^\n" + Restored + Title80 + "seen: Top menu\n$");
}

TEST_F(ShellMainTest, NoMemoryForTheScreenEndsWithTheOutOfMemoryReport) {
    AddHelpFile();
    Counts counts = CountStartAllocations(3);
    EXPECT_EXIT(
        {
            Headless::FailAllocation(counts.beforeScreen + 1);
            Run({});
        },
        ExitedWithCode(1),
        "^\nOut of Memory\\.     \n\nMemory available = [0-9]+\\.    \n"
        "Number of 4000 byte blocks left = [0-9]+\\.    \nexit: .*screen=none");
}

TEST_F(ShellMainTest, NoMemoryForTheTitleWindowShowsErrorThreeAndKeepsTheMode) {
    AddHelpFile();
    Counts counts = CountStartAllocations(2);
    EXPECT_EXIT(
        {
            Headless::SetStartMode(2, 0);
            Headless::FailAllocation(counts.beforeTitle + 1);
            Headless::PushKey(Enter, EnterScan);
            Run({"-V3"}, {"E3 no title window"});
        },
        ExitedWithCode(1),
        "^\nexit: mode=3 cursor=6,7 speaker=untouched screen=[a-z]+ background=open dry=0 left=0\n"
        "title: never shown\nseen: E3 no title window\n$");
}

// A help file per language beside tavrino.hlp: the chosen language's opens,
// ll_CC before ll; where there is none for a language other than English the
// English one opens with the notice above its intro; -f opens exactly FILE.
std::string IntroHelp(const std::string& words) {
    return "Help\n::INTRO\nWelcome\n" + words +
           "\n::MENU\nTop menu\nLeave\nAlpha\n::SCREEN\n"
           "Alpha\nThe alpha page.\n::END\n";
}

TEST_F(ShellMainTest, HelpFileOfTheChosenLanguage) {
    dir.Write("tavrino.hlp", IntroHelp("The English help."));
    dir.Write("tavrino.el.hlp", IntroHelp("The Greek help."));
    dir.Write("tavrino.el_GR.hlp", IntroHelp("The el_GR help."));
    dir.Write("other.hlp", IntroHelp("The other help."));
    // Greek texts are the fixture's English ones under another name.
    dir.Write("languages", "el elfix\n");
    dir.Write("elfix.ost", FixtureText("english.ost"));
    struct Case {
        std::vector<std::string> args;
        const char* lang; // LANG, or null
        std::string seen;
    };
    const std::string notice = "This help is not available in \"";
    const Case cases[] = {
        {{}, nullptr, "seen: The English help\\.\n"},
        {{"-L", "el"}, nullptr, "seen: The Greek help\\.\n"},
        {{"-L", "el_GR"}, nullptr, "seen: The el_GR help\\.\n"},
        {{"-L", "el_CY"}, nullptr, "seen: The Greek help\\.\n"},
        {{"-L", "en"}, "el_GR.UTF-8", "seen: The English help\\.\n"},
        {{}, "de_DE.UTF-8", "seen: The English help\\.\nseen: This help is not available in \"\n"},
        {{"-f", "other.hlp"}, "el_GR", "seen: The other help\\.\n"},
        {{"-f", "tavrino.hlp", "-L", "el"}, nullptr, "seen: The English help\\.\n"},
    };
    // config.dez of the fixture names english: this one leaves it to the locale.
    dir.Write("config.dez", "1\n2\n3\n4\n5\n@locale\n");
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                unsetenv("LANGUAGE");
                unsetenv("LC_ALL");
                unsetenv("LC_MESSAGES");
                if (c.lang != nullptr) {
                    setenv("LANG", c.lang, 1);
                } else {
                    unsetenv("LANG");
                }
                Headless::PushKey(Enter, EnterScan);
                Headless::PushKey(Esc, EscScan);
                Run(c.args, {"The English help.", "The Greek help.", "The el_GR help.",
                             "The other help.", notice});
            },
            ExitedWithCode(0), "^\n" + Restored + Title80 + c.seen + "$")
            << (c.args.empty() ? "" : c.args.back()) << " LANG=" << (c.lang ? c.lang : "");
    }
}

// The notice in the language file's own words; a help file without an intro
// page shows it in the title window's frame, on the row above its own line.
TEST_F(ShellMainTest, FallbackNoticeInTheLanguageFilesWords) {
    AddHelpFile();
    dir.Write("config.dez", "1\n2\n3\n4\n5\nlocal\n");
    std::string local = FixtureText("english.ost");
    local = local.substr(0, local.rfind("END")) + "80\n\"no help in %s here\"\nEND\n";
    dir.Write("local.ost", local);
    EXPECT_EXIT(
        {
            Headless::PushKey(Esc, EscScan);
            Run({}, {"no help in local here", "Top menu"});
        },
        ExitedWithCode(0),
        "^\n" + Restored + Title80 + "seen: no help in local here\nseen: Top menu\n$");
}

} // namespace
