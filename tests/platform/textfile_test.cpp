/*
 * Checks the TextFile calls against real files in a temporary directory, comparing results with
 * bytes written or read back directly. Reading is covered from line splitting and offsets to
 * in-place lines, raw views and what refuses to open. Writing follows one path:
 * File_CreateReplace, File_Write, then either File_CommitReplace or File_AbandonReplace, with the
 * directory listing compared to show that no temporary is left. The last groups count service
 * points and plant signals in child processes. The choice of temporary kind and the break routine
 * are process-wide, so the tests that change them put them back.
 */
#include "platform/common/textfile.h"
#include "platform/platform.h"
#include "support/fixture.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    int size;                       // the n of the read
    // Line ends appear here as a bare \n, and a missing one means the read stopped at the limit,
    // at Ctrl-Z or at the end of the file.
    std::vector<std::string> lines; // what successive reads give
};

// Reads until File_ReadLine returns false and keeps each result as a C string, so a line is cut at
// its first NUL. A path that does not open gives an empty list, the same as an empty file does.
std::vector<std::string> ReadAll(const std::string& path, int n) {
    std::vector<std::string> out;
    TextFile* f = File_OpenRead(path.c_str());
    if (f == nullptr) return out;
    std::vector<char> buf(static_cast<size_t>(n));
    while (File_ReadLine(f, buf.data(), n)) out.emplace_back(buf.data());
    File_Close(f);
    return out;
}

// The limit n counts the terminating NUL, so a read gives at most n - 1 characters and the rest of
// the line comes with the next read. With n = 3, "ab\r\ncd\n" gives "ab" first; the pair \r\n left
// over then reads as "\n" on its own, followed by "cd" and "\n".
TEST(TextFile, ReadsLinesInDosTextMode) {
    const ReadCase cases[] = {
        {"lf", "a\nbc\n", 256, {"a\n", "bc\n"}},
        {"crlf", "a\r\nbc\r\n", 256, {"a\n", "bc\n"}},
        {"lone cr stays", "a\rb\n", 256, {"a\rb\n"}},
        {"cr at the end", "a\r", 256, {"a\r"}},
        {"no final line end", "a\nlast", 256, {"a\n", "last"}},
        {"ctrl-z ends the file",
         "a\n\x1a"
         "b\n",
         256,
         {"a\n"}},
        {"ctrl-z inside a line",
         "ab\x1a"
         "cd\n",
         256,
         {"ab"}},
        {"empty file", "", 256, {}},
        {"n - 1 characters a read", "abcdef\n", 4, {"abc", "def", "\n"}},
        {"crlf split by the limit", "ab\r\ncd\n", 3, {"ab", "\n", "cd", "\n"}},
        {"empty lines", "\n\r\n\n", 256, {"\n", "\n", "\n"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        dir.Write("f", c.bytes);
        EXPECT_EQ(ReadAll(dir.File("f"), c.size), c.lines) << c.name;
    }
}

// Offsets count bytes on disk, not characters returned. "one\r\n" reads as four characters but
// moves the position by 5, "two\n" adds 4 to make 9, and "three\r\n" adds 7 to make the size of
// 16.
TEST(TextFile, TellGivesByteOffsetsAndSeekGoesBack) {
    TempDir dir;
    dir.Write("f", "one\r\ntwo\nthree\r\n");
    TextFile* f = File_OpenRead(dir.File("f").c_str());
    ASSERT_NE(f, nullptr);
    char buf[256];
    EXPECT_EQ(File_Tell(f), 0);
    ASSERT_TRUE(File_ReadLine(f, buf, sizeof buf));
    EXPECT_EQ(File_Tell(f), 5);
    ASSERT_TRUE(File_ReadLine(f, buf, sizeof buf));
    EXPECT_EQ(File_Tell(f), 9);
    EXPECT_EQ(File_Size(f), 16);
    ASSERT_TRUE(File_Seek(f, 5));
    ASSERT_TRUE(File_ReadLine(f, buf, sizeof buf));
    EXPECT_STREQ(buf, "two\n");
    // Seeking exactly to the end succeeds and only the next read fails, while a negative offset is
    // refused by the seek itself.
    ASSERT_TRUE(File_Seek(f, 16));
    EXPECT_FALSE(File_ReadLine(f, buf, sizeof buf));
    EXPECT_FALSE(File_Seek(f, -1));
    File_Close(f);
}

TEST(TextFile, LongFileAcrossBufferBoundaries) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    dir.Write("f", bytes);
    auto lines = ReadAll(dir.File("f"), 256);
    // Has to be fatal: the loop below indexes lines by number and would run past the vector if
    // some were missing.
    ASSERT_EQ(lines.size(), 20000u);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(lines[static_cast<size_t>(i)], "line " + std::to_string(i) + "\n");
}

TEST(TextFile, DirectoriesAndMissingFilesDoNotOpen) {
    TempDir dir;
    EXPECT_EQ(File_OpenRead(dir.path.c_str()), nullptr);
    EXPECT_EQ(File_OpenRead(dir.File("missing").c_str()), nullptr);
    EXPECT_EQ(File_OpenRead(nullptr), nullptr);
}

TEST(TextFile, ReplacementWritesCrLfAndReplacesOnCommitOnly) {
    TempDir dir;
    dir.Write("idx", "old\r\n");
    // From here the target keeps its old content until the commit. Commit and abandon both finish
    // the TextOut, so out is assigned from a new File_CreateReplace before it is used again.
    TextOut* out = File_CreateReplace(dir.File("idx").c_str());
    ASSERT_NE(out, nullptr);
    File_Write(out, "12\nname\n");
    EXPECT_EQ(dir.Read("idx"), "old\r\n"); // nothing visible before the commit
    ASSERT_TRUE(File_CommitReplace(out));
    EXPECT_EQ(dir.Read("idx"), "12\r\nname\r\n");

    // The second round writes without a line end and abandons, so the content of the first commit
    // must still be there.
    out = File_CreateReplace(dir.File("idx").c_str());
    ASSERT_NE(out, nullptr);
    File_Write(out, "half");
    File_AbandonReplace(out);
    EXPECT_EQ(dir.Read("idx"), "12\r\nname\r\n");

    EXPECT_EQ(File_CreateReplace(dir.File("no-such-dir/idx").c_str()), nullptr);
}

} // namespace

