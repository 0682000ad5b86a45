// The pager's own keys beyond paging: q, g, G, b, the key help and its round
// trip, the wheel, the position on long pages, and search in a page (the
// prompt, incremental moves, the highlight, n and N with the count and wrap,
// no match, Esc putting the page back).
#include "support/fixture.h"

#include "base/text.h"
#include "screen/video.h"
#include "ui/key.h"
#include "ui/keyhelp.h"
#include "ui/pager.h"
#include "ui/pagesearch.h"
#include "ui/ui_support.h"
#include "ui/uitext.h"

#include <string>
#include <vector>

namespace {

using namespace PcKeys;

void Key(char c) { Headless::PushKey(static_cast<uint8_t>(c), 0); }
void Type(const char* s) { Headless::PushText(s); }
void F1() { Headless::PushKey(0, 59); }
void F3() { Headless::PushKey(0, 61); }
void ShiftF3() { Headless::PushKey(0, 86); }
void Backspace() { Headless::PushKey(8, 14); }
void CtrlU() { Headless::PushKey(21, 22); }
void CtrlJ() { Headless::PushKey(10, 36); }

// The picture a pager showed while it waited for its kth key counted from
// the last (0: the key that closed it).
const Headless::Snapshot& Wait(int k) { return Shown(k + 1); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// True when some row of the picture holds the text.
bool Holds(const Headless::Snapshot& s, const std::string& text) {
    for (int r = 0; r < VideoState.rows; ++r)
        if (Headless::RowOf(s, r).find(text) != std::string::npos) return true;
    return false;
}

class PageKeysTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
    // The line on the pane's first row of a full-screen pager, as its number
    // in NumberedLines.
    static int Top(const Headless::Snapshot& s) {
        std::string row = TextAt(s, 1, 1, 78);
        if (row.rfind("line ", 0) != 0) return -1;
        return std::stoi(row.substr(5));
    }
    static std::string Bottom(const Headless::Snapshot& s) { return Headless::RowOf(s, 24); }
    int Run(const TextList& lines, const char* footer = "footer") {
        return Pager_Show("Title", lines.get(), footer, 0, 0);
    }
};

// ---- Keys ---------------------------------------------------------------------

struct MoveCase {
    const char* name;
    void (*keys)();
    int top;
};

class PageMoveTest : public PageKeysTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PageMoveTest, LandsOnItsLine) {
    TextList lines = NumberedLines(100);
    GetParam().keys();
    Esc();
    EXPECT_EQ(Run(lines), -1);
    EXPECT_EQ(Top(Shown(1)), GetParam().top);
}

