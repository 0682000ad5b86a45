// The UTF-8 check against the definition of well-formed sequences, built here
// from the code point each form stands for: every pair of leading bytes with a
// choice of third and fourth bytes, after runs of ASCII of every length.
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The length of the well-formed sequence at the start of s, or 0.
size_t Expected(const unsigned char* s, size_t n) {
    unsigned char b = s[0];
    size_t len = b < 0x80                ? 1
                 : b >= 0xC0 && b < 0xE0 ? 2
                 : b >= 0xE0 && b < 0xF0 ? 3
                 : b >= 0xF0 && b < 0xF8 ? 4
                                         : 0;
    if (len == 0 || len > n) return 0;
    char32_t value = len == 1 ? b : b & (0xFF >> (len + 1));
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (s[i] & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return len;
}

bool ExpectedValid(const std::string& s) {
    auto p = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < s.size();) {
        size_t len = Expected(p + i, s.size() - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

TEST(Utf8Valid, EveryLeadingPair) {
    const unsigned char tails[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90,
                                   0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    long checked = 0;
    for (int b0 = 0; b0 < 256; ++b0) {
        for (int b1 = 0; b1 < 256; ++b1) {
            for (unsigned char b2 : tails) {
                for (unsigned char b3 : tails) {
                    std::string s = {static_cast<char>(b0), static_cast<char>(b1),
                                     static_cast<char>(b2), static_cast<char>(b3)};
                    for (size_t cut = 1; cut <= 4; cut += 3) {
                        std::string t = s.substr(0, cut == 1 ? 2 : 4);
                        ASSERT_EQ(Plat_Utf8Valid(t.data(), t.size()), ExpectedValid(t))
                            << b0 << " " << b1 << " " << int{b2} << " " << int{b3};
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 1000000);
}

TEST(Utf8Valid, AfterAsciiRuns) {
    for (size_t run = 0; run < 20; ++run) {
        std::string ascii(run, 'a');
        EXPECT_TRUE(Plat_Utf8Valid((ascii + "\xCE\xA9" + ascii).data(), 2 * run + 2)) << run;
        EXPECT_FALSE(Plat_Utf8Valid((ascii + "\xCE" + ascii).data(), 2 * run + 1)) << run;
        EXPECT_FALSE(Plat_Utf8Valid((ascii + "\xED\xA0\x80").data(), run + 3)) << run;
        EXPECT_FALSE(Plat_Utf8Valid((ascii + "\xE2\x84").data(), run + 2)) << run;
    }
}

} // namespace