namespace {

// Entries that are not regular files, made in the test's directory: a read of
// any of them could wait for a writer or never end.
struct Oddity {
    const char* name;
    // Returns true once the entry exists at path. The tests assert this, so a failed setup is not
    // mistaken for a refusal by the code under test.
    bool (*make)(const std::string& path);
};

bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }
bool MakeZeroLink(const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }
bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }
// Leaves two entries, the fifo under path + ".fifo" and the link at path, which is why callers
// compare listings before and after instead of expecting a single name.
bool MakeFifoLink(const std::string& path) {
    return MakeFifo(path + ".fifo") && symlink((path + ".fifo").c_str(), path.c_str()) == 0;
}
bool MakeSocket(const std::string& path) {
    sockaddr_un addr{};
    // The copy below includes the terminating NUL, so the longest path that fits is one byte
    // shorter than sun_path.
    if (path.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 1) == 0;
    // Closing the descriptor does not remove the name bind made, so the socket entry stays in the
    // directory for the test.
    close(fd);
    return ok;
}

const Oddity Oddities[] = {
    {"fifo", MakeFifo},     {"link to /dev/zero", MakeZeroLink}, {"link to a fifo", MakeFifoLink},
    {"socket", MakeSocket}, {"directory", MakeDirectory},
};

// Uses lstat, so a link is reported as S_IFLNK and not as the type of its target. A path that
// cannot be examined gives 0, which the stale file test uses as "gone".
mode_t TypeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

