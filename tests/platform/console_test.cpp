// Console text escapes: every control a file, a translation or the environment
// could hold comes out as a visible escape, byte for byte, and the rest of the
// text as it was.
#include "platform/common/console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Escaped(const std::string& text, bool utf8Locale, size_t room = 64) {
    std::string out;
    char piece[64];
    size_t pos = 0;
    while (pos < text.size()) {
        size_t before = pos;
        out.append(piece, Console_Escape(text.c_str(), &pos, piece, room, utf8Locale));
        if (pos == before) return out + "<stuck>";
    }
    return out;
}

struct Case {
    const char* what;
    std::string text;
    std::string utf8;  // in a UTF-8 locale
    std::string other; // in any other locale
};

const Case Cases[] = {
    {"OSC title", "X\033]0;PWNED\007Y", "X^[]0;PWNED^GY", "X^[]0;PWNED^GY"},
    {"OSC 52", "\033]52;c;SElKQUNLRUQ=\007", "^[]52;c;SElKQUNLRUQ=^G", "^[]52;c;SElKQUNLRUQ=^G"},
    {"CSI clear", "\033[2J", "^[[2J", "^[[2J"},
    {"SGR", "\033[1;31mred\033[0m", "^[[1;31mred^[[0m", "^[[1;31mred^[[0m"},
    {"C1 CSI in UTF-8",
     "a\xC2\x9B"
     "2J",
     "a\\u009B2J", "a\\u009B2J"},
    {"C1 OSC in UTF-8",
     "\xC2\x9D"
     "0;t",
     "\\u009D0;t", "\\u009D0;t"},
    {"raw 0x9B",
     "a\x9B"
     "2J",
     "a\\x9b2J", "a\\x9b2J"},
    {"RLO and PDF",
     "ab\xE2\x80\xAE"
     "cd\xE2\x80\xAC",
     "ab\\u202Ecd\\u202C", "ab\\u202Ecd\\u202C"},
    {"isolates, marks", "\xE2\x81\xA6\xE2\x80\x8F\xD8\x9C", "\\u2066\\u200F\\u061C",
     "\\u2066\\u200F\\u061C"},
    {"tag character", "\xF3\xA0\x80\x81", "\\U000E0001", "\\U000E0001"},
    {"DEL and NUL-free C0", "\x01\x1F\x7F", "^A^_^?", "^A^_^?"},
    {"tab and line feed stay", "a\tb\nc", "a\tb\nc", "a\tb\nc"},
    {"carriage return", "ok\rPWNED", "ok^MPWNED", "ok^MPWNED"},
    {"letters stay",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xCE\xB1",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xCE\xB1",
     "Gr??e ?"},
    {"overlong and cut", "\xC0\xAF\xE2\x80", "\\xc0\\xaf\\xe2\\x80", "\\xc0\\xaf\\xe2\\x80"},
    {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
};

TEST(ConsoleEscape, HostileTextsComeOutAsVisibleEscapes) {
    for (const Case& c : Cases) {
        EXPECT_EQ(Escaped(c.text, true), c.utf8) << c.what;
        EXPECT_EQ(Escaped(c.text, false), c.other) << c.what;
    }
}

// The writers convert a text in pieces of a fixed buffer: a piece boundary
// never splits an escape or a character, whatever the room.
TEST(ConsoleEscape, PiecesJoinToTheWholeText) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\xE2\x80\xAE\033\xCE\xB1\x9B\xF3\xA0\x80\x81z";
    std::string whole = Escaped(text, true, 64);
    for (size_t room = Console_CharMax; room < 40; ++room)
        EXPECT_EQ(Escaped(text, true, room), whole) << "room " << room;
}

TEST(ConsoleEscape, NothingWrittenUnescapedIsAControl) {
    for (int b = 0; b < 256; ++b) {
        std::string text(1, static_cast<char>(b == 0 ? 'x' : b));
        std::string out = Escaped(text, true);
        for (unsigned char o : out) {
            if (o == '\t' || o == '\n') continue;
            EXPECT_TRUE(o >= 0x20 && o < 0x7F) << "byte " << b;
        }
    }
}

} // namespace
