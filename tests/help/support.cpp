/*
 * Fills the message tables with texts that name themselves, loads help files from a scratch
 * directory and turns what happened into strings a test can compare. SetUp has to run first, since
 * it gives the help engine its texts. A test then queues its keys, calls Load, and reads the
 * results back: Boxes from the recorded screen refreshes, Screens and MenuTitles from the linked
 * lists in HelpState. The cell helpers at the top serve Boxes by recognising a message box in a
 * snapshot and reading its two text rows.
 */
#include "help/support.h"
#include "base/str.h"

#include "lang/lang.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/cells.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The address of a table entry and the text SetUp puts there; a duplicate is stored, never the
// literal itself, so that a test can free and replace a single entry.
struct TextSlot {
    char** slot;
    const char* text;
};

// Each text shows its table, number and conversions, so a box names itself.
const TextSlot Texts[] = {
    {&MessageText.messages[11], "M11 %s"},       {&MessageText.messages[12], "M12 %s"},
    {&MessageText.messages[13], "M13 %s"},       {&MessageText.messages[14], "M14 %s %s"},
    {&MessageText.messages[15], "M15 %s %s"},    {&MessageText.messages[16], "M16 %s %s"},
    {&MessageText.messages[17], "M17 %s %s"},    {&MessageText.messages[18], "M18 %s %s"},
    {&MessageText.messages[19], "M19 %d %s %d"}, {&MessageText.errors[1], "E1 %s"},
    {&MessageText.errors[11], "E11 %s"},         {&MessageText.errors[12], "E12 %s"},
    {&MessageText.errors[13], "E13 %s"},
};

uint8_t CellChar(const Headless::Snapshot& s, int row, int col) {
    return CellCode(Headless::CellOf(s, row, col));
}

// A message box, fully drawn: its title " ! " centred on row 18 and its frame
// reaching both screen edges (the opening animation's frames are narrower).
bool IsBox(const Headless::Snapshot& s) {
    return CellChar(s, 18, 39) == '!' && CellChar(s, 18, 38) == ' ' && CellChar(s, 19, 0) != ' ' &&
           CellChar(s, 19, 79) != ' ';
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Reads columns 2 to 77 of rows 19 and 20. A second row that isn't blank is joined with a bar, as
// in "first|second"; a blank one adds nothing.
std::string BoxText(const Headless::Snapshot& s) {
    std::string first = TrimRight(CellsText(s, 19, 2, 76));
    std::string second = TrimRight(CellsText(s, 20, 2, 76));
    return second.empty() ? first : first + "|" + second;
}

} // namespace

std::string CellsText(const Headless::Snapshot& s, int row, int col, int len) {
    std::string out;
    for (int c = col; c < col + len && c < 80; ++c)
        out.push_back(static_cast<char>(CellChar(s, row, c)));
    return out;
}

void HelpTest::ForgetIndex(const std::string& name) { std::remove(dir.File(name).c_str()); }

void HelpTest::SetUp() {
    HeadlessTest::SetUp();
    ASSERT_FALSE(dir.path.empty());
    for (const TextSlot& t : Texts) *t.slot = Str_Dup(t.text);
    ASSERT_EQ(InitHelp_Messages(MessageText.messages, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                MessageText.errors, 1, 11, 12, 13),
              0);
}

std::string HelpTest::WriteHelp(const std::string& bytes, const std::string& name) {
    dir.Write(name, bytes);
    return dir.File(name);
}

int HelpTest::Load(const std::string& path) {
    // The path is cut to the size of helpPath if it is longer, and the load is given that stored
    // copy, not the caller's string.
    std::snprintf(HelpState.helpPath, sizeof HelpState.helpPath, "%s", path.c_str());
    return Help_Load(HelpState.helpPath);
}

std::vector<std::string> HelpTest::Boxes() const {
    std::vector<std::string> out;
    bool inBox = false;
    for (const Headless::Snapshot& s : Headless::Refreshes()) {
        bool box = IsBox(s);
        // A box stays up over several refreshes, so it counts only on the change from no box to
        // box. For refreshes none, box, box, none, box the result has two entries.
        if (box && !inBox) out.push_back(BoxText(s));
        inBox = box;
    }
    return out;
}

std::vector<std::string> HelpTest::Screens() const {
    std::vector<std::string> out;
    for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
        // One string per screen, name@offset#lines: a screen A at offset 21 with 2 lines gives
        // "A@21#2".
        out.push_back(std::string(s->name) + "@" + std::to_string(s->offset) + "#" +
                      std::to_string(s->lines));
    }
    return out;
}

std::vector<std::string> HelpTest::MenuTitles() const {
    std::vector<std::string> out;
    for (HelpMenu* m = HelpState.menuHead; m != nullptr; m = m->next) out.emplace_back(m->title);
    return out;
}

void PushEnter() { Headless::PushKey(13, 28); }
void PushEsc() { Headless::PushKey(27, 1); }
void PushEnters(int n) {
    for (int i = 0; i < n; ++i) PushEnter();
}

std::string SampleHelp() {
    // Binary mode keeps the CR LF pairs, so positions found in the string are byte offsets in the
    // file.
    std::ifstream in(FixturePath("help/sample.hlp"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// For "abcd" and "bc" the result is 3, the position of the "d"; a marker that doesn't occur gives
// -1.
int64_t After(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    return at == std::string::npos ? -1 : static_cast<int64_t>(at + marker.size());
}
