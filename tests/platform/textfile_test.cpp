#include "platform/platform.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    int size;                       // the n of the read
    std::vector<std::string> lines; // what successive reads give
};

std::vector<std::string> ReadAll(const std::string& path, int n) {
    std::vector<std::string> out;
    TextFile* f = File_OpenRead(path.c_str());
    if (f == nullptr) return out;
    std::vector<char> buf(static_cast<size_t>(n));
    while (File_ReadLine(f, buf.data(), n)) out.emplace_back(buf.data());
    File_Close(f);
    return out;
}

TEST(TextFile, ReadsLinesInDosTextMode) {
    const ReadCase cases[] = {
        {"lf", "a\nbc\n", 256, {"a\n", "bc\n"}},
        {"crlf", "a\r\nbc\r\n", 256, {"a\n", "bc\n"}},
        {"lone cr stays", "a\rb\n", 256, {"a\rb\n"}},
        {"cr at the end", "a\r", 256, {"a\r"}},
        {"no final line end", "a\nlast", 256, {"a\n", "last"}},
        {"ctrl-z ends the file", "a\n\x1a" "b\n", 256, {"a\n"}},
        {"ctrl-z inside a line", "ab\x1a" "cd\n", 256, {"ab"}},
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
    ASSERT_EQ(lines.size(), 20000u);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(lines[static_cast<size_t>(i)], "line " + std::to_string(i) + "\n");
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
    TextOut* out = File_CreateReplace(dir.File("idx").c_str());
    ASSERT_NE(out, nullptr);
    File_Write(out, "12\nname\n");
    EXPECT_EQ(dir.Read("idx"), "old\r\n"); // nothing visible before the commit
    ASSERT_TRUE(File_CommitReplace(out));
    EXPECT_EQ(dir.Read("idx"), "12\r\nname\r\n");

    out = File_CreateReplace(dir.File("idx").c_str());
    ASSERT_NE(out, nullptr);
    File_Write(out, "half");
    File_AbandonReplace(out);
    EXPECT_EQ(dir.Read("idx"), "12\r\nname\r\n");

    EXPECT_EQ(File_CreateReplace(dir.File("no-such-dir/idx").c_str()), nullptr);
}

} // namespace