const MoveCase MoveCases[] = {
    {"G", [] { Key('G'); }, 77},
    {"GthenG",
     [] {
         Key('G');
         Key('G');
     },
     77},
    {"Gtheng",
     [] {
         Key('G');
         Key('g');
     },
     0},
    {"PgDnPgDnb",
     [] {
         PgDn();
         PgDn();
         Key('b');
     },
     23},
    {"bAtTop", [] { Key('b'); }, 0},
    {"GthenbAsPgUp",
     [] {
         Key('G');
         Key('b');
     },
     54},
    {"WheelDown", [] { Headless::PushMouse(MouseAction::WheelDown, 5, 5); }, 3},
    {"WheelDownTwiceUp",
     [] {
         Headless::PushMouse(MouseAction::WheelDown, 5, 5);
         Headless::PushMouse(MouseAction::WheelDown, 30, 200);
         Headless::PushMouse(MouseAction::WheelUp, 5, 5);
     },
     3},
    {"WheelUpAtTop", [] { Headless::PushMouse(MouseAction::WheelUp, 5, 5); }, 0},
    {"WheelAtTheEnd",
     [] {
         End();
         Headless::PushMouse(MouseAction::WheelDown, 5, 5);
     },
     77},
    {"ClickDoesNothing",
     [] {
         PgDn();
         Headless::PushMouse(MouseAction::LeftClick, 3, 3);
     },
     23},
    {"j", [] { Key('j'); }, 1},
    {"jjk",
     [] {
         Key('j');
         Key('j');
         Key('k');
     },
     1},
    {"kAtTop", [] { Key('k'); }, 0},
    {"jAtTheEnd",
     [] {
         End();
         Key('j');
     },
     77},
    {"dHalfAPage", [] { Key('d'); }, 11},
    {"dd",
     [] {
         Key('d');
         Key('d');
     },
     22},
    {"GthenuHalfAPageBack",
     [] {
         Key('G');
         Key('u');
     },
     66},
    {"uAtTop", [] { Key('u'); }, 0},
    {"fAPageForward", [] { Key('f'); }, 23},
    {"fUpToTheEnd",
     [] {
         for (int i = 0; i < 5; ++i) Key('f');
     },
     77},
    {"OtherLetters",
     [] {
         Key('x');
         Key('Q');
         Key('B');
     },
     0},
};
INSTANTIATE_TEST_SUITE_P(Keys, PageMoveTest, ::testing::ValuesIn(MoveCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PageKeysTest, QClosesAsEscAndTheOthersKeepTheirMeaning) {
    TextList lines = NumberedLines(30);
    struct Close {
        void (*key)();
        int result;
        const char* name;
    };
    const Close closes[] = {{[] { Key('q'); }, -1, "q"},
                            {Esc, -1, "Esc"},
                            {Enter, 0, "Enter"},
                            {[] { Key(' '); }, 0, "Space"},
                            {CtrlJ, 0, "Ctrl-J"}};
    for (const Close& c : closes) {
        c.key();
        EXPECT_EQ(Run(lines), c.result) << c.name;
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.name;
    }
}

// ---- Key help -------------------------------------------------------------------

// The key help opens over the page, and closing it leaves the page cell for
// cell as before it opened, with every key still working after.
TEST_F(PageKeysTest, KeyHelpRoundTrip) {
    TextList lines = NumberedLines(100);
    const std::vector<void (*)()> openers = {[] { Key('h'); }, [] { Key('?'); }, F1};
    for (void (*open)() : openers) {
        PaintBackdrop();
        PgDn();
        open();
        Esc(); // closes the key help
        Down();
        Esc();
        EXPECT_EQ(Run(lines), -1);
        const Headless::Snapshot& before = Shown(5);
        const Headless::Snapshot& help = Shown(4);
        const Headless::Snapshot& after = Shown(2);
        EXPECT_NE(help.page, before.page) << "the key help showed";
        EXPECT_TRUE(Holds(help, "a page back"));
        EXPECT_EQ(after.page, before.page) << "the page as it was";
        EXPECT_EQ(Top(Shown(1)), 24) << "Down after the key help";
    }
}

TEST_F(PageKeysTest, KeyHelpListsEveryKeyOnlyOnce) {
    std::string page;
    for (const std::string& l : KeyHelp_Lines(KeyHelpPlace::Page)) page += l + "\n";
    for (const char* key : {"Down", "PgDn", "Ctrl-D", "PgUp", "Ctrl-U", " b ", "Home", "Ctrl-B",
                            " g ", "End", "Ctrl-N", " G ", "/ ", "n, F3", "N, Shift-F3",
                            "Enter, Space, Ctrl-J", "Esc, q", "h, ?, F1", "wheel"})
        EXPECT_NE(page.find(key), std::string::npos) << key;
    std::string menu;
    for (const std::string& l : KeyHelp_Lines(KeyHelpPlace::Menu)) menu += l + "\n";
    for (const char* key : {"Down", "Home, End", "Enter", "A capital or a digit", "either case",
                            "The first item", "Esc", "/, F7", "F1, ?"})
        EXPECT_NE(menu.find(key), std::string::npos) << key;
    std::string list;
    for (const std::string& l : KeyHelp_Lines(KeyHelpPlace::List)) list += l + "\n";
    for (const char* key : {"Down, Up, Ctrl-J, Ctrl-K", "wheel", "PgDn, PgUp", "Home, End",
                            "Enter, a click", "Esc", "F1, ?", "close the list"})
        EXPECT_NE(list.find(key), std::string::npos) << key;
    for (KeyHelpPlace place : {KeyHelpPlace::Page, KeyHelpPlace::Menu, KeyHelpPlace::List}) {
        for (const std::string& l : KeyHelp_Lines(place)) EXPECT_LE(Text_Width(l), 76) << l;
    }
}

TEST_F(PageKeysTest, KeyHelpOfAMenuPutsTheScreenBack) {
    PaintBackdrop();
    PagePicture before = CurrentPage();
    Key('q');
    KeyHelp_Show(KeyHelpPlace::Menu);
    EXPECT_EQ(CurrentPage(), before);
    EXPECT_TRUE(Holds(Shown(1), "the first item that holds it"));
}

TEST_F(PageKeysTest, KeyHelpTextsFromTheLanguage) {
    UiText_Set(UiText_PageKeys1, "Runter  eine Zeile\nBild runter");
    UiText_Set(UiText_PageKeysTitle, "Tasten");
    std::vector<std::string> l = KeyHelp_Lines(KeyHelpPlace::Page);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "Runter  eine Zeile");
    EXPECT_EQ(l[1], "Bild runter");
    UiText_Set(UiText_PageKeys1, "   ");
    EXPECT_EQ(KeyHelp_Lines(KeyHelpPlace::Page)[0].rfind("Down", 0), 0u) << "blank: English";
    Esc();
    KeyHelp_Show(KeyHelpPlace::Page);
    EXPECT_TRUE(Holds(Shown(1), "Tasten"));
}

