/*
 * Checks how Path_Init turns argv[0] and the KORAM variable into SearchPath.SearchList, and how
 * Path_Find then walks that list, fills foundPath and moves lastHit. The list tests read the
 * result back through Entries(), while the lookup tests first build a small directory tree and
 * change into it. SearchPath is shared by all of them, so a Path_Init call has to come before the
 * list is read or searched. Scoped objects put KORAM and the working directory back.
 */
#include "base/path.h"

#include "shell/shell.h"
#include "shell/shell_support.h"
#include "support/fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Entries() {
    std::vector<std::string> out;
    // The inclusive bound also looks at the slot after the last allowed entry, so a full list
    // without its null terminator comes back one entry too long instead of being read without end.
    for (int i = 0; i <= Path_MaxEntries && SearchPath.SearchList[i] != nullptr; ++i) {
        out.emplace_back(SearchPath.SearchList[i]);
    }
    return out;
}

// The brackets keep an empty entry visible: {"", "/p/"} becomes "[][/p/]", so a missing current
// directory shows up in the failure text.
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += "[" + e + "]";
    return s;
}

class PathTest : public HeadlessTest {};

// ---- Building the list ------------------------------------------------------------

struct LayoutCase {
    const char* argv0;
    const char* koram; // null: unset
    std::vector<std::string> entries;
    // Path_Init's return value: 0 in the rows where KORAM holds at least one character, even just
    // ";;;", and -1 where it is unset or empty.
    int result;
};

TEST_F(PathTest, ListHoldsCurrentDirProgramDirThenKoramEntries) {
    // Both ';' and ':' separate, empty pieces vanish, and a slash is added only where one is
    // lacking: ";a;;b/;" gives "a/" and "b/". Blanks are kept, and "C:" becomes "C/" because its
    // colon separates.
    const LayoutCase cases[] = {
        {"/opt/tools/tavrino", nullptr, {"", "/opt/tools/"}, -1},
        {"/opt/tools/tavrino", "", {"", "/opt/tools/"}, -1},
        {"tavrino", nullptr, {""}, -1},
        {nullptr, nullptr, {""}, -1},
        {"", "/help", {"", "/help/"}, 0},
        {"tavrino", ";;;", {""}, 0},
        {"/p/t", ";a;;b/;", {"", "/p/", "a/", "b/"}, 0},
        {"/p/t", "a:b;c::", {"", "/p/", "a/", "b/", "c/"}, 0},
        {"/p/t", " x ;/abs/dir", {"", "/p/", " x /", "/abs/dir/"}, 0},
        {"/p/t", "/", {"", "/p/", "/"}, 0},
        {"./t", "C:", {"", "./", "C/"}, 0},
    };
    for (const auto& c : cases) {
        // Lives for one row, so KORAM is put back before the next row sets its own value.
        ScopedEnv env("KORAM", c.koram);
        int result = Path_Init(c.argv0);
        std::string label = std::string("argv0=") + (c.argv0 ? c.argv0 : "(null)") +
                            " KORAM=" + (c.koram ? c.koram : "(unset)");
        EXPECT_EQ(result, c.result) << label;
        EXPECT_EQ(Join(Entries()), Join(c.entries)) << label;
        // Path_Init leaves lastHit at the program directory, also when that is empty.
        EXPECT_EQ(SearchPath.lastHit, SearchPath.progDir) << label;
    }
}

TEST_F(PathTest, ProgramDirIsItselfTheListEntry) {
    ScopedEnv env("KORAM", nullptr);
    Path_Init("/usr/bin/tavrino");
    // Pointers are compared here, not texts: the entry must be the progDir buffer itself, since
    // lastHit is matched against entries by address.
    EXPECT_EQ(SearchPath.SearchList[1], SearchPath.progDir);
    EXPECT_NE(SearchPath.SearchList[0], SearchPath.progDir);

    // Without a directory in argv[0] the empty progDir is entry 0 itself.
    Path_Init("tavrino");
    EXPECT_EQ(SearchPath.SearchList[0], SearchPath.progDir);
    EXPECT_EQ(SearchPath.SearchList[1], nullptr);
}

TEST_F(PathTest, KoramBeyondTheLimitOfTwentyIsIgnored) {
    std::string koram;
    // Twenty-five pieces, d0 to d24, are more than fit. The current and program directories take
    // two of the twenty slots, leaving d0 to d17; without a program directory there is room for
    // d18 as well.
    for (int i = 0; i < 25; ++i) koram += "d" + std::to_string(i) + ";";
    ScopedEnv env("KORAM", koram.c_str());

    Path_Init("/p/tavrino");
    auto withDir = Entries();
    ASSERT_EQ(withDir.size(), 20u);
    EXPECT_EQ(withDir[2], "d0/");
    EXPECT_EQ(withDir[19], "d17/");
    EXPECT_EQ(SearchPath.SearchList[20], nullptr);

    Path_Init("tavrino");
    auto withoutDir = Entries();
    ASSERT_EQ(withoutDir.size(), 20u);
    EXPECT_EQ(withoutDir[1], "d0/");
    EXPECT_EQ(withoutDir[19], "d18/");
    EXPECT_EQ(SearchPath.SearchList[20], nullptr);
}

