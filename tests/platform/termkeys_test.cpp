// The terminal key decoder, driven as the backend drives it: bytes in the
// pieces the terminal delivers them, and the escape timeout running out.
#include "platform/common/cp437.h"
#include "platform/common/termkeys.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A piece of input: bytes that arrive together, or the timeout running out.
const std::string Timeout = "<timeout>";

// Results are compared as text so that a failure prints both lists in readable form. The character
// is shown as a number, so the key a reads "(97,30) ", and an empty list becomes a word instead of
// a blank message.
std::string Show(const std::vector<KeyPair>& keys) {
    std::string s;
    for (const KeyPair& k : keys)
        s += "(" + std::to_string(k.ch) + "," + std::to_string(k.scan) + ") ";
    return s.empty() ? "nothing" : s;
}

// The decoder keeps its state from piece to piece and after the return, so a sequence may begin in
// one piece and end in the next. No timeout is implied between pieces; a case that needs one names
// it.
std::vector<KeyPair> Decode(TermKeyDecoder* d, const std::vector<std::string>& pieces) {
    std::vector<KeyPair> out;
    for (const std::string& piece : pieces) {
        // The marker is recognised by its text, so these nine characters cannot themselves be sent
        // as one piece of input.
        if (piece == Timeout) {
            TermKeys_Timeout(d, &out);
            continue;
        }
        for (char c : piece) TermKeys_Feed(d, static_cast<uint8_t>(c), &out);
    }
    return out;
}

// The key strings terminfo gives xterm-256color, as the backend collects them.
std::vector<TermKeyBinding> XtermBindings() {
    // The cursor keys are bound in their SS3 form alone. The CSI forms, the rxvt endings and the
    // shifted function keys in the cases below are not in this list, so those cases test the
    // decoder's own reading of sequences.
    return {
        {"\x1bOA", TermKey::Up, 0},
        {"\x1bOB", TermKey::Down, 0},
        {"\x1bOC", TermKey::Right, 0},
        {"\x1bOD", TermKey::Left, 0},
        {"\x1bOH", TermKey::Home, 0},
        {"\x1bOF", TermKey::End, 0},
        {"\x1b[2~", TermKey::Ins, 0},
        {"\x1b[3~", TermKey::Del, 0},
        {"\x1b[5~", TermKey::PgUp, 0},
        {"\x1b[6~", TermKey::PgDn, 0},
        {"\x1bOP", TermKey::F1, 0},
        {"\x1bOQ", TermKey::F2, 0},
        {"\x1bOR", TermKey::F3, 0},
        {"\x1bOS", TermKey::F4, 0},
        {"\x1b[15~", TermKey::F5, 0},
        {"\x1b[17~", TermKey::F6, 0},
        {"\x1b[18~", TermKey::F7, 0},
        {"\x1b[19~", TermKey::F8, 0},
        {"\x1b[20~", TermKey::F9, 0},
        {"\x1b[21~", TermKey::F10, 0},
        {"\x1b[Z", TermKey::BackTab, 0},
        {"\x1b[1;5A", TermKey::Up, TermMod_Ctrl},
        {"\x1b[1;5D", TermKey::Left, TermMod_Ctrl},
        {"\x1b[1;5H", TermKey::Home, TermMod_Ctrl},
        {"\x1bOM", TermKey::Enter, 0},
    };
}

struct Case {
    const char* what;
    std::vector<std::string> pieces;
    // An empty list means that the input must be consumed without giving a key.
    std::vector<KeyPair> want;
};

// One decoder runs through all the cases of a list, so bytes left by one case would spoil the
// next. The checks after each case blame the right one.
void ExpectCases(TermKeyDecoder* d, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::vector<KeyPair> got = Decode(d, c.pieces);
        EXPECT_EQ(Show(got), Show(c.want)) << c.what;
        // Every case leaves the decoder ready for the next key.
        std::vector<KeyPair> rest;
        // The timeout releases what is still held: a lone Esc left behind would come out here as
        // (27,1).
        TermKeys_Timeout(d, &rest);
        EXPECT_EQ(Show(rest), "nothing") << c.what << ": bytes left over";
        EXPECT_FALSE(TermKeys_Waiting(*d)) << c.what;
    }
}

class KeyDecoderTest : public ::testing::Test {
protected:
    // 0x7F is the byte the terminal sends for its erase key, and true selects UTF-8 input. The
    // fixture is built anew for each test, so no state passes between tests.
    void SetUp() override { TermKeys_Init(&d, XtermBindings(), 0x7F, true); }
    TermKeyDecoder d;
};