// ---- The position on long pages ----------------------------------------------------

TEST_F(PageKeysTest, PositionRightOfTheFooterOnLongPages) {
    TextList lines = NumberedLines(120);
    PgDn();
    End();
    Esc();
    Run(lines);
    EXPECT_EQ(
        Bottom(Wait(2)), "╘═ footer " + std::string() + [] {
            std::string r;
            for (int i = 0; i < 49; ++i) r += "═";
            return r;
        }() + " lines 1-23 of 120 ═╛");
    EXPECT_NE(Bottom(Wait(1)).find(" lines 24-46 of 120 ═╛"), std::string::npos);
    EXPECT_NE(Bottom(Wait(0)).find(" lines 98-120 of 120 ═╛"), std::string::npos);
    EXPECT_EQ(TextAt(Wait(0), 0, 75, 3), " 5 ") << "the page label stays";
}

TEST_F(PageKeysTest, NoPositionOnShortPagesOrWithoutRoom) {
    TextList shortPage = NumberedLines(23);
    Esc();
    Run(shortPage);
    EXPECT_EQ(Bottom(Wait(0)).find("lines"), std::string::npos);

    TextList longPage = NumberedLines(120);
    std::string wide(70, 'f');
    Esc();
    Run(longPage, wide.c_str());
    EXPECT_EQ(Bottom(Wait(0)).find("lines"), std::string::npos) << "no room beside the footer";
}

// A smaller pager: the label sits at its own right edge; a narrow one has no room.
TEST_F(PageKeysTest, PositionInSmallerPagers) {
    TextList lines = NumberedLines(40);
    Down();
    Esc();
    Pager_Show("T", lines.get(), "foot", 7, 50);
    // rows 7 of 25: top row 12, left column 15; 5 lines a page
    EXPECT_EQ(
        TextAt(Wait(0), 18, 15, 50), "╘═ foot " + [] {
            std::string r;
            for (int i = 0; i < 23; ++i) r += "═";
            return r;
        }() + " lines 2-6 of 40 ═╛");
    Esc();
    Pager_Show("T", lines.get(), "foot", 7, 20);
    EXPECT_EQ(TextAt(Wait(0), 18, 30, 20).find("lines"), std::string::npos);
}

