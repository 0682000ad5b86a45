#include "base/str.h"
#include "lang/lang.h"
#include "screen/video.h"
#include "shell/shell.h"
#include "support/fixture.h"

#include <string>
#include <vector>

namespace {

class OptionsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MessageText.messages[4] = Str_Dup("mode %d refused");
    }
};

struct OptCase {
    std::vector<std::string> args; // after the program's name
    int result;
    std::vector<std::string> kept; // the first argc entries after the scan
    int mode;                      // requestedMode afterwards
    std::string console;
};

constexpr int NoMode = 100;

TEST_F(OptionsTest, ScanKeepsArgumentsAndReadsTheModeOption) {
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
        {{"-X"}, -1, {"tavrino"}, NoMode, ""},
        {{"-V3x"}, -1, {"tavrino"}, 3, ""},
        {{"--V3"}, -1, {"tavrino"}, NoMode, ""},
    };
    for (const auto& c : cases) {
        std::string label = "args:";
        for (const auto& a : c.args) label += " " + a;
        std::vector<std::string> storage = {"tavrino"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        VideoState.requestedMode = NoMode;
        Headless::ClearConsole();

        EXPECT_EQ(Opt_Parse(&argc, argv.data()), c.result) << label;
        EXPECT_EQ(VideoState.requestedMode, c.mode) << label;
        EXPECT_EQ(Headless::ConsoleOut(), c.console) << label;
        if (c.result != 0) continue;
        ASSERT_EQ(argc, static_cast<int>(c.kept.size())) << label;
        for (int i = 0; i < argc; ++i)
            EXPECT_STREQ(argv[i], c.kept[i].c_str()) << label << " entry " << i;
    }
}

} // namespace
