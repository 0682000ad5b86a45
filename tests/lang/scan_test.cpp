// The language file scanner: what each line is, its numbers, the byte-order
// mark, the pieces of a long line and the joining of continued lines.
#include "lang/scan.h"

#include "platform/platform.h"
#include "support/fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class LangScanTest : public HeadlessTest {
protected:
    void Open(const std::string& bytes) {
        dir.Write("x.ost", bytes);
        file = File_OpenRead(dir.File("x.ost").c_str());
        ASSERT_NE(file, nullptr);
        LangScan_Begin(&scan, file);
    }
    void TearDown() override {
        File_Close(file);
        HeadlessTest::TearDown();
    }
    // Each line as "file line/piece kind text", kinds by letter.
    std::string Lines() {
        static const char Letters[] = "BHMNTRK";
        std::string out;
        LangLine l;
        while (LangScan_Next(&scan, &l)) {
            out += std::to_string(l.line) + "/" + std::to_string(l.piece) + " " +
                   Letters[static_cast<int>(l.kind)] + (l.stop ? "!" : "") + (l.full ? ">" : "") +
                   " " + l.text + "\n";
        }
        return out;
    }
    TempDir dir;
    TextFile* file = nullptr;
    LangScan scan;
};

TEST_F(LangScanTest, KindsByFirstByte) {
    Open("\n HEAD\nHEAD\n!\nTAVRINO\nERRORS\n12\n\"text\"\n: remark\n\x05stop\n");
    EXPECT_EQ(Lines(), "1/1 B \n2/2 B  HEAD\n3/3 H HEAD\n4/4 M !\n5/5 K TAVRINO\n6/6 K ERRORS\n"
                       "7/7 N 12\n8/8 T \"text\"\n9/9 R : remark\n10/10 K! \x05stop\n");
    EXPECT_FALSE(scan.utf8);
}

// The mark is no text; the file is then UTF-8 throughout.
TEST_F(LangScanTest, ByteOrderMark) {
    Open("\xEF\xBB\xBFHEAD\n\"caf\xC3\xA9\"\n");
    EXPECT_EQ(Lines(), "1/1 H HEAD\n2/2 T \"caf\xC3\xA9\"\n");
    EXPECT_TRUE(scan.bom);
    EXPECT_TRUE(scan.utf8);
}

// A long line is read in pieces of 254 characters that keep its number.
TEST_F(LangScanTest, Pieces) {
    Open("HEAD\n: " + std::string(300, 'r') + "\nK\n");
    std::string lines = Lines();
    EXPECT_NE(lines.find("2/2 R> : "), std::string::npos) << lines;
    EXPECT_NE(lines.find("2/3 K " + std::string(48, 'r') + "\n3/4 K K\n"), std::string::npos)
        << lines;
}

TEST_F(LangScanTest, Joins) {
    Open("HEAD\n\"a\" + \n\"b\"+\n\"c\"\n\"" + std::string(250, 'x') + "+\n" +
         std::string(10, 'y') + "\n\"end\" +\n");
    LangLine line, add;
    ASSERT_TRUE(LangScan_Next(&scan, &line));
    ASSERT_TRUE(LangScan_Next(&scan, &line));
    EXPECT_EQ(LangScan_Join(&scan, &line, &add), LangJoin::Joined);
    EXPECT_EQ(LangScan_Join(&scan, &line, &add), LangJoin::Joined);
    EXPECT_EQ(LangScan_Join(&scan, &line, &add), LangJoin::Done);
    EXPECT_STREQ(line.text, "\"a\" \"b\"\"c\"");
    EXPECT_EQ(add.line, 4);
    ASSERT_TRUE(LangScan_Next(&scan, &line));
    EXPECT_EQ(LangScan_Join(&scan, &line, &add), LangJoin::TooLong);
    EXPECT_EQ(std::string(scan.addition), std::string(10, 'y'));
    EXPECT_EQ(LangScan_Join(&scan, &line, &add), LangJoin::Done);
    ASSERT_TRUE(LangScan_Next(&scan, &line));
    EXPECT_EQ(LangScan_Join(&scan, &line, &add), LangJoin::PlusAtEnd);
}

} // namespace
