// Case folding in code page 437, the case-blind comparison and the extension cut.
#include "base/str.h"
#include "lang/lang.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The tests run three text helpers over tables of rows: a capital-letter fold for one code and for
// a whole string, a comparison that ignores case, and a cut that takes a file name back to its
// stem. Signed turns a byte into the negative number a signed char holds, 0x87 becoming -121, so
// that the fold and the comparison are checked on accented letters in that form too.
int Signed(int byte) { return static_cast<signed char>(byte); }

TEST(CharUpper, FoldsAsciiAndTheEightAccentedLetters) {
    struct Row {
        int in;
        int out;
    } rows[] = {
        {'a', 'A'},   {'m', 'M'},   {'z', 'Z'},   {'A', 'A'},   {'Z', 'Z'},
        {'`', '`'},   {'{', '{'},   {'@', '@'},   {'[', '['},   {'0', '0'},
        {0, 0},       {0x87, 0x80}, {0x84, 0x8E}, {0x86, 0x8F}, {0x82, 0x90},
        {0x91, 0x92}, {0x94, 0x99}, {0x81, 0x9A}, {0xA4, 0xA5}, {0x80, 0x80},
        {0x88, 0x88}, {0xA0, 0xA0}, {0x92, 0x92}, {0xFF, 0xFF}, {0x7F, 0x7F},
    };
    // Codes without a capital in the page, such as 0x88 and 0xA0, must come back unchanged.
    for (const Row& r : rows) {
        EXPECT_EQ(Char_Upper(r.in), r.out) << std::hex << r.in;
        // The same byte widened with its sign keeps that form.
        EXPECT_EQ(Char_Upper(Signed(r.in)), Signed(r.out)) << std::hex << r.in << " signed";
    }
}

TEST(StrUpper, FoldsInPlace) {
    char text[] = "tavrino \x87\x84\x86\x82\x91\x94\x81\xA4 x\x88y";
    EXPECT_EQ(Str_Upper(text), 0);
    EXPECT_STREQ(text, "TAVRINO \x80\x8E\x8F\x90\x92\x99\x9A\xA5 X\x88Y");
    char empty[] = "";
    EXPECT_EQ(Str_Upper(empty), 0);
    // Null is refused with -1, while an empty string counts as success.
    EXPECT_EQ(Str_Upper(nullptr), -1);
}

TEST(StrCompareNoCase, DifferenceOfTheFoldedCodes) {
    struct Row {
        const char* a;
        const char* b;
        // The exact difference is expected, not just its sign. A shorter text ends in 0, so "abc"
        // against "ab" gives 'C' - 0 = 67, and 0x88 counts as -120, giving -185 against 'A'.
        int result;
    } rows[] = {
        {"english.ost", "ENGLISH.OST", 0},
        {"English.Ost", "english.ost", 0},
        {"", "", 0},
        {"a", "b", 'A' - 'B'},
        {"b", "A", 'B' - 'A'},
        {"abc", "ab", 'C'},
        {"ab", "abc", -'C'},
        {"\x87t\x82", "\x80T\x90", 0},
        {"\x88", "a", Signed(0x88) - 'A'},
        {"english.ost ", "english.ost", ' '},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Str_CompareNoCase(r.a, r.b), r.result) << r.a << " / " << r.b;
}

TEST(NameCutExtension, CutsAtTheExtensionThenTheLineEnd) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"french\n", "french"},
        {"french.ost\n", "french"},
        {"french.txt", "french"},
        {"french.tar.gz", "french"},
        {"/tmp/lang.dir/french.txt\n", "/tmp/lang.dir/french"},
        {"lang.dir/french\n", "lang.dir/french"},
        {"./french.x", "./french"},
        {"french   \n", "french   "},
        {".ost", ""},
        {"\n", ""},
        {"", ""},
        {"name\nrest.x", "name"},
    };
    // A dot before the last slash is part of a directory and stays; after it, the first dot cuts,
    // so "french.tar.gz" becomes "french".
    for (const Row& r : rows) {
        std::string name = r.in;
        EXPECT_EQ(Name_CutExtension(name.data()), 0);
        // The cut writes into the buffer and leaves the size of the std::string alone, so the
        // result is compared up to its terminator.
        EXPECT_STREQ(name.c_str(), r.out) << "from " << r.in;
    }
}

} // namespace
