// The warnings of one load: a few boxes of each kind, one box counting the
// rest, and Esc in any of them for silence until the load ends.
#include "base/str.h"
#include "help/support.h"

#include "lang/lang.h"
#include "platform/platform.h"
#include "screen/video.h"
#include "shell/shell.h"
#include "support/cells.h"
#include "ui/msg.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class WarnTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        StartScreen();
        path = dir.File("t.hlp");
    }

    // One load with `keys` Enters queued (the intro page takes the first), and
    // the boxes it showed; the keys not taken are left in the queue.
    std::vector<std::string> LoadWith(int keys, bool escFirstBox = false) {
        Headless::ClearRefreshes();
        PushEnter();
        if (escFirstBox) PushEsc();
        PushEnters(keys);
        EXPECT_EQ(Load(path), 0);
        Help_Release();
        return Boxes();
    }

    std::string path;
};

const std::string Intro = "::INTRO\nHi\nline\n";
const std::string Menus = "::MENU\nTop\nLeave\nS\n";

std::string Wide(size_t bytes) { return std::string(bytes, 'x') + "\n"; }

// 1 MB in one line reads as 4129 pieces of 254 characters or less, each wider
// than the 78 columns of a page.
TEST_F(WarnTest, AOneMegabyteLineGivesThreeBoxesAndACount) {
    dir.Write("t.hlp", Intro + Menus + "::SCREEN\nS\n" + Wide(1 << 20) + "::END\n");
    std::vector<std::string> boxes = LoadWith(10);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], "M19 10 " + path + " 78");
    EXPECT_EQ(boxes[2], "M19 12 " + path + " 78");
    EXPECT_EQ(boxes[3], "... and 4125 more lines wider than the 78 columns a screen can show.");
    EXPECT_EQ(Headless::KeysLeft(), 10u - 4u);
}

// A page of a file with links shows its lines without the markup, and that is
// the width that counts: the first text line shows 78 columns in 82 bytes, the
// second 79; without ::LINKS both are as wide as their bytes.
TEST_F(WarnTest, TheWidthOfALineWithLinksIsItsShownText) {
    const std::string text =
        std::string(68, 'x') + "{ten chars!|S}\n" + std::string(69, 'x') + "{ten chars!|S}\n";
    dir.Write("t.hlp", "::LINKS\n" + Intro + Menus + "::SCREEN\nS\n" + text + "::END\n");
    EXPECT_EQ(LoadWith(3), (std::vector<std::string>{"M19 12 " + path + " 78"}));
    dir.Write("t.hlp", Intro + Menus + "::SCREEN\nS\n" + text + "::END\n");
    std::remove(dir.File("t.cks").c_str());
    Headless::ClearConsole();
    std::vector<std::string> boxes = LoadWith(3);
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], "M19 10 " + path + " 78");
    EXPECT_EQ(boxes.back(), "M19 11 " + path + " 78");
}

TEST_F(WarnTest, TheCountComesFromTheLanguageFileWhenItHasTheText) {
    MessageText.messages[20] = Str_Dup("M20 %ld %d");
    dir.Write("t.hlp", Intro + Menus + "::SCREEN\nS\n" + Wide(80) + Wide(80) + Wide(80) + Wide(80) +
                           Wide(80) + "::END\n");
    std::vector<std::string> boxes = LoadWith(4);
    Plat_Free(MessageText.messages[20]);
    MessageText.messages[20] = nullptr;
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3], "M20 2 78");
}

// 2000 screens of which the menu names one: 1999 orphans, on every start that
// adopts the index.
TEST_F(WarnTest, ManyOrphansGiveThreeBoxesAndACount) {
    std::ostringstream text;
    text << Intro << Menus << "::SCREEN\nS\nnamed\n";
    for (int i = 1; i < 2000; ++i) text << "::SCREEN\nO" << i << "\nx\n";
    text << "::SCREEN\nO1\ntwin\n::END\n";
    dir.Write("t.hlp", text.str());
    EXPECT_TRUE(LoadWith(0).empty()) << "a scanning start reports no orphans";
    std::vector<std::string> boxes = LoadWith(10);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], "M11 O1");
    EXPECT_EQ(boxes[1], "M12 O2");
    EXPECT_EQ(boxes[3], "... and 1997 more screens that no menu item names.");
}