TEST_F(KeyDecoderTest, CursorKeysInCsiAndSs3Forms) {
    // Keys without a character give 0 and their scan code. The modifier number in a sequence is 1
    // plus Shift 1, Alt 2, Ctrl 4 and Meta 8, so 3 is Alt, 5 is Ctrl and 9 is Meta. A combination
    // without a PC code of its own falls back to the plain key.
    const std::vector<Case> cases = {
        {"CSI A", {"\x1b[A"}, {{0, 72}}},
        {"CSI B", {"\x1b[B"}, {{0, 80}}},
        {"CSI C", {"\x1b[C"}, {{0, 77}}},
        {"CSI D", {"\x1b[D"}, {{0, 75}}},
        {"SS3 A", {"\x1bOA"}, {{0, 72}}},
        {"SS3 D", {"\x1bOD"}, {{0, 75}}},
        {"CSI H", {"\x1b[H"}, {{0, 71}}},
        {"CSI F", {"\x1b[F"}, {{0, 79}}},
        {"SS3 H", {"\x1bOH"}, {{0, 71}}},
        {"SS3 F", {"\x1bOF"}, {{0, 79}}},
        {"CSI 1~", {"\x1b[1~"}, {{0, 71}}},
        {"CSI 4~", {"\x1b[4~"}, {{0, 79}}},
        {"CSI 7~ rxvt", {"\x1b[7~"}, {{0, 71}}},
        {"CSI 8~ rxvt", {"\x1b[8~"}, {{0, 79}}},
        {"Ins", {"\x1b[2~"}, {{0, 82}}},
        {"Del", {"\x1b[3~"}, {{0, 83}}},
        {"PgUp", {"\x1b[5~"}, {{0, 73}}},
        {"PgDn", {"\x1b[6~"}, {{0, 81}}},
        {"Shift-Up has no PC code of its own", {"\x1b[1;2A"}, {{0, 72}}},
        {"Shift-Tab", {"\x1b[Z"}, {{0, 15}}},
        {"Alt-Left", {"\x1b[1;3D"}, {{0, 155}}},
        {"Alt-Right", {"\x1b[1;3C"}, {{0, 157}}},
        {"Meta-Left counts as Alt", {"\x1b[1;9D"}, {{0, 155}}},
        {"Ctrl-Left stays Ctrl", {"\x1b[1;5D"}, {{0, 115}}},
        {"keypad Enter", {"\x1bOM"}, {{13, 28}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, FunctionKeysWithEachModifier) {
    // The codes run in blocks of ten: plain from 59, Shift from 84, Ctrl from 94 and Alt from 104.
    // Modifier 6 is 1 + Shift + Ctrl, and F3 with Ctrl is 94 + 2 = 96; modifier 7 adds Alt to Ctrl
    // instead and gives 104 + 2 = 106.
    const std::vector<Case> cases = {
        {"F1", {"\x1bOP"}, {{0, 59}}},
        {"F4", {"\x1bOS"}, {{0, 62}}},
        {"F5", {"\x1b[15~"}, {{0, 63}}},
        {"F6", {"\x1b[17~"}, {{0, 64}}},
        {"F10", {"\x1b[21~"}, {{0, 68}}},
        {"F1 VT220", {"\x1b[11~"}, {{0, 59}}},
        {"Shift-F1", {"\x1b[1;2P"}, {{0, 84}}},
        {"Shift-F5", {"\x1b[15;2~"}, {{0, 88}}},
        {"Shift-F10", {"\x1b[21;2~"}, {{0, 93}}},
        {"Ctrl-F1", {"\x1b[1;5P"}, {{0, 94}}},
        {"Ctrl-F10", {"\x1b[21;5~"}, {{0, 103}}},
        {"Ctrl-F1 old xterm", {"\x1bO5P"}, {{0, 94}}},
        {"Alt-F1", {"\x1b[1;3P"}, {{0, 104}}},
        {"Alt-F10", {"\x1b[21;3~"}, {{0, 113}}},
        {"Alt-F1 as Esc prefix", {"\x1b\x1bOP"}, {{0, 104}}},
        {"Meta-F2 counts as Alt", {"\x1b[1;9Q"}, {{0, 105}}},
        {"Ctrl-Shift-F3: Ctrl wins over Shift", {"\x1b[1;6R"}, {{0, 96}}},
        {"Alt-Ctrl-F3: Alt wins over Ctrl", {"\x1b[1;7R"}, {{0, 106}}},
        {"F11 has no code", {"\x1b[23~"}, {}},
        {"Linux console F1", {"\x1b[[A"}, {{0, 59}}},
        {"Linux console F5", {"\x1b[[E"}, {{0, 63}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, CtrlEditingKeys) {
    // The rxvt forms carry the modifier in the last byte, with '^' or a small letter for Ctrl and
    // '$' for Shift, instead of in a number.
    const std::vector<Case> cases = {
        {"Ctrl-Left", {"\x1b[1;5D"}, {{0, 115}}},
        {"Ctrl-Right", {"\x1b[1;5C"}, {{0, 116}}},
        {"Ctrl-End", {"\x1b[1;5F"}, {{0, 117}}},
        {"Ctrl-PgDn", {"\x1b[6;5~"}, {{0, 118}}},
        {"Ctrl-Home", {"\x1b[1;5H"}, {{0, 119}}},
        {"Ctrl-PgUp", {"\x1b[5;5~"}, {{0, 132}}},
        {"Ctrl-Up has none: Up", {"\x1b[1;5A"}, {{0, 72}}},
        {"rxvt Ctrl-Left", {"\x1bOd"}, {{0, 115}}},
        {"rxvt Ctrl-Home", {"\x1b[7^"}, {{0, 119}}},
        {"rxvt Ctrl-End", {"\x1b[8^"}, {{0, 117}}},
        {"rxvt Shift-Ins", {"\x1b[2$"}, {{0, 82}}},
    };
    ExpectCases(&d, cases);
}

// Esc is a key, the Alt prefix and the start of a sequence, so what follows decides. Esc Esc [ A
// is one key with Alt, but in Esc Esc x the first Esc stands alone and the second makes Alt-x. Esc
// O could still become a cursor key, so Alt-O is known only once the timeout runs out.
TEST_F(KeyDecoderTest, EscPrefixAlt) {
    // A hex escape in a literal takes in all the hex digits after it, so "\x1b" is closed before a
    // letter from a to f or a digit; the compiler joins the two parts.
    const std::vector<Case> cases = {
        {"Alt-a",
         {"\x1b"
          "a"},
         {{0, 30}}},
        {"Alt-Q", {"\x1bQ"}, {{0, 16}}},
        {"Alt-m", {"\x1bm"}, {{0, 50}}},
        {"Alt-1",
         {"\x1b"
          "1"},
         {{0, 120}}},
        {"Alt-9",
         {"\x1b"
          "9"},
         {{0, 128}}},
        {"Alt-0",
         {"\x1b"
          "0"},
         {{0, 129}}},
        {"Alt-minus", {"\x1b-"}, {{0, 130}}},
        {"Alt-equals", {"\x1b="}, {{0, 131}}},
        {"Alt-O after the timeout's wait", {"\x1bO", Timeout}, {{0, 24}}},
        // Not Esc then Up: a menu would close and then move.
        {"Alt-Up", {"\x1b\x1b[A"}, {{0, 72}}},
        {"Alt-Up in SS3 form", {"\x1b\x1bOA"}, {{0, 72}}},
        {"Alt-Ctrl-Left: Alt wins over Ctrl", {"\x1b\x1b[1;5D"}, {{0, 155}}},
        {"Alt-Left as Esc prefix", {"\x1b\x1b[D"}, {{0, 155}}},
        {"Alt-Right in SS3 form", {"\x1b\x1bOC"}, {{0, 157}}},
        {"Alt-Enter", {"\x1b\r"}, {{13, 28}}},
        {"Alt-comma has no code: the comma", {"\x1b,"}, {{',', 51}}},
        {"Esc then Alt-x", {"\x1b\x1bx"}, {{27, 1}, {0, 45}}},
        {"Esc Esc", {"\x1b\x1b", Timeout}, {{27, 1}, {27, 1}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, ControlBytesAgainstTheEraseKey) {
    // Ctrl with a letter gives the letter's place in the alphabet and its scan code. Enter and
    // Ctrl-J differ in the byte alone, 0x0D against 0x0A, so input that turned one into the other
    // would lose the distinction. The zero byte is built with a count, since a plain literal would
    // end before it.
    const std::vector<Case> cases = {
        {"Ctrl-C", {"\x03"}, {{3, 46}}},
        {"0x08 is not the erase key: Ctrl-Backspace", {"\x08"}, {{127, 14}}},
        {"Ctrl-J", {"\x0a"}, {{10, 36}}},
        {"Enter", {"\x0d"}, {{13, 28}}},
        {"DEL is the erase key: Backspace", {"\x7f"}, {{8, 14}}},
        {"Tab", {"\t"}, {{9, 15}}},
        {"Ctrl-A", {"\x01"}, {{1, 30}}},
        {"Ctrl-Z", {"\x1a"}, {{26, 44}}},
        {"Ctrl-Space", std::vector<std::string>{std::string(1, '\0')}, {{0, 3}}},
        {"Ctrl-backslash", {"\x1c"}, {{28, 43}}},
    };
    ExpectCases(&d, cases);
    TermKeyDecoder erase8;
    // With 0x08 as the erase byte the two bytes change roles: whichever the terminal names is
    // Backspace, and the other is Ctrl-Backspace.
    TermKeys_Init(&erase8, XtermBindings(), 0x08, true);
    const std::vector<Case> erase8Cases = {
        {"0x08 is the erase key: Backspace", {"\x08"}, {{8, 14}}},
        {"DEL is then Ctrl-Backspace", {"\x7f"}, {{127, 14}}},
    };
    ExpectCases(&erase8, erase8Cases);
}

TEST_F(KeyDecoderTest, PrintableAsciiWithUsScanCodes) {
    // The scan code names the key and not the character, so '1' and '!' share 2, and 'a' and 'A'
    // share 30.
    const std::vector<Case> cases = {
        {"a", {"a"}, {{'a', 30}}}, {"A", {"A"}, {{'A', 30}}},
        {"z", {"z"}, {{'z', 44}}}, {"blank", {" "}, {{' ', 57}}},
        {"1", {"1"}, {{'1', 2}}},  {"!", {"!"}, {{'!', 2}}},
        {"0", {"0"}, {{'0', 11}}}, {"~", {"~"}, {{'~', 41}}},
        {"?", {"?"}, {{'?', 53}}}, {"several in one read", {"ab"}, {{'a', 30}, {'b', 48}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, Utf8TextToCodePage437) {
    // Characters above ASCII come out as their code in the page with scan code 0, so e acute is
    // (130,0). A broken sequence is dropped, but the byte that broke it is read afresh: after a
    // lone 0xC3 the '(' is still typed.
    const std::vector<Case> cases = {
        {"e acute", {"\xc3\xa9"}, {{130, 0}}},
        {"A umlaut", {"\xc3\x84"}, {{142, 0}}},
        {"box line", {"\xe2\x94\x82"}, {{179, 0}}},
        {"euro sign is not in the page", {"\xe2\x82\xac"}, {}},
        {"a smiley would arrive as Ctrl-A: dropped", {"\xe2\x98\xba"}, {}},
        {"four-byte character", {"\xf0\x9f\x98\x80"}, {}},
        {"a lead byte broken off", {"\xc3("}, {{'(', 10}}},
        {"a stray continuation byte", {"\x80"}, {}},
        {"an overlong form", {"\xc0\xaf"}, {}},
        {"a surrogate", {"\xed\xa0\x80"}, {}},
        {"text around it", {"a\xc3\xa9z"}, {{'a', 30}, {130, 0}, {'z', 44}}},
        {"cut off by the timeout", {"\xe2\x94", Timeout, "b"}, {{'b', 48}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, EveryCodePage437GlyphTypedComesBackAsItsCode) {
    // The loop starts at 0x80 because ASCII characters come with a scan code, and the pictures
    // below 0x20 would arrive as control keys.
    for (int code = 0x80; code < 256; ++code) {
        std::string text;
        Utf8_Append(&text, Cp437_Unicode[code]);
        std::vector<KeyPair> got = Decode(&d, {text});
        ASSERT_EQ(Show(got), Show({{static_cast<uint8_t>(code), 0}})) << "code " << code;
    }
}

TEST_F(KeyDecoderTest, SequencesSplitAcrossReads) {
    // In the last case the first piece gives Up at once and holds its final Esc. The "OB" that
    // follows completes Down; an Esc released too early would have left the two letters to be
    // typed.
    const std::vector<Case> cases = {
        {"CSI split after the parameters' start", {"\x1b[1;", "5D"}, {{0, 115}}},
        {"Esc alone in the first read", {"\x1b", "[A"}, {{0, 72}}},
        {"byte by byte", {"\x1b", "[", "2", "1", "~"}, {{0, 68}}},
        {"UTF-8 split", {"\xc3", "\xa9"}, {{130, 0}}},
        {"two keys, the second split", {"\x1bOA\x1b", "OB"}, {{0, 72}, {0, 80}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, LoneEscAndTheTimeout) {
    // The decoder is fed by hand here, so that its state can be checked between the byte and the
    // timeout.
    std::vector<KeyPair> out;
    TermKeys_Feed(&d, 0x1b, &out);
    EXPECT_TRUE(out.empty()) << "Esc is held until the timeout or more bytes";
    EXPECT_TRUE(TermKeys_Waiting(d));
    TermKeys_Timeout(&d, &out);
    EXPECT_EQ(Show(out), Show({{27, 1}}));
    // At the timeout, Esc [ alone counts as Alt with '[', which has no code, so the bracket itself
    // is typed. With parameters after it, it can only be a cut sequence and gives nothing.
    const std::vector<Case> cases = {
        {"Esc then the timeout", {"\x1b", Timeout}, {{27, 1}}},
        {"Esc, timeout, then a letter", {"\x1b", Timeout, "a"}, {{27, 1}, {'a', 30}}},
        {"Esc and a letter arriving in time", {"\x1b", "a"}, {{0, 30}}},
        {"Esc, timeout, then a sequence", {"\x1b", Timeout, "\x1b[B"}, {{27, 1}, {0, 80}}},
        {"Esc [ and the timeout", {"\x1b[", Timeout}, {{'[', 26}}},
        {"an incomplete sequence is dropped", {"\x1b[1;5", Timeout, "x"}, {{'x', 45}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, UnknownSequencesAreConsumedWhole) {
    // The sequence grows to 202 bytes without a final byte. The A that arrives next ends it, and
    // must be neither typed nor taken for Up.
    std::string runaway = "\x1b[";
    for (int i = 0; i < 100; ++i) runaway += "1;";
    // Where a case has a letter after the sequence, it must come out as typed, which shows where
    // the decoder stopped. A control byte inside a sequence ends it and still counts as a key,
    // here Ctrl-A.
    const std::vector<Case> cases = {
        {"unknown tilde number", {"\x1b[99~q"}, {{'q', 16}}},
        {"device attributes answer", {"\x1b[?1;2c"}, {}},
        {"too many parameters", {"\x1b[5;5;5;5;5;5X", "w"}, {{'w', 17}}},
        {"mouse report", {"\x1b[<64;10;5M"}, {}},
        {"intermediate byte", {"\x1b[1 q"}, {}},
        {"unknown SS3", {"\x1bOz"}, {}},
        {"broken off by a control byte", {"\x1b[1\x01"}, {{1, 30}}},
        {"a runaway sequence is swallowed to its end", {runaway, "A", "b"}, {{'b', 48}}},
    };
    ExpectCases(&d, cases);
}

TEST_F(KeyDecoderTest, NumberedCharacterReports) {
    // The two report forms order their numbers differently: 27, modifier, character before '~',
    // but character, modifier before 'u'. Both lead to the pair the key would have given directly,
    // so 97 with modifier 5 is Ctrl-a, (1,30).
    const std::vector<Case> cases = {
        {"modifyOtherKeys Ctrl-a", {"\x1b[27;5;97~"}, {{1, 30}}},
        {"CSI u Alt-a", {"\x1b[97;3u"}, {{0, 30}}},
        {"CSI u e acute", {"\x1b[233u"}, {{130, 0}}},
        {"CSI u Shift-Tab", {"\x1b[9;2u"}, {{0, 15}}},
    };
    ExpectCases(&d, cases);
}

TEST(TermKeyDecoder, MetaBitIsAltOutsideUtf8) {
    TermKeyDecoder d;
    // With false the input is not UTF-8, and the top bit of a byte means Alt: 0xE1 is 0x80 + 'a'.
    // The bytes 0xC3 0xA9 are then Alt-C and Alt with ')', and as the latter has no code, the ')'
    // is typed.
    TermKeys_Init(&d, XtermBindings(), 0x7F, false);
    const std::vector<Case> cases = {
        {"Meta-a", {"\xe1"}, {{0, 30}}},
        {"Meta-1", {"\xb1"}, {{0, 120}}},
        {"UTF-8 lead bytes are not text here", {"\xc3\xa9"}, {{0, 46}, {')', 11}}},
    };
    ExpectCases(&d, cases);
}

// A terminal whose key strings the xterm grammar does not know decodes through
// its terminfo entries, looked up by capability name as the backend does.
TEST(TermKeyDecoder, TerminfoStringsDecode) {
    // Some of these strings are also what Esc and a capital letter would send. A bound string has
    // to win over the Alt reading, while letters that are not bound keep theirs.
    std::map<std::string, std::string> terminfo = {
        {"kcuu1", "\x1b"
                  "A"},
        {"kcub1", "\x1b"
                  "D"},
        {"kf1", "\x1bP"},
        {"kLFT5", "\x1b{5D"},
        {"kHOM3", "\x1b{3H"},
        {"kDC2", "\x1b{2C"},
        {"knp", "\x1b{N"},
    };
    std::vector<TermKeyBinding> bindings;
    // The walk goes over the decoder's own table of capabilities, so a name missing there yields
    // no binding, and the count below shows it.
    for (const TermKeyCapability& cap : TermKeys_Capabilities()) {
        auto it = terminfo.find(cap.name);
        if (it != terminfo.end()) bindings.push_back({it->second, cap.key, cap.mods});
    }
    ASSERT_EQ(bindings.size(), terminfo.size()) << "a capability name is missing";
    TermKeyDecoder d;
    TermKeys_Init(&d, bindings, 0x7F, true);
    // The digit in a capability name is the modifier number, 2 for Shift, 3 for Alt and 5 for
    // Ctrl. An Esc before a bound string still adds Alt, so Esc Esc P is Alt-F1, 104.
    const std::vector<Case> cases = {
        {"kcuu1 is Up, not Alt-A",
         {"\x1b"
          "A"},
         {{0, 72}}},
        {"kf1 is F1, not Alt-P", {"\x1bP"}, {{0, 59}}},
        {"kLFT5 is Ctrl-Left", {"\x1b{5D"}, {{0, 115}}},
        {"kHOM3 is Alt-Home: Home", {"\x1b{3H"}, {{0, 71}}},
        {"kDC2 is Shift-Del: Del", {"\x1b{2C"}, {{0, 83}}},
        {"knp", {"\x1b{N"}, {{0, 81}}},
        {"Esc prefix on a terminfo string", {"\x1b\x1bP"}, {{0, 104}}},
        {"other Alt letters still work", {"\x1bq"}, {{0, 16}}},
    };
    ExpectCases(&d, cases);
}

// ---- Mouse reports -----------------------------------------------------------

std::string ShowEvents(const std::vector<TermEvent>& events) {
    // The texts are indexed by the number of the action, so their order must follow that of the
    // enumeration.
    static const char* const Actions[] = {"up", "down", "click"};
    std::string s;
    for (const TermEvent& e : events) {
        // A typed character has a key pair beside it, so typed is looked at before the pair. Its
        // code is printed in decimal in spite of the prefix: U+039B reads "U+923".
        if (e.isMouse)
            s += std::string(Actions[static_cast<int>(e.mouse.action)]) + " " +
                 std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.col) + " ";
        else if (e.typed != 0)
            s += "U+" + std::to_string(static_cast<uint32_t>(e.typed)) + " ";
        else
            s += "(" + std::to_string(e.key.ch) + "," + std::to_string(e.key.scan) + ") ";
    }
    return s.empty() ? "nothing" : s;
}

// The same walk as Decode, but with a list of events, which lets mouse reports and characters
// outside the page through.
std::vector<TermEvent> DecodeEvents(TermKeyDecoder* d, const std::vector<std::string>& pieces) {
    std::vector<TermEvent> out;
    for (const std::string& piece : pieces) {
        if (piece == Timeout) {
            TermKeys_Timeout(d, &out);
            continue;
        }
        for (char c : piece) TermKeys_Feed(d, static_cast<uint8_t>(c), &out);
    }
    return out;
}

// What is expected, in Show's words.
struct MouseCase {
    const char* what;
    std::vector<std::string> pieces;
    // Each event in the text ends with a blank, so expected texts can simply be joined.
    std::string want;
};

std::string Sgr(int b, int x, int y, char final = 'M') {
    // A report puts the column before the row and counts both from 1, while events show the row
    // first and count from 0: Sgr(64, 10, 5) is "up 4,9 ".
    return "\x1b[<" + std::to_string(b) + ";" + std::to_string(x) + ";" + std::to_string(y) + final;
}

// The older form: CSI M and three bytes, 32 more than the numbers.
std::string OldForm(int b, int x, int y) {
    // OldForm(0, 10, 5) ends in a blank, '*' and '%', that is 32, 42 and 37. A single byte carries
    // coordinates up to 223, since 223 + 32 = 255.
    return std::string("\x1b[M") + static_cast<char>(b + 32) + static_cast<char>(x + 32) +
           static_cast<char>(y + 32);
}

class MouseDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { TermKeys_Init(&d, XtermBindings(), 0x7F, true); }

    // Each case is followed by a key, which must come out as itself: nothing
    // of a report is left to be read as typing.
    void Expect(const std::vector<MouseCase>& cases) {
        for (const MouseCase& c : cases) {
            std::vector<std::string> pieces = c.pieces;
            pieces.push_back("q");
            // The word for an empty result has to go before the q's own pair is added.
            std::string want = (c.want == "nothing" ? "" : c.want) + "(113,16) ";
            EXPECT_EQ(ShowEvents(DecodeEvents(&d, pieces)), want) << c.what;
            EXPECT_FALSE(TermKeys_Waiting(d)) << c.what;
            // The late rest of a report cut by the timeout has to be swallowed. That state must be
            // over once a key has come, or it would reach into the next case.
            EXPECT_FALSE(d.mouseTail) << c.what;
        }
    }

    TermKeyDecoder d;
};

TEST_F(MouseDecoderTest, WheelAndLeftPress) {
    // The button number is 0 for left, 64 for wheel up and 65 for wheel down, plus 4 for Shift, 8
    // for Alt and 16 for Ctrl, so 93 is 65 + 28. In the old form, column 200 is sent as byte 232,
    // which must be taken as a coordinate even though the decoder reads UTF-8.
    Expect({
        {"wheel up", {Sgr(64, 10, 5)}, "up 4,9 "},
        {"wheel down", {Sgr(65, 10, 5)}, "down 4,9 "},
        {"wheel up with Shift", {Sgr(68, 1, 1)}, "up 0,0 "},
        {"wheel up with Alt", {Sgr(72, 1, 1)}, "up 0,0 "},
        {"wheel down with Ctrl", {Sgr(81, 1, 1)}, "down 0,0 "},
        {"wheel down with all three", {Sgr(93, 1, 1)}, "down 0,0 "},
        {"left press", {Sgr(0, 1, 1)}, "click 0,0 "},
        {"left press with Ctrl", {Sgr(16, 3, 2)}, "click 1,2 "},
        {"the corner of 80x25", {Sgr(0, 80, 25)}, "click 24,79 "},
        {"the corner of 250x100", {Sgr(0, 250, 100)}, "click 99,249 "},
        {"the corner of 1000x300", {Sgr(65, 1000, 300)}, "down 299,999 "},
        {"the largest cell", {Sgr(0, 10000, 10000)}, "click 9999,9999 "},
        {"leading zeros", {"\x1b[<00;007;0012M"}, "click 11,6 "},
        {"Alt as an Esc prefix changes nothing", {"\x1b" + Sgr(64, 2, 3)}, "up 2,1 "},
        {"between keys", {"a" + Sgr(0, 5, 6) + "b"}, "(97,30) click 5,4 (98,48) "},
        {"the older form: left press", {OldForm(0, 10, 5)}, "click 4,9 "},
        {"the older form: wheel down", {OldForm(65, 1, 1)}, "down 0,0 "},
        {"the older form past column 95", {OldForm(64, 200, 3)}, "up 2,199 "},
    });
}

TEST_F(MouseDecoderTest, OtherButtonsReleasesAndMotionAreDropped) {
    // Adding 32 marks motion, so 96 is the wheel number 64 with motion, and a small m at the end
    // marks a release. The old form has no such letter and uses button 3 for a release.
    Expect({
        {"left release", {Sgr(0, 1, 1, 'm')}, "nothing"},
        {"wheel release", {Sgr(64, 1, 1, 'm')}, "nothing"},
        {"middle press", {Sgr(1, 1, 1)}, "nothing"},
        {"right press", {Sgr(2, 1, 1)}, "nothing"},
        {"right press with Shift", {Sgr(6, 1, 1)}, "nothing"},
        {"drag with the left button", {Sgr(32, 4, 4)}, "nothing"},
        {"motion without a button", {Sgr(35, 4, 4)}, "nothing"},
        {"wheel with motion", {Sgr(96, 4, 4)}, "nothing"},
        {"wheel left", {Sgr(66, 1, 1)}, "nothing"},
        {"wheel right", {Sgr(67, 1, 1)}, "nothing"},
        {"button 8", {Sgr(128, 1, 1)}, "nothing"},
        {"button 9", {Sgr(129, 1, 1)}, "nothing"},
        {"the older form: release", {OldForm(3, 1, 1)}, "nothing"},
        {"the older form: drag", {OldForm(32, 1, 1)}, "nothing"},
    });
}

TEST_F(MouseDecoderTest, MalformedReportsAreConsumedWhole) {
    // Forty digits exceed a 64-bit integer, so a number that wrapped round while being read could
    // turn into a cell that looks valid.
    const std::string huge(40, '9');
    // Bad reports must vanish as a whole: if the decoder gave up in the middle, the digits left
    // over would be typed before the q. The bounds are tight, since 10000 is accepted above and
    // 10001 is dropped here. In the last case the column byte is 32, which means column 0.
    Expect({
        {"column 0", {Sgr(0, 0, 5)}, "nothing"},
        {"row 0", {Sgr(0, 5, 0)}, "nothing"},
        {"column past the largest", {Sgr(0, 10001, 5)}, "nothing"},
        {"row past the largest", {Sgr(0, 5, 10001)}, "nothing"},
        {"a huge column", {"\x1b[<0;" + huge + ";5M"}, "nothing"},
        {"a huge row", {"\x1b[<0;5;" + huge + "M"}, "nothing"},
        {"a huge button", {"\x1b[<" + huge + ";5;5M"}, "nothing"},
        {"two numbers", {"\x1b[<0;5M"}, "nothing"},
        {"four numbers", {"\x1b[<0;5;5;5M"}, "nothing"},
        {"no numbers", {"\x1b[<M"}, "nothing"},
        {"an empty button", {"\x1b[<;5;5M"}, "nothing"},
        {"an empty column", {"\x1b[<0;;5M"}, "nothing"},
        {"an empty row", {"\x1b[<0;5;M"}, "nothing"},
        {"a trailing separator", {"\x1b[<0;5;5;M"}, "nothing"},
        {"a sub-parameter", {"\x1b[<0:1;5;5M"}, "nothing"},
        {"a second marker", {"\x1b[<<0;5;5M"}, "nothing"},
        {"a marker inside", {"\x1b[<0;5<;5M"}, "nothing"},
        {"no marker", {"\x1b[0;5;5M"}, "nothing"},
        {"an intermediate byte", {"\x1b[<0;5;5 M"}, "nothing"},
        {"another final byte", {"\x1b[<0;5;5X"}, "nothing"},
        {"a letter where a digit goes ends it", {"\x1b[<0;5a"}, "nothing"},
        {"the older form with a byte below 33", {std::string("\x1b[M ") + '\x20' + '!'}, "nothing"},
    });
}

TEST_F(MouseDecoderTest, SplitTruncatedAndRunaway) {
    std::string runaway = "\x1b[<0;";
    for (int i = 0; i < 100; ++i) runaway += "1";
    // After a cut the decoder goes on swallowing digits and separators up to the M or m, even
    // across a second timeout. Anything else ends that: in "12a" the digits go and the a is typed,
    // and an Esc starts a new report. The old form leaves no such tail, so the q after its cut is
    // a key.
    Expect({
        {"split after Esc", {"\x1b", "[<64;10;5M"}, "up 4,9 "},
        {"split in a number", {"\x1b[<6", "5;10", ";5M"}, "down 4,9 "},
        {"split before the final byte", {"\x1b[<0;10;5", "M"}, "click 4,9 "},
        {"the older form split", {"\x1b[M", " ", "*%"}, "click 4,9 "},
        {"cut by the timeout, the rest later", {"\x1b[<0;12", Timeout, ";5M"}, "nothing"},
        {"cut after the marker", {"\x1b[<", Timeout, "64;1;1M"}, "nothing"},
        {"cut at its final byte", {"\x1b[<0;1;1", Timeout, "M"}, "nothing"},
        {"cut, a second timeout, the rest", {"\x1b[<0;1", Timeout, Timeout, ";1m"}, "nothing"},
        {"cut, and a key instead of the rest", {"\x1b[<65;1", Timeout}, "nothing"},
        {"cut, and a key after its number", {"\x1b[<65;1", Timeout, "12a"}, "(97,30) "},
        {"a report after a cut one", {"\x1b[<0;1", Timeout, Sgr(64, 3, 4)}, "up 3,2 "},
        {"broken off by a control byte", {"\x1b[<0;1\x01"}, "(1,30) "},
        {"broken off by a key's sequence", {"\x1b[<0;1\x1b[A"}, "(0,72) "},
        {"a runaway report is swallowed to its end", {runaway + ";5;5M"}, "nothing"},
        {"a runaway report cut by the timeout", {runaway, Timeout, "222;5M"}, "nothing"},
        {"the older form cut by the timeout", {"\x1b[M ", Timeout}, "nothing"},
    });
}

TEST_F(MouseDecoderTest, EveryReportByteByByte) {
    const std::vector<std::pair<std::string, std::string>> reports = {
        {Sgr(64, 1, 1), "up 0,0 "},
        {Sgr(65, 123, 45), "down 44,122 "},
        {Sgr(0, 1000, 300), "click 299,999 "},
        {Sgr(0, 9, 9, 'm'), "nothing"},
        {Sgr(32, 9, 9), "nothing"},
        {OldForm(0, 10, 5), "click 4,9 "},
    };
    for (const auto& [bytes, want] : reports) {
        std::vector<std::string> pieces;
        // The two arguments build a string of one character, so each byte arrives in a read of its
        // own.
        for (char c : bytes) pieces.emplace_back(1, c);
        // The Esc is left out of the message, so that a failure does not send a live control
        // sequence to the terminal.
        EXPECT_EQ(ShowEvents(DecodeEvents(&d, pieces)), want)
            << "byte by byte: " << bytes.substr(1);
        // And in two reads, cut at every place.
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            EXPECT_EQ(ShowEvents(DecodeEvents(&d, {bytes.substr(0, cut), bytes.substr(cut)})), want)
                << "cut at " << cut << ": " << bytes.substr(1);
        }
    }
}

// Hundreds of wheel turns with keys among them, in reads of every size, come
// out one for one and in order.
TEST_F(MouseDecoderTest, WheelStormInOrder) {
    std::string bytes;
    std::string want;
    for (int i = 0; i < 600; ++i) {
        // Rows and columns change with each turn, so a lost, doubled or swapped report shows in
        // the text. Turn 150 is an up at row 150 and column 1050 % 1000 = 50, sent as 64;51;151.
        int row = i % 300;
        int col = (i * 7) % 1000;
        bool up = i % 3 == 0;
        bytes += Sgr(up ? 64 : 65, col + 1, row + 1);
        want += std::string(up ? "up " : "down ") + std::to_string(row) + "," +
                std::to_string(col) + " ";
        // A Down key follows each fiftieth turn, 12 in all, and must keep its place between the
        // reports.
        if (i % 50 == 49) {
            bytes += "\x1b[B";
            want += "(0,80) ";
        }
    }
    // The fixed seed makes a failure repeatable. The reports are at most 15 bytes long, so reads
    // of 1 to 40 bytes hold anything from a fragment to several reports.
    std::mt19937 rng(99);
    std::uniform_int_distribution<size_t> size(1, 40);
    std::vector<std::string> pieces;
    for (size_t at = 0; at < bytes.size();) {
        // The last read is limited to the bytes that remain.
        size_t n = std::min(size(rng), bytes.size() - at);
        pieces.push_back(bytes.substr(at, n));
        at += n;
    }
    EXPECT_EQ(ShowEvents(DecodeEvents(&d, pieces)), want);
    EXPECT_FALSE(TermKeys_Waiting(d));
}

// A caller that takes keys only gets the keys around a report and nothing of it.
TEST_F(MouseDecoderTest, KeysOnlyCallerDropsReports) {
    std::string reports = "a" + Sgr(64, 1, 1) + OldForm(0, 1, 1) + "b";
    // The second piece is cut by the timeout, and the ";1M" arriving after it belongs to the
    // report; the c behind it is a key again.
    std::vector<KeyPair> keys = Decode(&d, {reports, "\x1b[<0;1", Timeout, ";1Mc"});
    EXPECT_EQ(Show(keys), Show({{'a', 30}, {'b', 48}, {'c', 46}}));
}

// Whatever arrives, nothing comes out as (0, 0), the pair of Ctrl-Break.
TEST(TermKeyDecoder, RandomBytesNeverGiveTheBreakPair) {
    for (bool utf8 : {true, false}) {
        TermKeyDecoder d;
        TermKeys_Init(&d, XtermBindings(), 0x7F, utf8);
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> pick(0, 9);
        // Purely random bytes would seldom form a sequence, so half of the steps draw from bytes
        // that sequences and UTF-8 text are made of. A tenth are timeouts, and the rest are
        // arbitrary bytes.
        const char alphabet[] = "\x1b[O;0123456789~ABCDPZ\x7f\xc3\xa9\xe2\x94";
        std::vector<KeyPair> out;
        for (int i = 0; i < 200000; ++i) {
            int r = pick(rng);
            if (r == 0)
                TermKeys_Timeout(&d, &out);
            else if (r < 6)
                TermKeys_Feed(&d, static_cast<uint8_t>(alphabet[byte(rng) % (sizeof alphabet - 1)]),
                              &out);
            else
                TermKeys_Feed(&d, static_cast<uint8_t>(byte(rng)), &out);
            // However long a sequence runs on, the bytes held for it stay within this bound.
            ASSERT_LE(d.pending.size(), 65u);
        }
        TermKeys_Timeout(&d, &out);
        EXPECT_FALSE(TermKeys_Waiting(d));
        // With an empty list the loop below would pass without checking anything.
        EXPECT_FALSE(out.empty());
        for (const KeyPair& k : out) ASSERT_FALSE(k.ch == 0 && k.scan == 0) << "utf8 " << utf8;
    }
}

} // namespace

// In a UTF-8 locale a character code page 437 lacks is delivered as itself,
// as the pair (0, Plat_CharScan) with the character beside it; one the page
// holds keeps its PC pair. The keys-only decoding above drops them.
TEST(TypedCharacters, ArriveAsThemselves) {
    // The numbers after the prefix are decimal. Greek alpha is in the page and keeps its pair,
    // while the lambda is not and comes as itself. The smiley is in the page at code 1, where its
    // pair could be mistaken for a control key, so it too is delivered as a character.
    const struct {
        const char* what;
        std::vector<std::string> pieces;
        std::string want;
    } cases[] = {
        {"greek capital lambda", {"\xce\x9b"}, "U+923 "},
        {"greek alpha is in the page", {"\xce\xb1"}, "(224,0) "},
        {"cyrillic capital", {"\xd0\x96"}, "U+1046 "},
        {"euro sign", {"\xe2\x82\xac"}, "U+8364 "},
        {"a smiley the page holds only as a control code", {"\xe2\x98\xba"}, "U+9786 "},
        {"four bytes, split across reads", {"\xf0\x9f", "\x98\x80"}, "U+128512 "},
        {"a code page 437 letter keeps its pair", {"\xc3\xa9"}, "(130,0) "},
        {"an overlong form is dropped", {"\xc0\xaf"}, "nothing"},
    };
    for (const auto& c : cases) {
        // A fresh decoder for each case keeps bytes left by one from reaching the next.
        TermKeyDecoder d;
        TermKeys_Init(&d, XtermBindings(), 0x7F, true);
        EXPECT_EQ(ShowEvents(DecodeEvents(&d, c.pieces)), c.want) << c.what;
    }
}
