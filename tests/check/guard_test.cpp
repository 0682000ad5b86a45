// The readers of each file format agree: over random help files and language
// files, and the files the viewer ships, the checker's refusals are the
// loader's, and --list, --dump and the finder give what the load and the pager
// hold.
#include "guard/agree.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class Agree : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
    TempDir dir;
};

TEST_F(Agree, RandomHelpFiles) {
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        std::string file = Agree_RandomHelp(seed);
        std::string problem = Agree_Help(dir.path, file, seed);
        ASSERT_EQ(problem, "") << "seed " << seed << "\n" << file;
    }
}

TEST_F(Agree, RandomLanguageFiles) {
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        std::string file = Agree_RandomLang(seed);
        std::string problem = Agree_Lang(dir.path, file);
        ASSERT_EQ(problem, "") << "seed " << seed << "\n" << file;
    }
}

TEST_F(Agree, ShippedFiles) {
    TempDir source;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::string manual = source.Read(TAVRINO_SOURCE_DIR "/data/tavrino.hlp");
        EXPECT_EQ(Agree_Help(dir.path, manual, seed), "") << seed;
    }
    EXPECT_EQ(Agree_Lang(dir.path, source.Read(TAVRINO_SOURCE_DIR "/data/english.ost")), "");
    EXPECT_EQ(Agree_Lang(dir.path, source.Read(TAVRINO_SOURCE_DIR "/data/greek.ost")), "");
}

// The files where the readers once differed.
TEST_F(Agree, KnownCases) {
    std::string omegas;
    for (int i = 0; i < 40; ++i) omegas += "\xCE\xA9";
    const std::string cases[] = {
        "\xEF\xBB\xBF::MENU\nTop\nLeave\nA\n::SCREEN\nA\ntext\n::END\n",
        "::MENU\nTop\nLeave\n" + omegas + "\n::SCREEN\n" + omegas + "\nx\n::END\n",
        "::MENU\nTop\nLeave\nA\n::SCREEN\nA\n" + std::string(253, 'a') + "\xCE\xA9TARGET\n::END\n",
        "::MENU\nTop\nLeave\nCaf\xC3\xA9\n::SCREEN\nCaf\xC3\xA9\nCaf\xC3\xA9 \xCE\xA9\n::END\n",
        // Links: the shown text across a link's edge, a brace cut from its
        // closing one by the end of a piece, markup in a code page 437 page.
        "::LINKS\n::MENU\nTop\nLeave\nA\n::SCREEN\nA\nsee {the page|A} now {{x}\n::END\n",
        "::LINKS\n::MENU\nTop\nLeave\nA\n::SCREEN\nA\n" + std::string(250, 'a') +
            "{A}TARGET\n::END\n",
        "::LINKS\n::MENU\nTop\nLeave\nA\n::SCREEN\nA\n{Caf\x82|A} \xCD\xCD {A}\n::END\n",
    };
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        for (const std::string& c : cases) EXPECT_EQ(Agree_Help(dir.path, c, seed), "") << c;
    }
    const std::string head = "SPEC ERRORS MESSAGES AND MENUS VERSION 033-188\n";
    EXPECT_EQ(Agree_Lang(dir.path, "\xEF\xBB\xBF" + head + "!\nTAVRINO\nEND\n"), "");
    EXPECT_EQ(Agree_Lang(dir.path, head + "\x05\n!\nTAVRINO\nEND\n"), "");
}

} // namespace
