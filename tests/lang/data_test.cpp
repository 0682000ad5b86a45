// The shipped language data: english.ost loads cleanly and holds every text the
// viewer shows, with its conversions in the order the callers pass arguments,
// short enough for the two rows of a message box; config.dez selects it.
#include "lang/lang_support.h"

#include "base/path.h"
#include "base/text.h"
#include "ui/msg.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

const std::string DataDir = std::string(TAVRINO_SOURCE_DIR) + "/data/";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The conversion letters of a format, in order ("%%" is no conversion).
std::string Conversions(const char* format) {
    std::string letters;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p != '\0' && std::string("-+ #0123456789.lh").find(*p) != std::string::npos) ++p;
        if (*p == '\0') break;
        letters += *p;
    }
    return letters;
}

struct Needed {
    LangTable table;
    int n;
    const char* conversions;
    std::vector<MsgArg> args; // realistic values for the length check
};

const char* const HelpPath = "/home/translator/share/tavrino/tavrino.hlp";
const char* const Name = "Keyboard shortcuts";

std::vector<Needed> NeededTexts() {
    return {
        {LangTable::Errors, 1, "s", {Msg_Arg(HelpPath)}},
        {LangTable::Errors, 3, "", {}},
        {LangTable::Errors, 11, "s", {Msg_Arg("tavrino.hlp")}},
        {LangTable::Errors, 12, "s", {Msg_Arg(HelpPath)}},
        {LangTable::Errors, 13, "s", {Msg_Arg(HelpPath)}},
        {LangTable::Errors, 14, "", {}},
        {LangTable::Messages, 4, "d", {Msg_Arg(-32768)}},
        {LangTable::Messages, 11, "s", {Msg_Arg(Name)}},
        {LangTable::Messages, 12, "s", {Msg_Arg(Name)}},
        {LangTable::Messages, 13, "s", {Msg_Arg(Name)}},
        {LangTable::Messages, 14, "ss", {Msg_Arg(Name), Msg_Arg(HelpPath)}},
        {LangTable::Messages, 15, "ss", {Msg_Arg(Name), Msg_Arg(HelpPath)}},
        {LangTable::Messages, 16, "ss", {Msg_Arg(Name), Msg_Arg(HelpPath)}},
        {LangTable::Messages, 17, "ss", {Msg_Arg(Name), Msg_Arg(HelpPath)}},
        {LangTable::Messages, 18, "ss", {Msg_Arg(Name), Msg_Arg(HelpPath)}},
        {LangTable::Messages, 19, "dsd", {Msg_Arg(32767), Msg_Arg(HelpPath), Msg_Arg(78)}},
        // The go-to box's texts.
        {LangTable::Messages, 70, "", {}},
        {LangTable::Messages, 71, "dd", {Msg_Arg(400000), Msg_Arg(400000)}},
        {LangTable::Messages, 72, "", {}},
        // The notice above the English help for another language.
        {LangTable::Messages, 80, "s", {Msg_Arg("el_GR.ISO-8859-7")}},
        // The page's column and copy notices, the marks'.
        {LangTable::Messages, 81, "d", {Msg_Arg(32767)}},
        {LangTable::Messages, 82, "d", {Msg_Arg(736)}},
        {LangTable::Messages, 83, "s", {Msg_Arg("a")}},
        {LangTable::Messages, 84, "s", {Msg_Arg("Z")}},
    };
}

using LangDataTest = LangTest;

