// Keystrokes to key codes: the scan table, the control characters, the Alt rows
// that type code page 437 characters, Ctrl-C and Ctrl-Break.
#include "base/fatal.h"
#include "support/fixture.h"

#include "platform/platform.h"
#include "shell/shell.h"
#include "ui/key.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One keystroke as the pair of character and scan code, with what Key_Get must return for it and
// leave in Key_Extended.
struct KeyCase {
    uint8_t ch;
    uint8_t scan;
    int code; // as an unsigned 16-bit value, to read like the tables
    int extended;
    // Not owned: the text must outlive the row, which string literals do and built names do only
    // while their storage stays put.
    const char* name;
};

// Going through uint16_t turns the table's unsigned spelling into the signed code: 0xFF8F is 65423
// and becomes -113, and 0xFFFF becomes -1.
KeyCode Code(int value) { return static_cast<KeyCode>(static_cast<uint16_t>(value)); }

// The extended keys that stay extended, one row per key of the keyboard.
const std::vector<KeyCase> ExtendedCases = {
    {0, 15, 0xFF8F, 1, "Shift-Tab"},  {0, 71, 0xFF8A, 1, "Home"},
    {0, 72, 0xFF8D, 1, "Up"},         {0, 73, 0xFF9A, 1, "PgUp"},
    {0, 75, 0xFF8B, 1, "Left"},       {0, 77, 0xFF9B, 1, "Right"},
    {0, 79, 0xFF8C, 1, "End"},        {0, 80, 0xFF8E, 1, "Down"},
    {0, 81, 0xFF9C, 1, "PgDn"},       {0, 82, 0xFF9D, 1, "Ins"},
    {0, 83, 0xFF9E, 1, "Del"},        {0, 114, 0xFFAE, 1, "Ctrl-PrtSc"},
    {0, 115, 0xFFAB, 1, "Ctrl-Left"}, {0, 116, 0xFFBB, 1, "Ctrl-Right"},
    {0, 117, 0xFFAC, 1, "Ctrl-End"},  {0, 118, 0xFFBC, 1, "Ctrl-PgDn"},
    {0, 119, 0xFFAA, 1, "Ctrl-Home"}, {0, 132, 0xFFBA, 1, "Ctrl-PgUp"},
    {0, 155, 0xFFEB, 1, "Alt-Left"},  {0, 157, 0xFFED, 1, "Alt-Right"},
};

// F1-F10 and their Shift, Ctrl and Alt forms: first scan, first code.
struct FunctionRun {
    // Scan and code count up together over ten keys, so Shift-F3 is scan 84 + 2 = 86 with code
    // 0xFF92.
    int scan;
    int code;
    const char* name;
};
const FunctionRun FunctionRuns[] = {
    {59, 0xFF80, "F"}, {84, 0xFF90, "Shift-F"}, {94, 0xFFA0, "Ctrl-F"}, {104, 0xFFE0, "Alt-F"}};

// Alt-letters and Alt-digits: a character with Key_Extended 0.
const std::vector<KeyCase> AltCases = {
    {0, 16, 142, 0, "Alt-Q"},      {0, 17, 143, 0, "Alt-W"},       {0, 18, 144, 0, "Alt-E"},
    {0, 19, 153, 0, "Alt-R"},      {0, 20, 154, 0, "Alt-T"},       {0, 21, 131, 0, "Alt-Y"},
    {0, 22, 132, 0, "Alt-U"},      {0, 23, 133, 0, "Alt-I"},       {0, 24, 160, 0, "Alt-O"},
    {0, 25, 134, 0, "Alt-P"},      {0, 30, 136, 0, "Alt-A"},       {0, 31, 137, 0, "Alt-S"},
    {0, 32, 138, 0, "Alt-D"},      {0, 33, 130, 0, "Alt-F"},       {0, 34, 139, 0, "Alt-G"},
    {0, 35, 140, 0, "Alt-H"},      {0, 36, 141, 0, "Alt-J"},       {0, 37, 161, 0, "Alt-K"},
    {0, 38, 147, 0, "Alt-L"},      {0, 44, 148, 0, "Alt-Z"},       {0, 45, 149, 0, "Alt-X"},
    {0, 46, 162, 0, "Alt-C"},      {0, 47, 150, 0, "Alt-V"},       {0, 48, 129, 0, "Alt-B"},
    {0, 49, 151, 0, "Alt-N"},      {0, 50, 163, 0, "Alt-M"},       {0, 120, 146, 0, "Alt-1"},
    {0, 121, 145, 0, "Alt-2"},     {0, 122, 128, 0, "Alt-3"},      {0, 123, 135, 0, "Alt-4"},
    {0, 124, 165, 0, "Alt-5"},     {0, 125, 164, 0, "Alt-6"},      {0, 126, 152, 0, "Alt-7"},
    {0, 127, 155, 0, "Alt-8"},     {0, 128, 156, 0, "Alt-9"},      {0, 129, 157, 0, "Alt-0"},
    {0, 130, 174, 0, "Alt-minus"}, {0, 131, 175, 0, "Alt-equals"},
};