// No key is queued beyond the intro and the Esc: a box shown after it would
// read from the empty queue and fail the test.
TEST_F(WarnTest, EscInTheFirstBoxSilencesTheRestOfTheLoad) {
    // Wide lines, then a misplaced menu among the screens: two kinds.
    std::string text = Intro + Menus + "::SCREEN\nS\n" + Wide(1 << 20) + "::MENU\nStray\nitem\n" +
                       "::SCREEN\nT\n" + Wide(100) + "::END\n";
    dir.Write("t.hlp", text);
    EXPECT_EQ(LoadWith(0, true), std::vector<std::string>{"M19 10 " + path + " 78"});

    // The silence lasts one load: the next shows its boxes again (orphan T).
    EXPECT_EQ(LoadWith(1), std::vector<std::string>{"M12 T"});

    std::ostringstream many;
    many << Intro << Menus << "::SCREEN\nS\nnamed\n";
    for (int i = 0; i < 50; ++i) many << "::SCREEN\nO" << i << "\nx\n";
    dir.Write("t.hlp", many.str());
    ForgetIndex();
    EXPECT_TRUE(LoadWith(0).empty());
    EXPECT_EQ(LoadWith(0, true), std::vector<std::string>{"M12 O0"});
    EXPECT_EQ(Headless::KeysLeft(), 0u);
}

// In 40 columns nearly every line of the bundled manual is too wide.
TEST_F(WarnTest, TheManualInFortyColumnsGivesAtMostFourWidthBoxes) {
    Scr_Close();
    VideoState = VideoRecord{};
    StartScreen(0);
    ASSERT_EQ(VideoState.cols, 40);
    std::ifstream in(std::string(TAVRINO_SOURCE_DIR) + "/data/tavrino.hlp", std::ios::binary);
    std::ostringstream manual;
    manual << in.rdbuf();
    ASSERT_FALSE(manual.str().empty());
    dir.Write("t.hlp", manual.str());
    PushEnters(20);
    EXPECT_EQ(Load(path), 0);
    EXPECT_EQ(Headless::KeysLeft(), 20u - 1u - 4u) << "the intro page, three boxes and the count";
    bool counted = false;
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        std::string rows;
        for (int i = 0; i < 25 * 40; ++i)
            rows.push_back(static_cast<char>(CellCode(s.page[static_cast<size_t>(i)])));
        counted = counted || rows.find("... and ") != std::string::npos;
    }
    EXPECT_TRUE(counted);
}

// The counting texts as shipped: each keeps its conversions and, with the
// largest values it is given, stays within the box's two rows of 76.
class ShippedCountsTest : public HeadlessTest {};

TEST_F(ShippedCountsTest, EnglishHoldsEveryCountingText) {
    std::string file = std::string(TAVRINO_SOURCE_DIR) + "/data/english.ost";
    char section[] = "Tavrino";
    ASSERT_EQ(Lang_Load(file.c_str(), section), 0);
    const long most = 9223372036854775807L;
    const struct {
        int n;
        std::vector<MsgArg> args;
    } texts[] = {{20, {Msg_Arg(most), Msg_Arg(248)}},
                 {21, {Msg_Arg(most)}},
                 {22, {Msg_Arg(most)}},
                 {23, {Msg_Arg(most)}}};
    for (const auto& t : texts) {
        const char* text = Help_MessageOr(t.n, "missing");
        EXPECT_STRNE(text, "missing") << t.n;
        std::string shown = Msg_Format(text, t.args.data(), static_cast<int>(t.args.size()));
        EXPECT_NE(shown.find("9223372036854775807"), std::string::npos) << shown;
        EXPECT_LE(shown.size(), 2u * 76u) << shown;
        EXPECT_EQ(shown.find('%'), std::string::npos)
            << "every conversion takes its argument: " << shown;
    }
    Lang_Release();
    EXPECT_STREQ(Help_MessageOr(20, "english"), "english");
}

} // namespace
