// The help engine's message texts: taking them over, reporting the missing
// ones, refusing bad numbers, and what a missing text falls back to.
#include "base/str.h"
#include "help/support.h"

#include "lang/lang.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "ui/msg.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class TextsTest : public HelpTest {
protected:
    // Repeats the call SetUp has already made with the same numbers, so that texts replaced since
    // then are examined again.
    int InitDefault() {
        return InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                 MessageText.errors, 1, 11, 12, 13);
    }
    // Replaces a text of the language tables for this test.
    void SetText(char*& slot, const char* text) {
        // The slot is a reference to the table entry itself, so the old text is freed and the new
        // one is seen by the next InitDefault. A null text leaves the entry empty, which stands
        // for a message the language file lacks.
        Plat_Free(slot);
        slot = text != nullptr ? Str_Dup(text) : nullptr;
    }
};

TEST_F(TextsTest, SlotsPointAtTheLanguageTextsInOrder) {
    StartScreen();
    ASSERT_EQ(InitDefault(), 0);
    EXPECT_EQ(initialized, 1);
    // Compares pointers, not characters: slot 1 must hold the very pointer of message 11, slot 9
    // that of message 19. The four error texts follow in slots 10 to 13.
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_EQ(HelpText[slot], MessageText.messages[10 + slot]) << slot;
    const int errors[] = {1, 11, 12, 13};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(HelpText[10 + i], MessageText.errors[errors[i]]) << 10 + i;
    EXPECT_STREQ(Help_Text(HT_LineTooWide), "M19 %d %s %d");
    EXPECT_STREQ(Help_Text(HT_EndInMenus), "E13 %s");
    EXPECT_TRUE(Boxes().empty());
}

struct GapCase {
    const char* name;
    std::vector<std::pair<char**, const char*>> texts; // replaced texts (null: removed)
    std::vector<std::string> boxes;
};

TEST_F(TextsTest, EveryMissingOrBlankTextGetsItsOwnBoxInSlotOrder) {
    const GapCase cases[] = {
        {"one message missing",
         {{&MessageText.messages[17], nullptr}},
         {"Internal Help Error: Message Number 17 is null."}},
        {"blanks, TABs and line feeds only",
         {{&MessageText.messages[12], " \t\n "}},
         {"Internal Help Error: Message Number 12 is null."}},
        {"an empty error text",
         {{&MessageText.errors[11], ""}},
         {"Internal Help Error: Error Number 11 is null."}},
        {"messages before errors, whatever the table order",
         {{&MessageText.errors[1], nullptr},
          {&MessageText.messages[19], "\t"},
          {&MessageText.messages[11], nullptr}},
         {"Internal Help Error: Message Number 11 is null.",
          "Internal Help Error: Message Number 19 is null.",
          "Internal Help Error: Error Number 1 is null."}},
        {"a text with one visible character is kept", {{&MessageText.messages[13], " .\t"}}, {}},
    };
    StartScreen();
    for (const GapCase& c : cases) {
        for (const auto& [slot, text] : c.texts) SetText(*slot, text);
        Headless::ClearRefreshes();
        // One Enter is queued for each expected box before the call that shows them. With KeysLeft
        // at 0 afterwards, exactly that many keys were taken; a kept text expects no box and
        // queues none.
        PushEnters(static_cast<int>(c.boxes.size()));
        // A missing text is reported but isn't a failure: the result is still 0 and initialized
        // stays 1, unlike bad numbers, which return -1.
        EXPECT_EQ(InitDefault(), 0) << c.name;
        EXPECT_EQ(Boxes(), c.boxes) << c.name;
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.name;
        EXPECT_EQ(initialized, 1) << c.name;
        // Put the tables back for the next case.
        HelpTest::TearDown();
        // The framework runs SetUp once per test, not once per case, so the loop repeats it by
        // hand. The tables get their full texts again, and the screen has to be started anew.
        HelpTest::SetUp();
        StartScreen();
    }
}