TEST_F(PathTest, HugeKoramAndArgv0StayWithinTheirLimits) {
    std::string koram;
    // Piece i is 100 copies of the letter 'a' + i % 26, with the two separators alternating. Entry
    // 2 holds piece 0, so entry 19 holds piece 17, the letter 'r'.
    for (int i = 0; i < 500; ++i)
        koram += std::string(100, static_cast<char>('a' + i % 26)) + (i % 2 ? ";" : ":");
    std::string dir = "/" + std::string(8000, 'p') + "/";
    std::string argv0 = dir + "tavrino";
    ScopedEnv env("KORAM", koram.c_str());

    EXPECT_EQ(Path_Init(argv0.c_str()), 0);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries[1], dir);
    EXPECT_EQ(entries[2], std::string(100, 'a') + "/");
    EXPECT_EQ(entries[19], std::string(100, 'r') + "/");
    // The search must also get past a program directory of 8002 characters and end in null.
    EXPECT_EQ(Path_Find("absent.txt"), nullptr);
}

TEST_F(PathTest, ExhaustedMemoryWhileBuildingIsFatal) {
    ScopedEnv env("KORAM", "/a;/b");
    // EXPECT_EXIT runs the block in a child process, so neither the exit nor the armed allocation
    // failure reaches the other tests.
    EXPECT_EXIT(
        {
            Headless::FailAllocation(1);
            Path_Init("/p/tavrino");
        },
        ::testing::ExitedWithCode(1), "Out of Memory\\.");
    EXPECT_EXIT(
        {
            Headless::FailAllocation(2);
            Path_Init("/p/tavrino");
        },
        ::testing::ExitedWithCode(1), "Out of Memory\\.");
}

// ---- Looking files up --------------------------------------------------------------

// root/cwd is the current directory, the program lives in root/prog, and
// KORAM names root/k1 twice and then root/k2.
class PathFindTest : public PathTest {
protected:
    // KORAM has to be set before Path_Init reads it. The list is then "", prog/, k1/, k1/, k2/,
    // and the tests below rely on these indices 0 to 4; the size check stops a test whose list
    // came out differently.
    void SetUp() override {
        PathTest::SetUp();
        for (const char* d : {"cwd", "prog", "k1", "k2", "k1/subdir"}) {
            std::filesystem::create_directories(tmp.File(d));
        }
        // k1 is named once without and once with its final slash; both become the same text but
        // remain two entries.
        koram = tmp.File("k1") + ";" + tmp.File("k1/") + ";" + tmp.File("k2");
        env.emplace("KORAM", koram.c_str());
        cwd.emplace(tmp.File("cwd"));
        ASSERT_TRUE(cwd->ok());
        Path_Init(tmp.File("prog/tavrino").c_str());
        ASSERT_EQ(Entries().size(), 5u);
    }
    void Put(const std::string& dir, const std::string& name) { tmp.Write(dir + "/" + name, "x"); }

    // Members are destroyed in reverse order, so cwd leaves the tree before tmp removes it. Keep
    // tmp declared first.
    TempDir tmp;
    std::string koram;
    std::optional<ScopedEnv> env;
    std::optional<ScopedCwd> cwd;
};

TEST_F(PathFindTest, CurrentDirectoryComesFirst) {
    Put("cwd", "both");
    Put("prog", "both");
    // Entry 0 is the empty string, so a hit there is the bare name without any prefix.
    EXPECT_STREQ(Path_Find("both"), "both");
    EXPECT_EQ(SearchPath.lastHit, SearchPath.SearchList[0]);
}

TEST_F(PathFindTest, FoundEntryIsRememberedByIdentity) {
    Put("k1", "one");
    const char* found = Path_Find("one");
    // A pointer comparison: the result is SearchPath.foundPath itself, not a copy.
    EXPECT_EQ(found, SearchPath.foundPath);
    EXPECT_EQ(std::string(found), tmp.File("k1") + "/one");
    // Entries 2 and 3 read the same; the first of them is the one kept.
    EXPECT_EQ(SearchPath.lastHit, SearchPath.SearchList[2]);
}

TEST_F(PathFindTest, LastHitIsTriedBeforeTheRestOfTheList) {
    Put("k2", "first");
    ASSERT_NE(Path_Find("first"), nullptr);
    ASSERT_EQ(SearchPath.lastHit, SearchPath.SearchList[4]);

    // The program directory precedes k2 in the list, but k2 found the last file.
    Put("prog", "shared");
    Put("k2", "shared");
    EXPECT_EQ(std::string(Path_Find("shared")), tmp.File("k2") + "/shared");
    EXPECT_EQ(SearchPath.lastHit, SearchPath.SearchList[4]);

    Put("prog", "mine");
    // k2 is tried first but lacks this file, so the search goes on through the list and lastHit
    // moves from entry 4 to entry 1.
    EXPECT_EQ(std::string(Path_Find("mine")), tmp.File("prog") + "/mine");
    EXPECT_EQ(SearchPath.lastHit, SearchPath.SearchList[1]);
}

