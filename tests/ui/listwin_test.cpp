// The one-line field's editing and the scrolling list window's keys.
#include "support/fixture.h"

#include "ui/field.h"
#include "ui/key.h"
#include "ui/listwin.h"

#include <string>

namespace {

using namespace PcKeys;

// Both the field tests and the list tests run on this fixture. Mode 3 gives the 25-row text screen
// that the list test's row numbers depend on.
class FieldTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen(3);
    }
};

// Feeds the queued keys to a field until none is left.
FieldState Edit(FieldState f) {
    while (Headless::KeysLeft() > 0) Field_Key(&f, Key_Get());
    return f;
}

// Edit({}) starts from an empty field and drains the queue, so each push line and the check below
// it stand alone.
TEST_F(FieldTest, EditingKeys) {
    Headless::PushKey('a', 30), Headless::PushKey('b', 48), Headless::PushKey(8, 14);
    EXPECT_EQ(Edit({}).text, "a") << "Backspace";
    Headless::PushKey('a', 30), Headless::PushKey(21, 22);
    EXPECT_EQ(Edit({}).text, "") << "Ctrl-U clears";
    Headless::PushKey('a', 30), PgUp();
    EXPECT_EQ(Edit({}).text, "a") << "PgUp is no Ctrl-U";
    Headless::PushKey(1, 30), Headless::PushKey(9, 15), Down(), Headless::PushKey('x', 45);
    EXPECT_EQ(Edit({}).text, "x") << "controls and extended keys ignored";
    Headless::PushKey(0x82, 0);
    EXPECT_EQ(Edit({}).text, "\xC3\xA9") << "code page 437 byte as its character";
    // The accented letter is two bytes in UTF-8, so removing a single byte would leave a broken
    // character behind.
    Headless::PushKey(0x82, 0), Headless::PushKey(8, 14);
    EXPECT_EQ(Edit({}).chars, 0) << "Backspace takes a whole character";
    Headless::PushChar(U'\u039B'), Headless::PushChar(U'\u0416');
    EXPECT_EQ(Edit({}).text, "\xCE\x9B\xD0\x96") << "typed characters the code page lacks";
    // More keys than the field takes: the surplus is dropped. Each z is one byte, so the byte size
    // equals the character count.
    for (int i = 0; i < 300; ++i) Headless::PushKey('z', 44);
    FieldState full = Edit({});
    EXPECT_EQ(full.chars, Field_CharMax);
    EXPECT_EQ(full.text.size(), static_cast<size_t>(Field_CharMax));
}

void Row(void*, int index, ListRow* out) { out->text = "row " + std::to_string(index); }

// The keys are queued before the list opens; selected and first are what the list must hold once
// it has closed.
struct ListCase {
    const char* name;
    void (*keys)();
    int selected;
    int first;
};

// The view moves only as far as the bar needs: End puts row 99 last, so first is 99 - 20 = 79, and
// 22 Downs give 22 - 20 = 2. PgDn moves bar and view together by 21.
TEST_F(FieldTest, ListScrollsWithKeysAndWheel) {
    // 100 rows show 21 at a time on 25 screen rows.
    const ListCase cases[] = {
        {"End", [] { End(); }, 99, 79},
        {"End Home", [] { End(), Home(); }, 0, 0},
        {"PgDn", [] { PgDn(); }, 21, 21},
        {"PgDn PgUp", [] { PgDn(), PgUp(); }, 0, 0},
        {"Down past the view",
         [] {
             for (int i = 0; i < 22; ++i) Down();
         },
         22, 2},
        {"Up at the top", [] { Up(); }, 0, 0},
        {"wheel",
         [] {
             for (int i = 0; i < 3; ++i) Headless::PushMouse(MouseAction::WheelDown, 5, 5);
         },
         3, 0},
    };
    for (const ListCase& c : cases) {
        ListWin list;
        list.count = 100;
        list.row = Row;
        c.keys();
        // Esc ends the run with -1, yet the position reached stays in the list for the checks
        // below.
        Esc();
        EXPECT_EQ(ListWin_Run(&list, " List "), -1) << c.name;
        EXPECT_EQ(list.selected, c.selected) << c.name;
        EXPECT_EQ(list.first, c.first) << c.name;
        EXPECT_EQ(Headless::KeysLeft(), 0u) << c.name;
    }
    ListWin list;
    list.count = 100;
    list.row = Row;
    list.selected = 40;
    // With row 40 last in view, the view starts at 40 - 20 = 20, so the third row is 20 + 2 = 22.
    // The click alone chooses it, without Enter.
    Headless::PushMouse(MouseAction::LeftClick, 4, 10); // the third row shown
    int clicked = ListWin_Run(&list, " List ");
    EXPECT_EQ(list.first, 20) << "the bar on row 40 kept in view";
    EXPECT_EQ(clicked, 22);
    // The same list is run again, so Enter returns the row kept from the click.
    Enter();
    EXPECT_EQ(ListWin_Run(&list, " List "), list.selected) << "opens where it was left";
}

} // namespace
