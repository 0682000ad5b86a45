// The cache directory for screen indexes that cannot be kept beside their help
// file: where it is, what it is called, and what it refuses.
#include "base/cache.h"
#include "support/fixture.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Cache : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Keep("XDG_CACHE_HOME", &xdg);
        Keep("HOME", &home);
        dir.Write("t.hlp", "x\n");
        help = dir.File("t.hlp");
    }
    void TearDown() override {
        Restore("XDG_CACHE_HOME", xdg);
        Restore("HOME", home);
        HeadlessTest::TearDown();
    }
    static void Keep(const char* name, std::string* into) {
        const char* v = std::getenv(name);
        *into = v != nullptr ? std::string(1, '=') + v : "";
    }
    static void Restore(const char* name, const std::string& kept) {
        if (kept.empty()) {
            unsetenv(name);
        } else {
            setenv(name, kept.c_str() + 1, 1);
        }
    }
    std::string Path(CacheUse use) {
        char out[PATH_MAX];
        if (!Cache_IndexPath(help.c_str(), out, sizeof out, use)) return "(none)";
        return out;
    }
    static std::string Encoded(const std::string& absolute) {
        char name[300];
        EXPECT_TRUE(Cache_FileName(absolute.c_str(), name, sizeof name));
        return name;
    }
    TempDir dir;
    std::string help, xdg, home;
};