std::vector<std::string> Entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so names are sorted to compare equal to a literal
    // list or an earlier listing.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TextFile, WhatIsNotARegularFileDoesNotOpen) {
    for (const Oddity& o : Oddities) {
        // A new directory for each kind, since the same name is used each time and creating an
        // entry over an existing one would fail.
        TempDir dir;
        ASSERT_TRUE(o.make(dir.File("odd"))) << o.name;
        EXPECT_EQ(File_OpenRead(dir.File("odd").c_str()), nullptr) << o.name;
    }
    TempDir dir;
    dir.Write("real", "text\n");
    ASSERT_EQ(symlink(dir.File("real").c_str(), dir.File("link").c_str()), 0);
    EXPECT_EQ(ReadAll(dir.File("link"), 256), std::vector<std::string>{"text\n"})
        << "a link to a regular file is read through";
}

TEST(TextFile, ReplacementLeavesWhatIsNotARegularFileAlone) {
    for (const Oddity& o : Oddities) {
        TempDir dir;
        ASSERT_TRUE(o.make(dir.File("idx"))) << o.name;
        mode_t before = TypeOf(dir.File("idx"));
        auto entries = Entries(dir);
        EXPECT_EQ(File_CreateReplace(dir.File("idx").c_str()), nullptr) << o.name;
        EXPECT_EQ(TypeOf(dir.File("idx")), before) << o.name;
        EXPECT_EQ(Entries(dir), entries) << o.name << ": no temporary file stays";
    }
    TempDir dir;
    dir.Write("real", "old\r\n");
    ASSERT_EQ(symlink(dir.File("real").c_str(), dir.File("idx").c_str()), 0);
    EXPECT_EQ(File_CreateReplace(dir.File("idx").c_str()), nullptr) << "a link is not replaced";
    EXPECT_EQ(TypeOf(dir.File("idx")), S_IFLNK);
    EXPECT_EQ(dir.Read("real"), "old\r\n");
}

// The name is free when the replacement starts, so creation succeeds, and the fifo appears only
// afterwards. The commit must therefore look at the target again: it fails, leaves the fifo and
// still clears its own temporary.
TEST(TextFile, ReplacementGivesUpWhenAFifoTakesThePlace) {
    TempDir dir;
    TextOut* out = File_CreateReplace(dir.File("idx").c_str());
    ASSERT_NE(out, nullptr);
    File_Write(out, "index\n");
    ASSERT_TRUE(MakeFifo(dir.File("idx")));
    EXPECT_FALSE(File_CommitReplace(out));
    EXPECT_EQ(TypeOf(dir.File("idx")), S_IFIFO);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"idx"});
}

// ---- Temporary files --------------------------------------------------------

std::string Lines(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
}

// Both ways a replacement is written: as a file with no name until the
// commit, and as a named temporary file, as where the system has no such files.
class TextFileTemps : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { File_UseUnnamedTemps(GetParam()); }
    // The setting outlives the test object, so the unnamed way is put back for tests that run
    // later in the same process.
    void TearDown() override { File_UseUnnamedTemps(true); }
};

INSTANTIATE_TEST_SUITE_P(Ways, TextFileTemps, ::testing::Values(true, false),
                         [](const auto& way) { return way.param ? "Unnamed" : "Named"; });

TEST_P(TextFileTemps, ATemporaryIsNamedOnlyWhereTheSystemHasNoUnnamedFiles) {
    TempDir dir;
    dir.Write("idx", "old\r\n");
    TextOut* out = File_CreateReplace(dir.File("idx").c_str());
    ASSERT_NE(out, nullptr);
    std::string text = Lines(30000);
    // File_Write adds the \r itself. Taking them out here means the file read back must equal
    // Lines(30000) with its \r\n ends; about 319 KB go in and 349 KB reach the disk.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    File_Write(out, text.c_str()); // past one flush: bytes are in the file
    auto during = Entries(dir);
    if (GetParam()) {
        EXPECT_EQ(during, std::vector<std::string>{"idx"}) << "nothing named during the write";
    } else {
        ASSERT_EQ(during.size(), 2u);
        // For process id 1234 a name looks like "idx.tmp1234.Ab3xZq": the prefix up to the second
        // dot, then six characters. "idx" sorts before any longer name that starts with it, so the
        // temporary is during[1].
        std::string prefix = "idx.tmp" + std::to_string(getpid()) + ".";
        EXPECT_EQ(during[1].rfind(prefix, 0), 0u) << during[1] << ": the writer's id in the name";
        EXPECT_EQ(during[1].size(), prefix.size() + 6);
    }
    ASSERT_TRUE(File_CommitReplace(out));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"idx"});
    EXPECT_TRUE(dir.Read("idx") == Lines(30000));
    struct stat st {};
    ASSERT_EQ(stat(dir.File("idx").c_str(), &st), 0);
    // umask can only be read by setting it, so the second call puts the old value back at once.
    // With a mask of 022 the expected mode is 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "as readable as a file made new";

    out = File_CreateReplace(dir.File("idx").c_str());
    ASSERT_NE(out, nullptr);
    File_Write(out, "half");
    File_AbandonReplace(out);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"idx"});
    EXPECT_TRUE(dir.Read("idx") == Lines(30000));
}