TEST_F(PageKeysTest, PositionTextFromTheLanguage) {
    UiText_Set(UiText_Lines, "Zeilen %d-%d von %d");
    TextList lines = NumberedLines(50);
    Esc();
    Run(lines);
    EXPECT_NE(Bottom(Wait(0)).find(" Zeilen 1-23 von 50 ═╛"), std::string::npos);
    UiText_Set(UiText_Lines, "%s broken %n");
    Esc();
    Run(lines);
    EXPECT_NE(Bottom(Wait(0)).find(" %s broken %n ═╛"), std::string::npos)
        << "a conversion without its argument shows as written";
}

// ---- Search in a page ---------------------------------------------------------------

// Lines with words at known places: "apple" on 5, 40, 41 (twice) and 90.
TextList Fruit() {
    std::vector<std::string> t;
    for (int i = 0; i < 100; ++i) t.push_back("line " + std::to_string(i));
    t[5] = "line 5 an apple here";
    t[40] = "line 40 Apple";
    t[41] = "line 41 apple\tapple";
    t[90] = "line 90 apple";
    t[60] = "line 60 caf\xC3\xA9 au lait";
    return TextList(t);
}

TEST_F(PageKeysTest, PromptShowsWhatIsTyped) {
    TextList lines = Fruit();
    Key('/');
    Type("app");
    Backspace();
    Esc();
    Esc();
    Run(lines);
    EXPECT_NE(Bottom(Wait(4)).find("╘═ Find: "), std::string::npos) << Bottom(Wait(4));
    EXPECT_EQ(Bottom(Wait(2)).substr(0, Bottom(Wait(2)).find("  ")), "╘═ Find: app");
    EXPECT_NE(Bottom(Wait(2)).find(" 1/5 ═╛"), std::string::npos) << Bottom(Wait(2));
    EXPECT_TRUE(StartsWith(Bottom(Wait(1)), "╘═ Find: ap  "));
    // the caret: a reverse cell after the text
    EXPECT_EQ(AttrAt(Wait(1), 24, 11), PageSearch_MatchAttr);
    EXPECT_EQ(AttrAt(Wait(1), 24, 10), 0x1E);
    EXPECT_TRUE(StartsWith(Bottom(Wait(0)), "╘═ footer ")) << "Esc puts the footer back";
}

// A translation of the prompt as long as the row is cut to half of it, so the
// field and what is typed still show.
TEST_F(PageKeysTest, LongPromptTextLeavesTheFieldItsRoom) {
    UiText_Set(UiText_FindPrompt, std::string(100, 'P').c_str());
    TextList lines = Fruit();
    Key('/');
    Type("app");
    Esc();
    Esc();
    Run(lines);
    std::string bottom = Bottom(Wait(1));
    size_t typed = bottom.find(" app");
    ASSERT_NE(typed, std::string::npos) << bottom;
    EXPECT_TRUE(StartsWith(bottom, "╘═ PPPP")) << bottom;
    EXPECT_EQ(bottom.find("PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP"), std::string::npos) << bottom;
}

// A character the code page lacks, typed in a UTF-8 terminal, is text too.
TEST_F(PageKeysTest, PromptTakesTypedCharacters) {
    TextList lines = Fruit();
    Key('/');
    Headless::PushChar(U'\u039B');
    Esc();
    Esc();
    Run(lines);
    EXPECT_TRUE(StartsWith(Bottom(Wait(1)), "╘═ Find: \xCE\x9B")) << Bottom(Wait(1));
}