TEST_F(Cache, XdgFirst) {
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    setenv("HOME", dir.File("home").c_str(), 1);
    char real[PATH_MAX];
    ASSERT_NE(realpath(help.c_str(), real), nullptr);
    EXPECT_EQ(Path(CacheUse::Read), "(none)"); // not made by a read
    EXPECT_EQ(Path(CacheUse::Write), dir.File("xdg") + "/tavrino/" + Encoded(real));
    struct stat st {};
    ASSERT_EQ(stat(dir.File("xdg/tavrino").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Path(CacheUse::Read), Path(CacheUse::Write));
}

// Each language's help file of one directory has its own cached index.
TEST_F(Cache, EachLanguageFileHasItsOwn) {
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    dir.Write("tavrino.el.hlp", "x");
    std::string english = Path(CacheUse::Write);
    help = dir.File("tavrino.el.hlp");
    std::string greek = Path(CacheUse::Write);
    EXPECT_NE(english, "(none)");
    EXPECT_NE(greek, "(none)");
    EXPECT_NE(english, greek);
    EXPECT_NE(greek.find("tavrino.el.hlp"), std::string::npos) << greek;
}

TEST_F(Cache, HomeFallback) {
    setenv("XDG_CACHE_HOME", "relative/dir", 1); // only an absolute one counts
    setenv("HOME", dir.File("home").c_str(), 1);
    ASSERT_EQ(mkdir(dir.File("home").c_str(), 0700), 0);
    std::string path = Path(CacheUse::Write);
    EXPECT_EQ(path.rfind(dir.File("home") + "/.cache/tavrino/", 0), 0u) << path;
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(Path(CacheUse::Read), path);
}

TEST_F(Cache, NoVariables) {
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EXPECT_EQ(Path(CacheUse::Write), "(none)");
    setenv("HOME", "", 1);
    EXPECT_EQ(Path(CacheUse::Write), "(none)");
}

TEST_F(Cache, RefusesFileAndLink) {
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    ASSERT_EQ(mkdir(dir.File("xdg").c_str(), 0700), 0);
    dir.Write("xdg/tavrino", "a file\n");
    EXPECT_EQ(Path(CacheUse::Write), "(none)");
    ASSERT_EQ(unlink(dir.File("xdg/tavrino").c_str()), 0);
    ASSERT_EQ(mkdir(dir.File("elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("xdg/tavrino").c_str()), 0);
    EXPECT_EQ(Path(CacheUse::Write), "(none)");
    EXPECT_EQ(Path(CacheUse::Read), "(none)");
}

// A directory of the user's that others may write into can hold an index
// someone else planted, or lose one to them: it is no cache.
TEST_F(Cache, RefusesADirectoryOthersMayWriteOrAnotherUserOwns) {
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    ASSERT_EQ(mkdir(dir.File("xdg").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("xdg/tavrino").c_str(), 0700), 0);
    const std::string own = Path(CacheUse::Read);
    ASSERT_NE(own, "(none)");
    for (mode_t mode : {0777, 0770, 0720, 0702, 01777}) {
        ASSERT_EQ(chmod(dir.File("xdg/tavrino").c_str(), mode), 0);
        EXPECT_EQ(Path(CacheUse::Read), "(none)") << std::oct << mode;
        EXPECT_EQ(Path(CacheUse::Write), "(none)") << std::oct << mode;
        struct stat st {};
        ASSERT_EQ(stat(dir.File("xdg/tavrino").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << "a write leaves the directory as it was";
    }
    for (mode_t mode : {0700, 0755, 0500}) {
        ASSERT_EQ(chmod(dir.File("xdg/tavrino").c_str(), mode), 0);
        EXPECT_EQ(Path(CacheUse::Read), own) << std::oct << mode;
    }
    ASSERT_EQ(chmod(dir.File("xdg/tavrino").c_str(), 0700), 0);
    if (geteuid() == 0) {
        // Root may hand the directory to another user, as an attacker's own would be.
        ASSERT_EQ(chown(dir.File("xdg/tavrino").c_str(), 1, 1), 0);
        EXPECT_EQ(Path(CacheUse::Read), "(none)");
        ASSERT_EQ(chown(dir.File("xdg/tavrino").c_str(), 0, 0), 0);
    }
}

TEST_F(Cache, Unwritable) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    setenv("XDG_CACHE_HOME", dir.File("ro").c_str(), 1);
    ASSERT_EQ(mkdir(dir.File("ro").c_str(), 0500), 0);
    EXPECT_EQ(Path(CacheUse::Write), "(none)");
    chmod(dir.File("ro").c_str(), 0700);
}

TEST_F(Cache, Names) {
    EXPECT_EQ(Encoded("/usr/share/tavrino/tavrino.hlp"),
              "%2Fusr%2Fshare%2Ftavrino%2Ftavrino.hlp.cks");
    EXPECT_EQ(Encoded("/a%b/c"), "%2Fa%25b%2Fc.cks");
    // Two paths that differ only past the kept start get two names, each short
    // enough for a directory entry.
    std::string a = "/" + std::string(400, 'd') + "/one.hlp";
    std::string b = "/" + std::string(400, 'd') + "/two.hlp";
    EXPECT_NE(Encoded(a), Encoded(b));
    EXPECT_LE(Encoded(a).size(), 255u);
    char small[8];
    EXPECT_FALSE(Cache_FileName("/usr/x.hlp", small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST_F(Cache, PathTooLong) {
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    char out[16];
    EXPECT_FALSE(Cache_IndexPath(help.c_str(), out, sizeof out, CacheUse::Write));
    EXPECT_STREQ(out, "");
}

// A help file that has lost its name (the copy of standard input) gets no
// cached index: the name it is opened by is reused by the next such file.
TEST_F(Cache, AFileWithoutANameKeepsNoIndex) {
    setenv("XDG_CACHE_HOME", dir.File("xdg").c_str(), 1);
    std::string name = dir.File("gone.hlp");
    int fd = open(name.c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    std::string reopen = "/proc/self/fd/" + std::to_string(fd);
    char out[PATH_MAX];
    EXPECT_TRUE(Cache_IndexPath(reopen.c_str(), out, sizeof out, CacheUse::Write));
    ASSERT_EQ(unlink(name.c_str()), 0);
    EXPECT_FALSE(Cache_IndexPath(reopen.c_str(), out, sizeof out, CacheUse::Write));
    EXPECT_STREQ(out, "");
    close(fd);
}

} // namespace