TEST_F(PathFindTest, MissingFileKeepsLastHit) {
    Put("k2", "first");
    ASSERT_NE(Path_Find("first"), nullptr);
    EXPECT_EQ(Path_Find("nowhere"), nullptr);
    EXPECT_EQ(Path_Find(nullptr), nullptr);
    EXPECT_EQ(SearchPath.lastHit, SearchPath.SearchList[4]);
}

TEST_F(PathFindTest, DirectoryCountsAsFound) {
    EXPECT_EQ(std::string(Path_Find("subdir")), tmp.File("k1") + "/subdir");
}

TEST_F(PathFindTest, NameWithSlashIsUsedUnchanged) {
    Put("k2", "first");
    ASSERT_NE(Path_Find("first"), nullptr);
    // Copied as a string, because a pointer to the buffer would follow any change and the
    // comparison below could not fail.
    std::string before = SearchPath.foundPath;

    Put("cwd", "here");
    std::string direct = tmp.File("k1") + "/../cwd/here";
    // The caller's own pointer must come back, which is why addresses are compared rather than
    // texts.
    EXPECT_EQ(Path_Find(direct.c_str()), direct.c_str());
    const char* relative = "./here";
    EXPECT_EQ(Path_Find(relative), relative);
    // The list is not searched for the last part of a name with a directory.
    EXPECT_EQ(Path_Find("nosuchdir/here"), nullptr);

    EXPECT_EQ(SearchPath.foundPath, before);
    EXPECT_EQ(SearchPath.lastHit, SearchPath.SearchList[4]);
}

TEST_F(PathFindTest, ColonIsAnOrdinaryCharacterOfAName) {
    // In KORAM a colon separates entries, but in a searched name it must not.
    Put("k2", "a:b");
    EXPECT_EQ(std::string(Path_Find("a:b")), tmp.File("k2") + "/a:b");
}

// ---- foundPath holds any path the system can open ---------------------------------

// A directory tree whose own path is `length` characters, in components the
// file system takes.
std::string DeepDirectory(const TempDir& tmp, size_t length) {
    std::string deep = tmp.path;
    while (deep.size() + 1 < length) {
        // Parts stay at 200 letters, under the usual limit of 255 for one name, and the 1 makes
        // room for the slash. At 3844 of 3900 characters the last part has 55 letters.
        size_t part = std::min<size_t>(200, length - deep.size() - 1);
        deep += "/" + std::string(part, 'd');
    }
    std::filesystem::create_directories(deep);
    return deep;
}

TEST_F(PathTest, KoramEntryUpToTheSystemLimitWorks) {
    TempDir tmp;
    std::string deep = DeepDirectory(tmp, 3900);
    std::filesystem::create_directories(tmp.File("short"));
    std::string prefix = deep + "/";
    ASSERT_EQ(prefix.size(), 3901u);
    // The full path has Path_FoundSize - 1 characters, which leaves one byte for the terminating
    // null; tooLong makes it one character longer.
    std::string fits(static_cast<size_t>(Path_FoundSize) - 1 - prefix.size(), 'f');
    std::string tooLong(static_cast<size_t>(Path_FoundSize) - prefix.size(), 'g');
    std::ofstream(prefix + fits) << "x";
    std::ofstream(tmp.File("short/" + tooLong)) << "x";
    ASSERT_TRUE(std::filesystem::exists(prefix + fits));
    // A 300-letter component is longer than file systems commonly accept, so looking under it
    // fails with an error. The search must pass over it and go on.
    std::string unreachable = std::string(300, 'z');
    std::string koram = unreachable + ";" + deep;
    ScopedEnv env("KORAM", koram.c_str());
    ScopedCwd cwd(tmp.path);
    ASSERT_TRUE(cwd.ok());
    Path_Init("tavrino");

    const char* found = Path_Find(fits.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), prefix + fits);
    EXPECT_EQ(std::strlen(found), static_cast<size_t>(Path_FoundSize) - 1);

    // One more character is a path no system call takes: skipped, not cut.
    EXPECT_EQ(Path_Find(tooLong.c_str()), nullptr);

    // A later, shorter prefix still finds the name the long one could not hold.
    std::string koram2 = unreachable + ";" + deep + ";" + tmp.File("short");
    // Saves the first KORAM value and is destroyed before env, which then restores what was there
    // before the test.
    ScopedEnv env2("KORAM", koram2.c_str());
    Path_Init("tavrino");
    found = Path_Find(tooLong.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), tmp.File("short") + "/" + tooLong);
}

} // namespace