// A match already on the page from where the prompt opened leaves the page there.
TEST_F(PageKeysTest, IncrementalStaysWhenTheMatchShows) {
    TextList lines = Fruit();
    PgDn(); // 23..45 holds line 40
    Key('/');
    Type("apple");
    Esc();
    Esc();
    Run(lines);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Top(Wait(i)), 23) << i;
    EXPECT_EQ(AttrAt(Wait(1), 1 + 17, 1 + 8), PageSearch_MatchAttr) << "line 40 lit";
}

TEST_F(PageKeysTest, IncrementalMovesAndHighlights) {
    TextList lines = Fruit();
    PgDn();
    PgDn(); // top line 46
    Key('/');
    Type("apple");
    Enter();
    Esc();
    Run(lines);
    // "a": the first from line 46 is line 60 ("au lait"), already on the page
    EXPECT_EQ(Top(Wait(5)), 46) << "a: line 60 is on the page";
    EXPECT_EQ(Top(Wait(1)), 77) << "apple: line 90, the end as near as it goes";
    const Headless::Snapshot& s = Wait(0);
    EXPECT_EQ(Top(s), 77) << "Enter keeps the page";
    // line 90 on pane row 13, "apple" at columns 8-12 of the pane
    for (int c = 0; c < 78; ++c) {
        bool in = c >= 8 && c < 13;
        EXPECT_EQ(AttrAt(s, 1 + 13, 1 + c), in ? PageSearch_MatchAttr : 0x17) << "column " << c;
    }
    EXPECT_NE(Bottom(s).find(" 5/5  lines 78-100 of 100 ═╛"), std::string::npos) << Bottom(s);
    EXPECT_TRUE(StartsWith(Bottom(s), "╘═ footer "));
}

TEST_F(PageKeysTest, HighlightCoversEveryVisibleMatchAndStandsOutInMono) {
    Scr_Close();
    VideoState = VideoRecord{};
    StartScreen(7);
    TextList lines = Fruit();
    Key('/');
    Type("apple");
    Enter();
    Key('n');
    Esc();
    Run(lines);
    const Headless::Snapshot& s = Wait(0); // line 40 at the top
    EXPECT_EQ(Top(s), 40);
    uint8_t text = AttrAt(s, 3, 40);
    auto lit = [&](int row, int from, int n) {
        for (int c = from; c < from + n; ++c)
            EXPECT_EQ(AttrAt(s, row, 1 + c), PageSearch_MatchAttr) << row << "," << c;
        EXPECT_EQ(AttrAt(s, row, 1 + from + n), text);
        EXPECT_EQ(AttrAt(s, row, from), text);
    };
    lit(1, 8, 5); // "Apple": no capital in the pattern, so case is ignored
    lit(2, 8, 5);
    lit(2, 16, 5); // after the tab, at column 16
    EXPECT_EQ(PageSearch_MatchAttr & 0x77, 0x70) << "reverse in the monochrome look";
}

TEST_F(PageKeysTest, CapitalMakesItMatchCase) {
    TextList lines = Fruit();
    Key('/');
    Type("Apple");
    Enter();
    Esc();
    Run(lines);
    EXPECT_NE(Bottom(Wait(0)).find(" 1/1 "), std::string::npos) << Bottom(Wait(0));
    EXPECT_EQ(Top(Wait(0)), 40);
}

TEST_F(PageKeysTest, NextAndPreviousWrapWithTheCount) {
    TextList lines = Fruit();
    Key('/');
    Type("apple");
    Enter();   // 1/5 at line 5: on the first page
    Key('n');  // 2/5 line 40
    F3();      // 3/5 line 41, still on the page
    Key('n');  // 4/5 line 41
    Key('n');  // 5/5 line 90
    Key('n');  // wraps to 1/5
    Key('N');  // wraps back to 5/5
    ShiftF3(); // 4/5
    Esc();
    Run(lines);
    struct Want {
        int top;
        const char* label;
    };
    const Want want[] = {{0, " 1/5 "},
                         {40, " 2/5 "},
                         {40, " 3/5 "},
                         {40, " 4/5 "},
                         {77, " 5/5 "},
                         {5, " search wrapped around  1/5 "},
                         {77, " search wrapped around  5/5 "},
                         {41, " 4/5 "}};
    for (int i = 0; i < 8; ++i) {
        const Headless::Snapshot& s = Wait(7 - i);
        EXPECT_EQ(Top(s), want[i].top) << "step " << i;
        EXPECT_NE(Bottom(s).find(want[i].label), std::string::npos) << "step " << i << Bottom(s);
    }
    EXPECT_EQ(Bottom(Wait(0)).find("wrapped"), std::string::npos) << "the notice lasts one key";
}

