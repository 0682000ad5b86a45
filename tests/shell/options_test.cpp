/*
 * Drives the option scanner with tables of argument lists and checks what it leaves behind. A
 * typical case builds an argv, calls Opt_Parse, then compares the result code, the shortened argv,
 * the global Options and VideoState records, and the console text. One test calls Opt_Scan with a
 * record of its own instead, and the last two hold the help text and the shell completion against
 * Opt_Table. The globals and the captured console outlive a single case, so a loop resets or
 * clears what would otherwise leak into its next comparison.
 */
#include "base/str.h"
#include "lang/lang.h"
#include "screen/video.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "support/fixture.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class OptionsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Gives message 4 a wording of the test's own, with one %d for the refused number. Seeing
        // "mode 33 refused" on the console then proves the text was looked up and not built in.
        MessageText.messages[4] = Str_Dup("mode %d refused");
    }
};

struct OptCase {
    std::vector<std::string> args; // after the program's name
    int result;
    // Compared only when result is 0; the rows that fail merely fill it in.
    std::vector<std::string> kept; // the first argc entries after the scan
    // Compared on failure too: -V3 followed by -V40 is refused, yet leaves 3 behind.
    int mode;                      // requestedMode afterwards
    std::string console;
};

// Lies outside the modes the scanner accepts, since 33 is already refused, so finding it
// afterwards means that no option stored a mode.
constexpr int NoMode = 100;