// The place is taken between creation and commit, in both ways of writing. For the link, the file
// it points to must also keep its content, so the commit may neither replace the link nor write
// through it.
TEST_P(TextFileTemps, ALinkOrFifoThatTakesThePlaceIsLeftAlone) {
    for (bool fifo : {true, false}) {
        TempDir dir;
        dir.Write("real", "old\r\n");
        TextOut* out = File_CreateReplace(dir.File("idx").c_str());
        ASSERT_NE(out, nullptr);
        File_Write(out, "index\n");
        ASSERT_TRUE(fifo ? MakeFifo(dir.File("idx"))
                         : symlink(dir.File("real").c_str(), dir.File("idx").c_str()) == 0);
        EXPECT_FALSE(File_CommitReplace(out));
        EXPECT_EQ(TypeOf(dir.File("idx")), fifo ? S_IFIFO : S_IFLNK);
        EXPECT_EQ(dir.Read("real"), "old\r\n");
        EXPECT_EQ(Entries(dir), (std::vector<std::string>{"idx", "real"}));
    }
}

// A process that has ended, so its id names no writer (until it is reused).
pid_t EndedProcess() {
    pid_t pid = fork();
    // _exit ends the child without running exit handlers or flushing the stdio buffers it copied
    // from the parent.
    if (pid == 0) _exit(0);
    int status = 0;
    // Waiting also reaps the child. Until then it would remain as a zombie and its id would still
    // count as existing.
    waitpid(pid, &status, 0);
    return pid;
}

