// The message formatter: texts with matching arguments come out as printf makes
// them; everything it will not carry out is shown as written.
#include "ui/msg.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

// The reference outputs are meant to be cut at the buffer's end.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

namespace {

struct FormatCase {
    const char* format;
    std::vector<MsgArg> args;
    std::string expected;
    int line;
};

template <class... A> std::vector<MsgArg> Args(const A&... a) { return {Msg_Arg(a)...}; }

// The reference is the C library itself, into a buffer of the message box's
// size, so the 255-character cut is checked against it too.
#define PRINTF_CASE(fmt, ...)                                                                      \
    FormatCase {                                                                                   \
        fmt, Args(__VA_ARGS__),                                                                    \
            [&] {                                                                                  \
                char b[256];                                                                       \
                std::snprintf(b, sizeof b, fmt, __VA_ARGS__);                                      \
                return std::string(b);                                                             \
            }(),                                                                                   \
            __LINE__                                                                               \
    }

std::string Render(const FormatCase& c) {
    return Msg_Format(c.format, c.args.data(), static_cast<int>(c.args.size()));
}

TEST(MsgFormat, MatchingArgumentsRenderAsPrintf) {
    const std::string longText(300, 'q');
    const std::vector<FormatCase> cases = {
        PRINTF_CASE("Error at line %d", 5),
        PRINTF_CASE("%d|%d|%d", 0, INT_MIN, INT_MAX),
        PRINTF_CASE("%i and %i", -17, 17),
        PRINTF_CASE("[%5d][%-5d][%05d]", 42, 42, -42),
        PRINTF_CASE("[%+d][%+d][% d][% d]", 3, -3, 3, -3),
        PRINTF_CASE("[%.3d][%8.3d][%-8.3d]", 7, -7, 7),
        PRINTF_CASE("[%.0d][%.0d][%5.0d]", 0, 1, 0),
        PRINTF_CASE("%u %u", 3u, 4000000000u),
        PRINTF_CASE("%u", -1),
        PRINTF_CASE("[%x][%X][%#x][%#X][%#x]", 255, 255, 255u, 48879u, 0),
        PRINTF_CASE("[%08x][%#08x][%-#8x][%.4x][%#.0x]", 0xabcu, 0xabcu, 0xabcu, 10u, 0u),
        PRINTF_CASE("%ld %ld %li", LONG_MIN, LONG_MAX, -1L),
        PRINTF_CASE("[%12ld][%-12ld][%012ld][%+ld]", 123456789L, -5L, -5L, 9L),
        PRINTF_CASE("%lu %lx %lX", ULONG_MAX, 0xdeadbeefUL, 0xcafeUL),
        PRINTF_CASE("[%s][%10s][%-10s][%.2s][%10.2s][%-4.9s]", "abc", "abc", "abc", "abc", "abc",
                    "abc"),
        PRINTF_CASE("[%.0s][%s]", "gone", ""),
        PRINTF_CASE("[%c][%3c][%-3c]", 'x', 'y', 'z'),
        PRINTF_CASE("%c%c", 65, static_cast<char>(0xE9)),
        PRINTF_CASE("a%cb", '\0'),
        PRINTF_CASE("100%% of %s, %d%%", "it", 50),
        PRINTF_CASE("File %s, line %ld: %c%c is %u", "tavrino.hlp", 12L, 'o', 'k', 2u),
        PRINTF_CASE("%s", longText.c_str()),
        PRINTF_CASE("%999999d", 5),
        PRINTF_CASE("%-999999d|", 5),
        PRINTF_CASE("%.999999d", 5),
        PRINTF_CASE("%300s", "right"),
        PRINTF_CASE("%-300s|", "left"),
        PRINTF_CASE("%.300s", longText.c_str()),
    };
    for (const FormatCase& c : cases) EXPECT_EQ(Render(c), c.expected) << "case at line " << c.line;
}

// Flag combinations where C says one flag yields to the other, and the int and
// unsigned arguments that the long conversions take as well.
TEST(MsgFormat, YieldingFlagsAndWidenedArguments) {
    const std::vector<FormatCase> cases = {
        {"[%-05d]", Args(42), "[42   ]", __LINE__},
        {"[%+ d][% +d]", Args(3, 3), "[+3][+3]", __LINE__},
        {"[%08.3d]", Args(7), "[     007]", __LINE__},
        {"[%ld][%li]", Args(12, -12), "[12][-12]", __LINE__},
        {"%lu %lx %lX", Args(77u, 77u, 255), "77 4d FF", __LINE__},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(Render(c), c.expected) << "case at line " << c.line;
}

TEST(MsgFormat, TextWithoutConversionsIsCopied) {
    EXPECT_EQ(Msg_Format("plain text\nsecond", nullptr, 0), "plain text\nsecond");
    EXPECT_EQ(Msg_Format("", nullptr, 0), "");
    EXPECT_EQ(Msg_Format(nullptr, nullptr, 0), "");
}

// Conversions that are not carried out appear as written. One whose type does
// not match still takes its argument, so the later ones keep theirs; a
// conversion the formatter does not know takes none.
TEST(MsgFormat, WhatIsNotCarriedOutIsShownAsWritten) {
    const char* nullText = nullptr;
    const std::vector<FormatCase> cases = {
        {"%s", Args(5), "%s", __LINE__},
        {"%d", Args("five"), "%d", __LINE__},
        {"%d", Args(5L), "%d", __LINE__},
        {"%d", Args('c'), "%d", __LINE__},
        {"%u", Args(5UL), "%u", __LINE__},
        {"%c", Args("c"), "%c", __LINE__},
        {"%ld", Args(5u), "%ld", __LINE__},
        {"%lu", Args(5L), "%lu", __LINE__},
        {"%s", Args(nullText), "(null)", __LINE__},
        {"[%n]", Args(5), "[%n]", __LINE__},
        {"%ln and %d", Args(1, 2), "%ln and 2", __LINE__},
        {"%d then %d", Args(1), "1 then %d", __LINE__},
        {"%-08.3s|%+5d", Args(), "%-08.3s|%+5d", __LINE__},
        {"%s then %d", Args(5, 7), "%s then 7", __LINE__},
        {"%q %d", Args(5), "%q 5", __LINE__},
        {"%5.2y %hd %lld %ls %f", Args(1, 2, 3, 4), "%5.2y %hd %lld %ls %f", __LINE__},
        {"50%", Args(1), "50%", __LINE__},
        {"%-5", Args(1), "%-5", __LINE__},
        {"%l", Args(1L), "%l", __LINE__},
        {"%*d", Args(3, 4), "%*d", __LINE__},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(Render(c), c.expected) << "case at line " << c.line;
}

TEST(MsgFormat, OutputIsCutAt255Characters) {
    const std::string format(400, 'a');
    EXPECT_EQ(Msg_Format(format.c_str(), nullptr, 0), std::string(255, 'a'));
    // A literal conversion near the end is cut like any other text.
    std::string nearEnd = std::string(252, 'b') + "%s%d";
    MsgArg one = Msg_Arg(1);
    EXPECT_EQ(Msg_Format(nearEnd.c_str(), &one, 1), std::string(252, 'b') + "%s%");
    std::string many;
    for (int i = 0; i < 200; ++i) many += "%s";
    MsgArg word = Msg_Arg("word");
    std::string out = Msg_Format(many.c_str(), &word, 1);
    EXPECT_EQ(out.size(), 255u);
    EXPECT_EQ(out.substr(0, 6), "word%s");
}

} // namespace