// Characters, including control characters that stand for cursor keys.
const std::vector<KeyCase> CharacterCases = {
    {'a', 30, 97, 0, "a"},
    {'A', 30, 65, 0, "A"},
    {' ', 57, 32, 0, "blank"},
    {'~', 41, 126, 0, "tilde"},
    {130, 0, 130, 0, "Alt+130 keypad"},
    {255, 0, 255, 0, "Alt+255 keypad"},
    {2, 48, 0xFF8A, 0, "Ctrl-B"},
    {4, 32, 0xFF9C, 0, "Ctrl-D"},
    {5, 18, 0xFFAC, 0, "Ctrl-E"},
    {7, 34, 0xFF9E, 0, "Ctrl-G"},
    {8, 14, 8, 0, "Backspace"},
    {9, 15, 9, 0, "Tab"},
    {10, 36, 0xFF8E, 0, "Ctrl-J"},
    {10, 28, 0xFF8E, 0, "Ctrl-Enter"},
    {11, 37, 0xFF8D, 0, "Ctrl-K"},
    {12, 38, 0xFF9B, 0, "Ctrl-L"},
    {13, 28, 13, 0, "Enter"},
    {14, 49, 0xFF8C, 0, "Ctrl-N"},
    {20, 20, 0xFFAA, 0, "Ctrl-T"},
    {16, 25, 0x0010, 0, "Ctrl-P"},
    {21, 22, 0xFF9A, 0, "Ctrl-U"},
    {22, 47, 0xFF9D, 0, "Ctrl-V"},
    {24, 45, 24, 0, "Ctrl-X"},
    {27, 1, 27, 0, "Esc"},
    {127, 14, 0xFF9E, 0, "Ctrl-Backspace"},
};

// Keystrokes without meaning.
const std::vector<KeyCase> NoneCases = {
    {0, 3, 0xFFFF, 0, "Ctrl-2"},         {1, 30, 0xFFFF, 0, "Ctrl-A"},
    {6, 33, 0xFFFF, 0, "Ctrl-F"},        {15, 24, 0xFFFF, 0, "Ctrl-O"},
    {17, 16, 0xFFFF, 0, "Ctrl-Q"},       {18, 19, 0xFFFF, 0, "Ctrl-R"},
    {19, 31, 0xFFFF, 0, "Ctrl-S"},       {23, 17, 0xFFFF, 0, "Ctrl-W"},
    {25, 21, 0xFFFF, 0, "Ctrl-Y"},       {26, 44, 0xFFFF, 0, "Ctrl-Z"},
    {28, 43, 0xFFFF, 0, "Ctrl-\\"},      {29, 27, 0xFFFF, 0, "Ctrl-]"},
    {30, 7, 0xFFFF, 0, "Ctrl-6"},        {31, 12, 0xFFFF, 0, "Ctrl-minus"},
    {0, 1, 0xFFFF, 0, "scan 1, no key"}, {0, 26, 0xFFFF, 0, "scan 26"},
    {0, 133, 0xFFFF, 0, "scan 133"},     {0, 156, 0xFFFF, 0, "scan 156"},
    {0, 158, 0xFFFF, 0, "scan 158"},     {0, 255, 0xFFFF, 0, "scan 255"},
};

std::vector<KeyCase> FunctionKeyCases() {
    static std::vector<std::string> names; // the cases point into it
    // All names are in place before the first c_str() is taken, because a growing vector may move
    // its strings and leave the rows with dangling pointers. Later calls find the list filled and
    // leave it alone.
    if (names.empty()) {
        for (const FunctionRun& run : FunctionRuns) {
            for (int i = 0; i < 10; ++i)
                names.push_back(std::string(run.name) + std::to_string(i + 1));
        }
    }
    std::vector<KeyCase> rows;
    size_t name = 0;
    for (const FunctionRun& run : FunctionRuns) {
        for (int i = 0; i < 10; ++i) {
            // The names were stored in this same order, so one running index matches them. The
            // last row is Alt-F10: scan 104 + 9 = 113, code 0xFFE0 + 9 = 0xFFE9.
            rows.push_back(
                {0, static_cast<uint8_t>(run.scan + i), run.code + i, 1, names[name++].c_str()});
        }
    }
    return rows;
}