// Sets access and modification time to the given number of seconds ago. ASSERT_EQ needs a function
// returning void, and a failure leaves only this helper, not the calling test.
void Age(const std::string& path, int seconds) {
    timeval times[2]{};
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST(TextFile, StaleTemporariesOfAFileAreRemoved) {
    TempDir dir;
    std::string gone = std::to_string(EndedProcess());
    std::string alive = std::to_string(getpid());
    struct Case {
        std::string name;
        int age; // seconds since the last write
        bool removed;
    };
    // A file goes only if its name has the exact form for this target, it is old enough, and any
    // process id in the name belongs to no running process. The cases place the age limit
    // somewhere between 10 and 120 seconds. A running writer protects its file even after 3600
    // seconds.
    const Case cases[] = {
        {"idx.tmp" + gone + ".Ab3xZq", 120, true},       // writer gone, old
        {"idx.tmp" + gone + ".Ab3xZr", 10, false},       // writer gone, but fresh
        {"idx.tmp" + alive + ".Ab3xZs", 3600, false},    // writer still running
        {"idx.tmpQw12Er", 120, true},                    // an earlier writer's name, old
        {"idx.tmpQw12Et", 10, false},                    // the same, fresh
        {"other.tmp" + gone + ".Ab3xZq", 120, false},    // another file's
        {"idx.tmp" + gone + ".Ab3xZ", 120, false},       // not a temporary's name
        {"idx.tmp" + gone + ".Ab3xZq.keep", 120, false}, // nor this
        {"idx.tmp.Ab3xZq", 120, false},                  // nor this
        {"idx", 120, false},
    };
    for (const Case& c : cases) {
        dir.Write(c.name, "x");
        // Must come after the write, which sets the modification time to now.
        Age(dir.File(c.name), c.age);
    }
    // A link and a directory of a temporary's name are no files of ours to remove.
    std::string link = "idx.tmp" + gone + ".Lnk123";
    ASSERT_EQ(symlink(dir.File("idx").c_str(), dir.File(link).c_str()), 0);
    std::string sub = "idx.tmp" + gone + ".Dir123";
    ASSERT_EQ(mkdir(dir.File(sub).c_str(), 0700), 0);
    Age(dir.File(sub), 120);

    File_RemoveStale(dir.File("idx").c_str());
    for (const Case& c : cases) {
        EXPECT_EQ(TypeOf(dir.File(c.name)) == 0, c.removed) << c.name;
    }
    EXPECT_EQ(TypeOf(dir.File(link)), S_IFLNK);
    EXPECT_EQ(TypeOf(dir.File(sub)), S_IFDIR);
    File_RemoveStale(dir.File("no-such-dir/idx").c_str()); // nothing to do, no failure
}

class TextFileService : public HeadlessTest {};

// 20000 lines are about 228 KB: four buffers, and the end-of-file read.
TEST_F(TextFileService, ReadsAndSeeksAwayFromTheBufferAreServicePoints) {
    TempDir dir;
    dir.Write("f", Lines(20000));
    // The counter keeps running across tests, so only differences are compared. The span includes
    // opening and closing the file, which must add nothing to the five reads.
    long before = Headless::ServicePoints();
    EXPECT_EQ(ReadAll(dir.File("f"), 256).size(), 20000u);
    EXPECT_EQ(Headless::ServicePoints() - before, 5);

    TextFile* f = File_OpenRead(dir.File("f").c_str());
    ASSERT_NE(f, nullptr);
    char buf[256];
    ASSERT_TRUE(File_ReadLine(f, buf, sizeof buf));
    before = Headless::ServicePoints();
    ASSERT_TRUE(File_Seek(f, 0));
    EXPECT_EQ(Headless::ServicePoints(), before) << "a seek inside the buffer";
    // Offset 200000 lies within the 228890 bytes of the file but well beyond the first buffer. The
    // seek itself must count, before any read follows it.
    ASSERT_TRUE(File_Seek(f, 200000));
    EXPECT_EQ(Headless::ServicePoints(), before + 1) << "a seek away from it";
    File_Close(f);
}

void EndByBreak() {
    std::fputs("break routine\n", stderr);
    std::exit(1);
}

TEST_F(TextFileService, ABreakDuringALongReadRunsTheRoutine) {
    TempDir dir;
    dir.Write("f", Lines(20000));
    // Set before EXPECT_EXIT so that the forked child inherits it, and cleared afterwards because
    // the parent keeps it too.
    Plat_SetBreakRoutine(EndByBreak);
    EXPECT_EXIT(
        {
            Headless::PlantSignal(SIGINT, 3);
            ReadAll(dir.File("f"), 256);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "break routine");
    Plat_SetBreakRoutine(nullptr);
}

TEST_F(TextFileService, AnEndingSignalDuringAWriteKeepsTheOldFile) {
    TempDir dir;
    dir.Write("idx", "old\r\n");
    for (int sig : {SIGTERM, SIGHUP}) {
        // The child must die by the signal itself, so a handler that cleaned up and then exited
        // normally would fail here. Status 2 marks a replacement that could not start, status 0 a
        // write that ran to its end.
        EXPECT_EXIT(
            {
                TextOut* out = File_CreateReplace(dir.File("idx").c_str());
                if (out == nullptr) std::exit(2);
                Headless::PlantSignal(sig, 1);
                File_Write(out, Lines(20000).c_str());
                std::exit(0);
            },
            ::testing::KilledBySignal(sig), "");
        EXPECT_EQ(dir.Read("idx"), "old\r\n");
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"idx"}) << "no temporary file stays";
    }
}

} // namespace