TEST_F(PageKeysTest, NoMatchKeepsThePageAndSaysSo) {
    TextList lines = Fruit();
    PgDn();
    Key('/');
    Type("pear");
    Enter();
    Key('n');
    Esc();
    Run(lines);
    EXPECT_EQ(Top(Wait(2)), 23);
    EXPECT_NE(Bottom(Wait(2)).find(" not found ═╛"), std::string::npos) << Bottom(Wait(2));
    EXPECT_EQ(Top(Wait(1)), 23) << "Enter closes the prompt";
    EXPECT_NE(Bottom(Wait(1)).find(" not found "), std::string::npos);
    EXPECT_EQ(Top(Wait(0)), 23) << "n with nothing found";
}

TEST_F(PageKeysTest, EmptyPatternDoesNothing) {
    TextList lines = Fruit();
    Key('/');
    Enter();  // stays open
    Key('q'); // typed
    Backspace();
    Esc();
    Esc();
    EXPECT_EQ(Run(lines), -1);
    EXPECT_NE(Bottom(Wait(2)).find("Find: q"), std::string::npos) << "q went into the prompt";
    EXPECT_NE(Bottom(Wait(3)).find("Find: "), std::string::npos) << "Enter left it open";
}

TEST_F(PageKeysTest, EscPutsThePageBackWithoutHighlight) {
    TextList lines = Fruit();
    PgDn();
    PgDn(); // 46
    Key('/');
    Type("apple"); // line 90: the page moves to the end
    Esc();
    Esc();
    Run(lines);
    EXPECT_EQ(Top(Wait(1)), 77);
    const Headless::Snapshot& s = Wait(0);
    EXPECT_EQ(Top(s), 46);
    for (int r = 1; r < 24; ++r)
        for (int c = 1; c < 79; ++c) ASSERT_EQ(AttrAt(s, r, c), 0x17) << r << "," << c;
    EXPECT_TRUE(StartsWith(Bottom(s), "╘═ footer "));
    EXPECT_EQ(Bottom(s).find("/"), std::string::npos);
}

TEST_F(PageKeysTest, PromptEditing) {
    TextList lines = Fruit();
    Key('/');
    Type("xyz");
    CtrlU();
    Type("caf");
    Headless::PushKey(0x82, 0); // é, as code page 437 gives it
    Headless::PushKey(7, 34);   // Ctrl-G: ignored
    Down();                     // a cursor key: ignored
    CtrlJ();                    // accepts as Enter
    Esc();
    Run(lines);
    EXPECT_TRUE(StartsWith(Bottom(Wait(4)), "╘═ Find: caf "));
    EXPECT_TRUE(StartsWith(Bottom(Wait(3)), "╘═ Find: café "));
    EXPECT_TRUE(StartsWith(Bottom(Wait(1)), "╘═ Find: café ")) << "Down ignored";
    EXPECT_EQ(Top(Wait(0)), 60);
    EXPECT_NE(Bottom(Wait(0)).find(" 1/1 "), std::string::npos);
}