// Gathers the rows whose result comes from the scan table. CharacterCases and NoneCases stay out,
// since their keys must not appear there.
std::vector<KeyCase> AllTableRows() {
    std::vector<KeyCase> rows = ExtendedCases;
    std::vector<KeyCase> f = FunctionKeyCases();
    rows.insert(rows.end(), f.begin(), f.end());
    rows.insert(rows.end(), AltCases.begin(), AltCases.end());
    return rows;
}

// The hook is a plain function without an object to count in, so the count is a global that SetUp
// clears for each test.
int BreakHookCalls = 0;
void CountingHook() { ++BreakHookCalls; }

// Kept apart from BreakHookCalls so that the tests can tell the Ctrl-C path from the Ctrl-Break
// path.
int BreakRoutineCalls = 0;
void CountingBreakRoutine() { ++BreakRoutineCalls; }

class KeyTest : public HeadlessTest {
protected:
    void SetUp() override {
        // The base reset comes first, so that nothing it resets can undo the hook installed below.
        HeadlessTest::SetUp();
        savedHook = BreakHook;
        BreakHook = CountingHook;
        BreakHookCalls = 0;
        BreakRoutineCalls = 0;
    }
    void TearDown() override {
        // Undone before the base class resets the shell, so that no later test reaches the
        // counting functions.
        BreakHook = savedHook;
        Plat_SetBreakRoutine(nullptr);
        HeadlessTest::TearDown();
    }

    void ExpectKeys(const std::vector<KeyCase>& cases) {
        for (const KeyCase& c : cases) {
            // Each row pushes one keystroke and reads it straight back, so a failure is reported
            // under the name of the key that caused it.
            Headless::PushKey(c.ch, c.scan);
            // 7 is neither of the two expected values, so a call that leaves the flag alone fails
            // for extended and plain keys alike.
            Key_Extended = 7; // must be set on every call
            KeyCode k = Key_Get();
            EXPECT_EQ(k, Code(c.code)) << c.name << " (" << int(c.ch) << ", " << int(c.scan) << ")";
            EXPECT_EQ(Key_Extended, c.extended) << c.name;
        }
    }

    HookRoutine savedHook = nullptr;
};

TEST_F(KeyTest, ExtendedKeysSetTheFlag) {
    ExpectKeys(ExtendedCases);
    ExpectKeys(FunctionKeyCases());
}

TEST_F(KeyTest, AltLettersAndDigitsGiveCodePageCharacters) { ExpectKeys(AltCases); }

TEST_F(KeyTest, CharactersAndControlCharacters) { ExpectKeys(CharacterCases); }

TEST_F(KeyTest, KeystrokesWithoutMeaningGiveMinusOne) {
    ExpectKeys(NoneCases);
    // Ctrl-C is not among these rows, so the hook must have stayed silent.
    EXPECT_EQ(BreakHookCalls, 0);
}

// The scan table holds exactly the table rows and nothing else.
TEST_F(KeyTest, ScanTableHoldsExactlyTheTableRows) {
    std::map<int, int> expected;
    // The table stores only the low byte: F1, 0xFF80, is held as 128, the same byte as Alt-3. The
    // byte alone therefore does not say whether a key is extended.
    for (const KeyCase& c : AllTableRows()) expected[c.scan] = c.code & 0xFF;
    for (int scan = 0; scan < Key_ScanCount; ++scan) {
        // A scan without a row must hold 0. Asking count first keeps operator[] from inserting
        // entries for missing scans.
        int want = expected.count(scan) != 0 ? expected[scan] : 0;
        EXPECT_EQ(Key_ScanTable[scan], want) << "scan " << scan;
    }
}

TEST_F(KeyTest, CtrlCCallsTheBreakHookThenGivesCtrlPgDn) {
    Headless::PushKey(3, 46);
    // The same code as Ctrl-PgDn at scan 118, but with Key_Extended 0, because it came from a
    // character.
    EXPECT_EQ(Key_Get(), Code(0xFFBC));
    EXPECT_EQ(Key_Extended, 0);
    EXPECT_EQ(BreakHookCalls, 1);
}