TEST_F(TextsTest, AMissingTextFallsBackToItsTableAndNumber) {
    SetText(MessageText.messages[18], nullptr);
    SetText(MessageText.errors[12], "   ");
    StartScreen();
    PushEnters(2);
    ASSERT_EQ(InitDefault(), 0);
    for (HelpSlot slot : {HT_NotFound, HT_ScreenFirst}) {
        std::string text = Help_Text(slot);
        // Callers pass the text on as a format with arguments of their own, so the fallback must
        // hold no conversion that would use them up.
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        EXPECT_NE(text.find(slot == HT_NotFound ? "MESSAGES number 18" : "ERRORS number 12"),
                  std::string::npos)
            << text;
    }
    EXPECT_STREQ(Help_Text(HT_Orphan), "M12 %s");
    // The fallback is what the user sees, whatever arguments come with it.
    Headless::ClearRefreshes();
    PushEnter();
    // The arguments don't suit the fallback on purpose, and the first is itself full of
    // conversions; the box must still show the fallback with its table and number.
    Msg_Show(Help_Text(HT_NotFound), "%s%s%n", "path");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("MESSAGES number 18"), std::string::npos) << Boxes()[0];
}

// The numbers in the order InitHelp_Messages takes them: nine for messages, then four for errors.
struct NumbersCase {
    const char* name;
    int m[9];
    int e[4];
};

TEST_F(TextsTest, NumbersThatDoNotRiseOrLeaveTheTablesAreRefused) {
    // Each number must be greater than the one before it. In the last falling case 2 is still
    // above the first error number, 1, but below its neighbour 12, so a comparison with the first
    // alone wouldn't catch it. Lang_MessageSlots itself is already out of range, which makes
    // Lang_MessageSlots - 1 the highest message number.
    const NumbersCase cases[] = {
        {"two equal messages", {11, 12, 13, 14, 15, 15, 17, 18, 19}, {1, 11, 12, 13}},
        {"falling messages", {19, 18, 17, 16, 15, 14, 13, 12, 11}, {1, 11, 12, 13}},
        {"two equal errors", {11, 12, 13, 14, 15, 16, 17, 18, 19}, {1, 11, 11, 13}},
        {"the last error lower", {11, 12, 13, 14, 15, 16, 17, 18, 19}, {1, 11, 12, 2}},
        {"a message number past the table",
         {11, 12, 13, 14, 15, 16, 17, 18, Lang_MessageSlots},
         {1, 11, 12, 13}},
        {"a negative error number", {11, 12, 13, 14, 15, 16, 17, 18, 19}, {-1, 11, 12, 13}},
    };
    StartScreen();
    for (const NumbersCase& c : cases) {
        Headless::ClearRefreshes();
        PushEnter();
        EXPECT_EQ(InitHelp_Messages(MessageText.messages, c.m[0], c.m[1], c.m[2], c.m[3], c.m[4],
                                    c.m[5], c.m[6], c.m[7], c.m[8], MessageText.errors, c.e[0],
                                    c.e[1], c.e[2], c.e[3]),
                  -1)
            << c.name;
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{
                      "Internal Help Error: Invalid parameters passed to InitHelp_Messages."})
            << c.name;
    }
}

TEST_F(TextsTest, RisingNumbersAnywhereInTheTablesAreTaken) {
    // These three entries lie outside those SetUp fills, so they need a text before the call; a
    // missing one would bring up a box, and no key is queued to close it.
    SetText(MessageText.messages[1], "first");
    SetText(MessageText.messages[100], "last");
    SetText(MessageText.errors[80], "last error");
    StartScreen();
    // Gaps are allowed as long as the numbers rise: 1 is followed by 11, and 17 by 100. The slot
    // follows the position in the call, not the number, so message 100 lands in HT_LineTooWide,
    // where message 19 usually goes.
    ASSERT_EQ(InitHelp_Messages(MessageText.messages, 1, 11, 12, 13, 14, 15, 16, 17, 100,
                                MessageText.errors, 1, 11, 12, 80),
              0);
    EXPECT_STREQ(Help_Text(HT_SharedOrphan), "first");
    EXPECT_STREQ(Help_Text(HT_LineTooWide), "last");
    EXPECT_STREQ(Help_Text(HT_EndInMenus), "last error");
    // SetUp doesn't write these entries, so the test empties them itself.
    SetText(MessageText.messages[1], nullptr);
    SetText(MessageText.messages[100], nullptr);
    SetText(MessageText.errors[80], nullptr);
}

} // namespace