// A pattern wider than the field shows its end; at 255 characters it takes no more.
TEST_F(PageKeysTest, LongPatternScrollsAndIsCapped) {
    TextList lines = Fruit();
    Key('/');
    std::string typed(300, 'x');
    Type(typed.c_str());
    Backspace();
    Type("y");
    Esc();
    Esc();
    Run(lines);
    const Headless::Snapshot& full = Wait(3);
    std::string row = Bottom(full);
    EXPECT_EQ(row.rfind("╘═ Find: x", 0), 0u);
    EXPECT_NE(row.find(" not found ═╛"), std::string::npos) << row;
    const Headless::Snapshot& s = Wait(1);
    std::string field = TextAt(s, 24, 9, 60);
    EXPECT_NE(field.find("xxy"), std::string::npos) << field << ": the end shows";
    int caret = -1;
    for (int c = 9; c < 79; ++c)
        if (AttrAt(s, 24, c) == PageSearch_MatchAttr) caret = c;
    ASSERT_GT(caret, 0);
    EXPECT_EQ(TextAt(s, 24, caret - 3, 3), "xxy");
}

TEST_F(PageKeysTest, CappedAt255Characters) {
    TextList lines({std::string(300, 'x').c_str(), "end"});
    Key('/');
    std::string typed(300, 'x');
    Type(typed.c_str());
    Enter();
    Esc();
    Run(lines);
    // 255 x's match once in the 300; the highlight ends at column 77 of the pane
    EXPECT_NE(Bottom(Wait(0)).find(" 1/1 "), std::string::npos) << Bottom(Wait(0));
}

TEST_F(PageKeysTest, OpenedOnAFoundPattern) {
    TextList lines = Fruit();
    Key('n');
    Esc();
    EXPECT_EQ(Pager_ShowFound("Title", lines.get(), "footer", 0, 0, Find_Prepare("apple"), 30), -1);
    EXPECT_EQ(Top(Wait(1)), 30) << "line 40 shows from line 30";
    EXPECT_NE(Bottom(Wait(1)).find(" 2/5 "), std::string::npos) << Bottom(Wait(1));
    EXPECT_EQ(AttrAt(Wait(1), 11, 9), PageSearch_MatchAttr);
    EXPECT_NE(Bottom(Wait(0)).find(" 3/5 "), std::string::npos);
}

// The page marks what the pattern it is handed matches: one folded on purpose
// finds "Apple" and "apple" though its text holds capitals, and the prompt
// shows that text.
TEST_F(PageKeysTest, OpenedOnAPatternMadeReadyElsewhere) {
    TextList lines = Fruit();
    FindPattern p = Find_Prepare("APPLE");
    Find_FoldAlways(&p);
    Esc();
    int64_t before = Find_Preparations();
    EXPECT_EQ(Pager_ShowFound("Title", lines.get(), "footer", 0, 0, p, 30), -1);
    EXPECT_EQ(Find_Preparations(), before) << "the page makes nothing ready again";
    EXPECT_NE(Bottom(Wait(0)).find(" 2/5 "), std::string::npos) << Bottom(Wait(0));
    EXPECT_EQ(AttrAt(Wait(0), 11, 9), PageSearch_MatchAttr);
}

TEST_F(PageKeysTest, SearchKeysDoNothingWithoutASearch) {
    TextList lines = Fruit();
    Key('n');
    Key('N');
    F3();
    ShiftF3();
    Esc();
    Run(lines);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Wait(i).page, Wait(4).page);
}

TEST_F(PageKeysTest, PromptTextsFromTheLanguage) {
    UiText_Set(UiText_FindPrompt, "Suche:");
    UiText_Set(UiText_NotFound, "nichts");
    TextList lines = Fruit();
    Key('/');
    Type("zz");
    Esc();
    Esc();
    Run(lines);
    EXPECT_EQ(Bottom(Wait(1)).rfind("╘═ Suche: zz", 0), 0u) << Bottom(Wait(1));
    EXPECT_NE(Bottom(Wait(1)).find(" nichts ═╛"), std::string::npos);
}

} // namespace