namespace {

// The in-place reader against the copying one, on random bytes rich in the
// ones the text mode treats apart, across buffer boundaries, for several line
// sizes and with seeks in and out of the buffer between the reads.
TEST(TextFile, InPlaceReadsGiveWhatTheCopyGives) {
    TempDir dir;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        static const char pool[] = "abc\t\r\r\n\n\n\n ";
        std::string bytes;
        while (bytes.size() < 200000) {
            // One draw in 1000 gives a NUL. Ctrl-Z is added only for seeds 3 and 6, as it ends
            // reading early; for other seeds that draw joins the runs of 300 'w', which exceed a
            // limit of 255 but fit in 512.
            auto k = static_cast<unsigned>(rng() % 1000);
            if (k == 0)
                bytes.push_back('\0');
            else if (k == 1 && seed % 3 == 0)
                bytes.push_back('\x1a');
            else if (k < 4)
                bytes.append(300, 'w');
            else
                bytes.push_back(pool[rng() % (sizeof pool - 1)]);
        }
        dir.Write("f", bytes);
        for (int n : {255, 512, 3, 2}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", n " + std::to_string(n));
            TextFile* plain = File_OpenRead(dir.File("f").c_str());
            TextFile* fast = File_OpenRead(dir.File("f").c_str());
            ASSERT_NE(plain, nullptr);
            ASSERT_NE(fast, nullptr);
            std::vector<char> buf(static_cast<size_t>(n));
            for (int i = 0; i < 60000; ++i) {
                if (rng() % 50 == 0) {
                    // Targets reach up to 9 bytes past the end, where both files must give the
                    // same answer, whether they accept the seek or refuse it.
                    int64_t to = static_cast<int64_t>(rng() % (bytes.size() + 10));
                    ASSERT_EQ(File_Seek(plain, to), File_Seek(fast, to));
                }
                FileLine line{};
                bool got = File_ReadLine(plain, buf.data(), n);
                ASSERT_EQ(File_ReadLineIn(fast, n, &line), got) << "read " << i;
                ASSERT_EQ(File_Tell(fast), File_Tell(plain)) << "read " << i;
                // Goes on instead of stopping, as a later random seek can move both files back to
                // where there is something to read.
                if (!got) continue;
                // Stops at the first NUL, so line.length must stop there too. When a NUL comes
                // before the line end, the copy has no \n and line.ended must be false.
                std::string copy(buf.data());
                bool ended = !copy.empty() && copy.back() == '\n';
                if (ended) copy.pop_back();
                ASSERT_EQ(std::string(line.text, line.length), copy) << "read " << i;
                ASSERT_EQ(line.ended, ended) << "read " << i;
                ASSERT_EQ(line.tab, copy.find('\t') != std::string::npos) << "read " << i;
            }
            File_Close(plain);
            File_Close(fast);
        }
    }
}

} // namespace

namespace {

// A view hands out the file's bytes as they are, across the read buffer's
// refills, and the lines read after it go on from where it began.
TEST(TextFile, ViewsOfTheBytes) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += "line " + std::to_string(i) + std::string("\r\n\x1A\0", 4);
    dir.Write("v.txt", bytes);
    TextFile* f = File_OpenRead(dir.File("v.txt").c_str());
    ASSERT_NE(f, nullptr);
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        int64_t pos = static_cast<int64_t>(rng() % bytes.size());
        size_t len = rng() % (File_ViewMax + 1);
        size_t got = 0;
        const char* view = File_View(f, pos, len, &got);
        ASSERT_NE(view, nullptr);
        // A view that reaches past the end is shortened: with 10 bytes left and len 50, got must
        // be 10.
        size_t expected = std::min(len, bytes.size() - static_cast<size_t>(pos));
        ASSERT_EQ(got, expected) << pos << " " << len;
        ASSERT_EQ(std::memcmp(view, bytes.data() + pos, got), 0) << pos << " " << len;
        // The position becomes the start of the view, not its end.
        EXPECT_EQ(File_Tell(f), pos);
    }
    size_t got = 0;
    EXPECT_EQ(File_View(f, 0, File_ViewMax + 1, &got), nullptr);
    ASSERT_NE(File_View(f, 6, 10, &got), nullptr);
    char line[64];
    ASSERT_TRUE(File_ReadLine(f, line, sizeof line));
    EXPECT_STREQ(line, "\n");
    File_Close(f);
}

} // namespace