TEST_F(OptionsTest, ScanKeepsArgumentsAndReadsTheModeOption) {
    // A V without digits stores 0, and a later V wins even inside one argument, so -V3V7 gives 7
    // and -v3V gives 0. A number is stored before the next letter is looked at: -V3x fails but
    // leaves 3, and -Vx3 leaves 0. A number out of range is not stored, and one too long for an
    // int is reported as 2147483647. A lone dash is dropped from argv.
    const OptCase cases[] = {
        {{}, 0, {"tavrino"}, NoMode, ""},
        {{"-V3"}, 0, {"tavrino"}, 3, ""},
        {{"-v7"}, 0, {"tavrino"}, 7, ""},
        {{"-V0"}, 0, {"tavrino"}, 0, ""},
        {{"-V32"}, 0, {"tavrino"}, 32, ""},
        {{"-V12"}, 0, {"tavrino"}, 12, ""},
        {{"-V+5"}, 0, {"tavrino"}, 5, ""},
        {{"-V"}, 0, {"tavrino"}, 0, ""},
        {{"-"}, 0, {"tavrino"}, NoMode, ""},
        {{"-V3V7"}, 0, {"tavrino"}, 7, ""},
        {{"-v3V"}, 0, {"tavrino"}, 0, ""},
        {{"-V1", "-V2"}, 0, {"tavrino"}, 2, ""},
        {{"NAME", "-V3"}, 0, {"tavrino", "NAME"}, 3, ""},
        {{"-V3", "NAME"}, 0, {"tavrino", "NAME"}, 3, ""},
        {{"a", "-V1", "b", "-", "c"}, 0, {"tavrino", "a", "b", "c"}, 1, ""},
        {{"-V33"}, -1, {"tavrino"}, NoMode, "mode 33 refused\n"},
        {{"-V-1"}, -1, {"tavrino"}, NoMode, "mode -1 refused\n"},
        {{"-V3", "-V40"}, -1, {"tavrino"}, 3, "mode 40 refused\n"},
        {{"-V99999999999999999999"}, -1, {"tavrino"}, NoMode, "mode 2147483647 refused\n"},
        {{"-V3x"}, -1, {"tavrino"}, 3, ""},
        {{"-Vx3"}, -1, {"tavrino"}, 0, ""},
    };
    for (const auto& c : cases) {
        std::string label = "args:";
        for (const auto& a : c.args) label += " " + a;
        // The strings live here and argv only points into them, so storage must be complete before
        // the first pointer is taken; growing it later could move the characters.
        std::vector<std::string> storage = {"tavrino"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        // VideoState is global. Without this reset the lone dash would find the 0 stored by the
        // bare -V before it, not NoMode.
        VideoState.requestedMode = NoMode;
        Headless::ClearConsole();

        EXPECT_EQ(Opt_Parse(&argc, argv.data()), c.result) << label;
        EXPECT_EQ(VideoState.requestedMode, c.mode) << label;
        EXPECT_EQ(Headless::ConsoleOut(), c.console) << label;
        if (c.result != 0) continue;
        // Stops the test on a mismatch, because the loop below indexes kept up to argc and would
        // run past its end if argc were too large.
        ASSERT_EQ(argc, static_cast<int>(c.kept.size())) << label;
        for (int i = 0; i < argc; ++i)
            EXPECT_STREQ(argv[i], c.kept[i].c_str()) << label << " entry " << i;
    }
}

// argv as the program receives it: its name, the arguments, a null entry.
struct Argv {
    // Copies all arguments before taking any address, as in the first test. The pointers refer to
    // this object's own strings, so a copied Argv would still point into the one it was copied
    // from.
    explicit Argv(const std::vector<std::string>& args) : storage{"tavrino"} {
        storage.insert(storage.end(), args.begin(), args.end());
        for (auto& a : storage) pointers.push_back(a.data());
        pointers.push_back(nullptr);
    }
    // Leaves out the closing null entry, as main's own argc does.
    int argc() const { return static_cast<int>(storage.size()); }
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

// The brackets show where each argument ends: --find with the value "x y" reads "args: [--find] [x
// y]", and an empty argument stays visible as [].
std::string Label(const std::vector<std::string>& args) {
    std::string label = "args:";
    for (const auto& a : args) label += " [" + a + "]";
    return label;
}

const std::string Try = "Try 'tavrino --help' for more information.\n";

// Every option but the classic -V is answered as GNU tools answer, on
// standard error, naming the argument at fault and --help.
TEST_F(OptionsTest, BadOptionsNameTheFaultAndPointAtHelp) {
    struct BadCase {
        std::vector<std::string> args;
        int result;
        std::string err;
    };
    // An unknown option is quoted whole, value included, while an ambiguous one is quoted as typed
    // but without its value, so --f=x is answered as '--f'. A shortened form that fits one option
    // is answered with the full name: --fin becomes '--find'. A letter of two bytes in UTF-8 has
    // to be quoted whole, not cut after its first byte.
    const BadCase cases[] = {
        {{"--bogus"}, Opt_BadOther, "tavrino: unrecognized option '--bogus'\n" + Try},
        {{"--bogus=3"}, Opt_BadOther, "tavrino: unrecognized option '--bogus=3'\n" + Try},
        {{"--V3"}, Opt_BadOther, "tavrino: unrecognized option '--V3'\n" + Try},
        {{"--=x"}, Opt_BadOther, "tavrino: unrecognized option '--=x'\n" + Try},
        {{"--find"}, Opt_BadOther, "tavrino: option '--find' requires an argument\n" + Try},
        {{"--fin"}, Opt_BadOther, "tavrino: option '--find' requires an argument\n" + Try},
        {{"NAME", "--dump"}, Opt_BadOther, "tavrino: option '--dump' requires an argument\n" + Try},
        {{"-f"}, Opt_BadOther, "tavrino: option requires an argument -- 'f'\n" + Try},
        {{"-h"}, Opt_BadOther, "tavrino: invalid option -- 'h'\n" + Try},
        {{"-X"}, Opt_BadOther, "tavrino: invalid option -- 'X'\n" + Try},
        {{"-\xce\xa9"}, Opt_BadOther, "tavrino: invalid option -- '\xce\xa9'\n" + Try},
        {{"--fi"},
         Opt_BadOther,
         "tavrino: option '--fi' is ambiguous; possibilities: '--file' '--find'\n" + Try},
        {{"--f=x"},
         Opt_BadOther,
         "tavrino: option '--f' is ambiguous; possibilities: '--file' '--find'\n" + Try},
        {{"--list=yes"},
         Opt_BadOther,
         "tavrino: option '--list' doesn't allow an argument\n" + Try},
        {{"--he=1"}, Opt_BadOther, "tavrino: option '--help' doesn't allow an argument\n" + Try},
        {{"--width=x"}, Opt_BadOther, "tavrino: invalid argument 'x' for '--width'\n" + Try},
        {{"--width", "2"}, Opt_BadOther, "tavrino: invalid argument '2' for '--width'\n" + Try},
        {{"--width=1001"}, Opt_BadOther, "tavrino: invalid argument '1001' for '--width'\n" + Try},
        {{"--file="}, Opt_BadOther, "tavrino: invalid argument '' for '--file'\n" + Try},
        {{"--reference="}, Opt_BadOther, "tavrino: invalid argument '' for '--reference'\n" + Try},
        {{"--language="}, Opt_BadOther, "tavrino: invalid argument '' for '--language'\n" + Try},
        {{"-L"}, Opt_BadOther, "tavrino: option requires an argument -- 'L'\n" + Try},
        {{"--l"},
         Opt_BadOther,
         "tavrino: option '--l' is ambiguous; possibilities: '--language' '--list'\n" + Try},
        // The first fault is the one answered.
        {{"--bogus", "-h"}, Opt_BadOther, "tavrino: unrecognized option '--bogus'\n" + Try},
        {{"-V3", "--nope"}, Opt_BadOther, "tavrino: unrecognized option '--nope'\n" + Try},
        // The classic answers are the caller's: the usage text, after the
        // mode's own line for a number out of range.
        {{"-V33"}, Opt_BadClassic, ""},
        {{"-Vq"}, Opt_BadClassic, ""},
        {{"-V40", "--bogus"}, Opt_BadClassic, ""},
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        int argc = a.argc();
        Headless::ClearConsole();
        EXPECT_EQ(Opt_Parse(&argc, a.pointers.data()), c.result) << Label(c.args);
        // Only standard error is compared. For -V33 the mode's own line goes to standard output,
        // which is why the classic rows expect nothing here.
        EXPECT_EQ(Headless::ConsoleErr(), c.err) << Label(c.args);
    }
}

// The answers come from the language file where it has them.
TEST_F(OptionsTest, BadOptionAnswersComeFromTheLanguageFile) {
    // The %s receives the argument with its dashes. The expected lines carry no program name, so
    // nothing may be put in front of a text taken from these slots.
    MessageText.messages[OptText_Unknown] = Str_Dup("unknown: %s");
    MessageText.messages[OptText_TryHelp] = Str_Dup("see --help");
    Argv a({"--bogus"});
    int argc = a.argc();
    Headless::ClearConsole();
    EXPECT_EQ(Opt_Parse(&argc, a.pointers.data()), Opt_BadOther);
    EXPECT_EQ(Headless::ConsoleErr(), "unknown: --bogus\nsee --help\n");
}

// Abbreviations, values in the same argument or the next one, "--" and "-"
// as a value; what each leaves in the record and in argv.
TEST_F(OptionsTest, OptionsTakeTheirValuesInEveryForm) {
    struct GoodCase {
        std::vector<std::string> args;
        std::string file, find, dump, reference;
        OptMode mode;
        int width;
        std::vector<std::string> kept;
    };
    const OptMode View = OptMode::View;
    // An option that needs a value takes the next argument even if it looks like an option, so -f
    // --list names a file and the mode stays View. An empty value is accepted for --dump, though
    // --file refuses one. Of --list and --check the later decides the mode. The "--" itself is
    // removed, and what follows it is kept as it stands.
    const GoodCase cases[] = {
        {{"-fdraft.hlp"}, "draft.hlp", "", "", "", View, 80, {"tavrino"}},
        {{"-f", "draft.hlp", "Alpha"}, "draft.hlp", "", "", "", View, 80, {"tavrino", "Alpha"}},
        {{"--file=a.hlp"}, "a.hlp", "", "", "", View, 80, {"tavrino"}},
        {{"--fil", "a.hlp"}, "a.hlp", "", "", "", View, 80, {"tavrino"}},
        {{"-f", "-"}, "-", "", "", "", View, 80, {"tavrino"}},
        {{"-f-"}, "-", "", "", "", View, 80, {"tavrino"}},
        {{"-f", "--list"}, "--list", "", "", "", View, 80, {"tavrino"}},
        {{"--fin=x y"}, "", "x y", "", "", View, 80, {"tavrino"}},
        {{"--find", "-V3"}, "", "-V3", "", "", View, 80, {"tavrino"}},
        {{"--du", "Beta gamma"}, "", "", "Beta gamma", "", OptMode::Dump, 80, {"tavrino"}},
        {{"--dump="}, "", "", "", "", OptMode::Dump, 80, {"tavrino"}},
        {{"--li"}, "", "", "", "", OptMode::List, 80, {"tavrino"}},
        {{"--c", "--w=120", "--ref", "en.ost", "x.hlp"},
         "",
         "",
         "",
         "en.ost",
         OptMode::Check,
         120,
         {"tavrino", "x.hlp"}},
        {{"--check", "--", "-dash.hlp", "--list"},
         "",
         "",
         "",
         "",
         OptMode::Check,
         80,
         {"tavrino", "-dash.hlp", "--list"}},
        {{"--list", "--check"}, "", "", "", "", OptMode::Check, 80, {"tavrino"}},
        {{"--file", "a", "-f", "b"}, "b", "", "", "", View, 80, {"tavrino"}},
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        int argc = a.argc();
        Headless::ClearConsole();
        // Options is not reset here between rows, so each parse has to start from the defaults:
        // the row after the one with --w=120 expects a width of 80 again.
        ASSERT_EQ(Opt_Parse(&argc, a.pointers.data()), 0)
            << Label(c.args) << " " << Headless::ConsoleErr();
        EXPECT_EQ(Options.file, c.file) << Label(c.args);
        EXPECT_EQ(Options.findText, c.find) << Label(c.args);
        // The flag is derived from the text, so a row with an empty find text always expects it to
        // be off.
        EXPECT_EQ(Options.find, !c.find.empty()) << Label(c.args);
        EXPECT_EQ(Options.dumpName, c.dump) << Label(c.args);
        EXPECT_EQ(Options.reference, c.reference) << Label(c.args);
        EXPECT_EQ(Options.mode, c.mode) << Label(c.args);
        EXPECT_EQ(Options.width, c.width) << Label(c.args);
        ASSERT_EQ(argc, static_cast<int>(c.kept.size())) << Label(c.args);
        for (int i = 0; i < argc; ++i) EXPECT_EQ(a.pointers[i], c.kept[i]) << Label(c.args);
        // The shortened argv needs a new null at its end. For -f draft.hlp Alpha argc drops from 4
        // to 2, and entry 2, which held draft.hlp, must now be null.
        EXPECT_EQ(a.pointers[argc], nullptr) << Label(c.args);
    }
}

// -L and --language in each form; the last one given wins.
TEST_F(OptionsTest, LanguageTakesItsValueInEveryForm) {
    struct LanguageCase {
        std::vector<std::string> args;
        std::string language;
    };
    // The empty row follows one that chose ja, so it also shows that a language does not carry
    // over from the parse before.
    const LanguageCase cases[] = {
        {{"-L", "el"}, "el"},           {{"-Lel_GR"}, "el_GR"},       {{"--language=ja"}, "ja"},
        {{"--lang", "greek"}, "greek"}, {{"-L", "el", "-Lja"}, "ja"}, {{}, ""},
        {{"-L", "-V3"}, "-V3"},
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        int argc = a.argc();
        ASSERT_EQ(Opt_Parse(&argc, a.pointers.data()), 0) << Label(c.args);
        EXPECT_EQ(Options.language, c.language) << Label(c.args);
        // The value has to leave argv together with its option, or it would be taken for a screen
        // name.
        EXPECT_EQ(argc, 1) << Label(c.args);
    }
}

// --info takes a NAME after it unless what follows is an option; without one
// it names the dir file.
TEST_F(OptionsTest, InfoTakesItsNameOnlyWhenOneFollows) {
    struct InfoCase {
        std::vector<std::string> args;
        std::string name;
        std::vector<std::string> operands;
        OptMode mode;
    };
    // Unlike -f, --info does not take a following argument that starts with a dash: --info --list
    // leaves the name empty and switches to List. A "--" is not taken either, so the -x after it
    // becomes an operand. Only one name is taken; "sort invocation" after coreutils stays an
    // operand.
    const InfoCase cases[] = {
        {{"--info"}, "", {}, OptMode::View},
        {{"--info", "coreutils"}, "coreutils", {}, OptMode::View},
        {{"--info", "coreutils", "sort invocation"},
         "coreutils",
         {"sort invocation"},
         OptMode::View},
        {{"--info", "--list"}, "", {}, OptMode::List},
        {{"-i", "grep", "--list"}, "grep", {}, OptMode::List},
        {{"-igrep"}, "grep", {}, OptMode::View},
        {{"--info=sed", "s"}, "sed", {"s"}, OptMode::View},
        {{"--inf", "sed"}, "sed", {}, OptMode::View},
        {{"-i", "--", "-x"}, "", {"-x"}, OptMode::View},
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        int argc = a.argc();
        ASSERT_EQ(Opt_Parse(&argc, a.pointers.data()), 0) << Label(c.args);
        // Tells --info without a name apart from no --info at all, since infoName is empty in
        // both.
        EXPECT_TRUE(Options.info) << Label(c.args);
        EXPECT_EQ(Options.infoName, c.name) << Label(c.args);
        EXPECT_EQ(Options.mode, c.mode) << Label(c.args);
        // Copies the entries after the program's name; with argc at 1 the range is empty.
        std::vector<std::string> operands(a.pointers.data() + 1, a.pointers.data() + argc);
        EXPECT_EQ(operands, c.operands) << Label(c.args);
    }
}

// --resume (-r, also among other letters) and --no-state are flags; their
// shortened forms are shared with the options that start alike.
TEST_F(OptionsTest, ResumeAndNoStateAreFlags) {
    struct FlagCase {
        std::vector<std::string> args;
        bool resume;
        bool noState;
    };
    // The shortest forms used here are just long enough to be unique: --res rules out --reference,
    // and --no-s rules out --no-mouse.
    const FlagCase cases[] = {
        {{"--resume"}, true, false},        {{"-r"}, true, false},
        {{"--res"}, true, false},           {{"-r", "-V3"}, true, false},
        {{"--no-state"}, false, true},      {{"--no-s"}, false, true},
        {{"-r", "--no-state"}, true, true}, {{"NAME"}, false, false},
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        int argc = a.argc();
        ASSERT_EQ(Opt_Parse(&argc, a.pointers.data()), 0) << Label(c.args);
        EXPECT_EQ(Options.resume, c.resume) << Label(c.args);
        EXPECT_EQ(Options.noState, c.noState) << Label(c.args);
    }
    struct BadFlag {
        std::vector<std::string> args;
        std::string err;
    };
    // The texts are compared whole, so the order in which the possibilities are listed counts as
    // well.
    const BadFlag bad[] = {
        {{"--re"},
         "tavrino: option '--re' is ambiguous; possibilities: '--resume' '--reference'\n"},
        {{"--no"},
         "tavrino: option '--no' is ambiguous; possibilities: '--no-mouse' '--no-state'\n"},
        {{"--resume=1"}, "tavrino: option '--resume' doesn't allow an argument\n"},
    };
    for (const auto& c : bad) {
        Argv a(c.args);
        int argc = a.argc();
        Headless::ClearConsole();
        EXPECT_EQ(Opt_Parse(&argc, a.pointers.data()), Opt_BadOther) << Label(c.args);
        EXPECT_EQ(Headless::ConsoleErr(), c.err + Try) << Label(c.args);
    }
}

// --help and --version are answered whatever else the line holds, the first
// of them given; as a value they are only a value.
TEST_F(OptionsTest, HelpAndVersionAreSeenPastAFault) {
    struct AnswerCase {
        std::vector<std::string> args;
        OptId answer;
    };
    // End stands for no answer: after --find the word --help is a value, and after "--" it is an
    // operand. -X and --bogus are faults, yet the scan must go on past them to find the answer.
    const AnswerCase cases[] = {
        {{"-X", "--help"}, OptId::Help},           {{"--bogus", "--vers"}, OptId::Version},
        {{"--version", "--help"}, OptId::Version}, {{"--h"}, OptId::Help},
        {{"--find", "--help"}, OptId::End},        {{"--", "--help"}, OptId::End},
    };
    for (const auto& c : cases) {
        Argv a(c.args);
        // A new record for each row, so an answer found earlier cannot pass for this one.
        OptRecord r;
        Opt_Scan(a.argc(), a.pointers.data(), &r);
        EXPECT_EQ(r.answer, c.answer) << Label(c.args);
    }
}

// The option lines of --help come from the table: every option once, at the
// start of its own line.
TEST_F(OptionsTest, HelpListsEveryOptionOfTheTable) {
    std::string help = Opt_HelpText();
    for (const OptRow& row : Opt_Table()) {
        // The newline ties the match to the start of a line, so an option merely mentioned in
        // another's description does not count. Rows marked sub are indented by four spaces, the
        // others by two.
        std::string lead = row.sub ? "\n    " : "\n  ";
        if (row.letter != 0) {
            lead += std::string("-") + row.letter;
        } else {
            // A row without a letter must have a long name, as a null name cannot be appended to a
            // string.
            lead += std::string("--") + row.name;
        }
        EXPECT_NE(help.find(lead), std::string::npos) << lead;
    }
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: tavrino", 0), 0u);
}

// The words the completion offers for "-<TAB>": each letter, each long name,
// and "--name=" for those that take a value, exactly as the table has them.
TEST_F(OptionsTest, CompletionOffersExactlyTheTablesOptions) {
    std::ifstream in(std::string(TAVRINO_SOURCE_DIR) + "/data/tavrino.bash-completion");
    ASSERT_TRUE(in) << "no completion file";
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    const std::string start = "local options=\"";
    size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos) << "the completion has no options list";
    // Starts after the opening quote, which is part of start, and so finds the closing one; the
    // words lie between the two.
    size_t end = text.find('"', at + start.size());
    ASSERT_NE(end, std::string::npos);
    std::istringstream words(text.substr(at + start.size(), end - at - start.size()));
    // A multiset keeps repeats, so a word offered twice by the completion but found once in the
    // table makes the comparison fail.
    std::multiset<std::string> offered;
    for (std::string w; words >> w;) offered.insert(w);

    std::multiset<std::string> table;
    // One row can give up to three words: letter f, name file and a required value would give -f,
    // --file and --file=.
    for (const OptRow& row : Opt_Table()) {
        if (row.letter != 0) table.insert(std::string("-") + row.letter);
        // Comes after the letter is added, so a row with only a letter still counts, and before
        // the name is used, which must not be null.
        if (row.name == nullptr) continue;
        table.insert(std::string("--") + row.name);
        if (row.arg == OptArg::Value || row.arg == OptArg::Optional)
            table.insert(std::string("--") + row.name + "=");
    }
    EXPECT_EQ(offered, table);
}

} // namespace