// The shipped translations: English, and Greek and Japanese in UTF-8 (measured
// in columns, two for each wide character).
TEST_F(LangDataTest, EveryShippedLanguageLoadsCleanlyWithEveryNeededText) {
    for (const char* language : {"english.ost", "greek.ost", "japanese.ost"}) {
        SCOPED_TRACE(language);
        Lang_Release();
        size_t before = Headless::ConsoleOut().size();
        std::string path = DataDir + language;
        char section[] = "Tavrino";
        ASSERT_EQ(Lang_Load(path.c_str(), section), 0);
        EXPECT_EQ(Headless::ConsoleOut().substr(before), "");
        constexpr size_t BoxRow = 76;
        for (const Needed& t : NeededTexts()) {
            bool errors = t.table == LangTable::Errors;
            SCOPED_TRACE((errors ? "ERRORS " : "MESSAGES ") + std::to_string(t.n));
            const char* text = errors ? MessageText.errors[t.n] : MessageText.messages[t.n];
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(Conversions(text), t.conversions) << text;
            std::string shown = Msg_Format(text, t.args.data(), static_cast<int>(t.args.size()));
            EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
            EXPECT_LE(static_cast<size_t>(Text_Width(shown)), 2 * BoxRow) << shown;
            EXPECT_TRUE(Text_IsValidUtf8(shown)) << shown;
        }
    }
}

TEST_F(LangDataTest, GreekTextsAreReadAsUtf8AndCodePage437AsBefore) {
    std::string path = DataDir + "greek.ost";
    char section[] = "Tavrino";
    ASSERT_EQ(Lang_Load(path.c_str(), section), 0);
    EXPECT_STREQ(MessageText.errors[14],
                 "Χρήση: tavrino [-V<λειτουργία>] [όνομα οθόνης]   (λειτουργία 0 έως 32)");
    // A code page 437 file (0x82 is é, the box run CD CD stays double lines).
    TempDir dir;
    dir.Write("cp.ost", "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\n!\nTAVRINO\nERRORS\n"
                        "14\n\"Caf\x82 \xCD\xCD\xBB\"\nEND\n");
    char again[] = "Tavrino";
    ASSERT_EQ(Lang_Load((dir.path + "/cp.ost").c_str(), again), 0);
    EXPECT_STREQ(MessageText.errors[14], "Café ══╗");
    // A byte-order mark is no part of the header line.
    dir.Write("bom.ost", "\xEF\xBB\xBFSPEC ERRORS MESSAGES AND MENUS VERSION 033-188\n!\nTAVRINO\n"
                         "ERRORS\n14\n\"\xCE\xA9 \xE9\"\nEND\n");
    char third[] = "Tavrino";
    ASSERT_EQ(Lang_Load((dir.path + "/bom.ost").c_str(), third), 0);
    EXPECT_STREQ(MessageText.errors[14], "Ω Θ"); // the broken byte as its CP437 glyph
}

// The shipped config.dez leaves the language to the locale, and the shipped
// table gives each shipped language file a code.
TEST_F(LangDataTest, ConfigFollowsTheLocale) {
    std::string config = ReadAll(DataDir + "config.dez");
    std::vector<std::string> lines;
    std::istringstream in(config);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u) << config;
    EXPECT_EQ(lines[5], "@locale");

    TempDir dir;
    dir.Write("config.dez", config);
    for (const char* file : {"english.ost", "greek.ost", "japanese.ost", "languages"})
        dir.Write(file, ReadAll(DataDir + file));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    const char* was = std::getenv("LANGUAGE");
    std::string saved = was != nullptr ? was : "";
    struct Case {
        const char* language;
        const char* word; // in ERRORS 14 of that file
    };
    for (const Case& c : {Case{"C", "Usage"}, Case{"el_GR.UTF-8", "Χρήση"},
                          Case{"ja_JP.UTF-8", "使い方"}, Case{"en_US", "Usage"}}) {
        SCOPED_TRACE(c.language);
        setenv("LANGUAGE", c.language, 1);
        FreshSearchPath();
        Lang_Release();
        EXPECT_EQ(Lang_Select("Tavrino"), 0);
        EXPECT_EQ(Headless::ConsoleOut(), "");
        ASSERT_NE(MessageText.errors[14], nullptr);
        EXPECT_NE(std::string(MessageText.errors[14]).find(c.word), std::string::npos)
            << MessageText.errors[14];
    }
    if (was != nullptr) {
        setenv("LANGUAGE", saved.c_str(), 1);
    } else {
        unsetenv("LANGUAGE");
    }
    EXPECT_EQ(chdir(cwd), 0);
}

} // namespace