// A key given again comes back once, with its extended flag, without a read
// (and without the break hook running a second time for Ctrl-C).
TEST_F(KeyTest, KeyGivenAgainComesBackOnceAsItWas) {
    EXPECT_EQ(Key_Last(), Key_None);
    Headless::PushKey(0, 59); // F1
    Headless::PushKey('x', 45);
    EXPECT_EQ(Key_Get(), Key_F1);
    Key_GiveAgain();
    EXPECT_TRUE(Key_Ready());
    // Cleared by hand, so the 1 checked below can only come from the second Key_Get restoring it.
    Key_Extended = 0;
    EXPECT_EQ(Key_Get(), Key_F1);
    EXPECT_EQ(Key_Extended, 1);
    EXPECT_EQ(Headless::KeysLeft(), 1u) << "nothing was read";
    EXPECT_EQ(Key_Get(), 'x');
    EXPECT_EQ(Key_Extended, 0);
    EXPECT_EQ(Key_Last(), 'x');
    EXPECT_FALSE(Key_Ready());

    Headless::PushKey(3, 46);
    EXPECT_EQ(Key_Get(), Code(0xFFBC));
    Key_GiveAgain();
    EXPECT_EQ(Key_Get(), Code(0xFFBC));
    EXPECT_EQ(BreakHookCalls, 1);
    // Giving the key again and then resetting shows that Key_Reset drops both the pending key and
    // the remembered last one.
    Key_GiveAgain();
    Key_Reset();
    EXPECT_FALSE(Key_Ready()) << "a reset forgets it";
    EXPECT_EQ(Key_Last(), Key_None);
}

// Ctrl-Break arrives as (0, 0); the standard-input status call runs the
// installed break routine, and the keystroke itself means nothing.
TEST_F(KeyTest, CtrlBreakRunsTheBreakRoutineThroughTheStatusCall) {
    Plat_SetBreakRoutine(CountingBreakRoutine);
    Headless::PushBreak();
    EXPECT_EQ(Key_Get(), Key_None);
    EXPECT_EQ(BreakRoutineCalls, 1);
    // Ctrl-Break must not run the hook that Ctrl-C runs.
    EXPECT_EQ(BreakHookCalls, 0);
}

TEST_F(KeyTest, ReadBiosWritesTheScanOnlyForExtendedKeys) {
    // -5 lies outside the scan range of 0 to 255, so an untouched variable can be recognised.
    int16_t scan = -5;
    Headless::PushKey('x', 45);
    EXPECT_EQ(Key_ReadBios(&scan), 'x');
    EXPECT_EQ(scan, -5);
    Headless::PushKey(200, 0);
    // Read as a signed byte, 200 would come back as -56.
    EXPECT_EQ(Key_ReadBios(&scan), 200); // no sign extension of characters
    Headless::PushKey(0, 72);
    EXPECT_EQ(Key_ReadBios(&scan), Code(0xFF8D));
    EXPECT_EQ(scan, 72);
    Headless::PushKey(0, 200);
    // Scan 200 has no code, and this call reports that as 0 where Key_Get gives Key_None. The scan
    // is written all the same.
    EXPECT_EQ(Key_ReadBios(&scan), 0);
    EXPECT_EQ(scan, 200);
    scan = -5;
    Plat_SetBreakRoutine(CountingBreakRoutine);
    Headless::PushBreak();
    // The pair (0, 0) also gives 0 but leaves the scan alone, which tells it from an extended key
    // without a code.
    EXPECT_EQ(Key_ReadBios(&scan), 0);
    EXPECT_EQ(scan, -5);
}

// Over every possible keystroke the result is one of the documented classes:
// never 0 and never a control character other than 8, 9, 13, 16, 24 and 27.
TEST_F(KeyTest, NoKeystrokeGivesZeroOrAnUnlistedControlCharacter) {
    const std::set<int> allowedControls = {8, 9, 13, 16, 24, 27}; // 16: Ctrl-P, the go-to key
    // Queues 255 characters with scan 0, then 255 scans with character 0. The pair (0, 0) is left
    // out because it stands for Ctrl-Break.
    for (int ch = 1; ch < 256; ++ch) Headless::PushKey(static_cast<uint8_t>(ch), 0);
    for (int scan = 1; scan < 256; ++scan) Headless::PushKey(0, static_cast<uint8_t>(scan));
    // Stops when the queue is empty, since TearDown fails a test that read beyond its end.
    while (Headless::KeysLeft() > 0) {
        KeyCode k = Key_Get();
        // Key_None needs its own term, because as 0xFFFF it lies above 0xFFED, the highest key
        // code, which is Alt-Right. 127 is excluded since Ctrl-Backspace must arrive as 0xFF9E.
        bool ok =
            k == Key_None || (k >= 32 && k != 127) ||
            (k < 0 && static_cast<uint16_t>(k) >= 0xFF80 && static_cast<uint16_t>(k) <= 0xFFED);
        ok = ok || allowedControls.count(k) != 0;
        EXPECT_TRUE(ok) << "code " << k << " with " << Headless::KeysLeft() << " keys left";
        // Checked in one direction only: a set flag means a negative code, but Ctrl-B gives the
        // negative code of Home with the flag at 0.
        if (Key_Extended == 1) {
            EXPECT_LT(k, 0);
        }
    }
}

} // namespace
