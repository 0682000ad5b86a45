// The help engine's thirteen message texts, taken over from the language file's
// tables at start-up.
#include "help/texts.h"
#include "help/help.h"

#include "base/str.h"

#include "lang/lang.h"
#include "ui/msg.h"

#include <array>
#include <cstdio>
#include <cstring>

int16_t initialized = 0;
const char* HelpText[14] = {};

namespace {

constexpr int SlotCount = 13;
constexpr int MessageSlots = 9; // slots 1 to 9 come from MESSAGES, 10 to 13 from ERRORS

// The table numbers behind each slot; until InitHelp_Messages runs they are the
// ones the start-up passes, so a fallback names the right text before it ran.
constexpr std::array<int, SlotCount + 1> StartSlotNumber = {0,
                                                            Messages_SharedOrphan,
                                                            Messages_Orphan,
                                                            Messages_NameLineLost,
                                                            Messages_IndexMenuMissing,
                                                            Messages_IndexItemUnknown,
                                                            Messages_IndexMenuExtra,
                                                            Messages_MenuAmongScreens,
                                                            Messages_NotFound,
                                                            Messages_LineTooWide,
                                                            Errors_HelpCannotOpen,
                                                            Errors_HelpNotFound,
                                                            Errors_ScreenFirst,
                                                            Errors_EndInMenus};
std::array<int, SlotCount + 1> SlotNumber = StartSlotNumber;

// Fallback texts are built once per slot and hold no '%', so the arguments a
// caller hands Msg_Show along with them are never taken for conversions.
char Fallback[SlotCount + 1][64];

const char* TableOf(int slot) { return slot <= MessageSlots ? "MESSAGES" : "ERRORS"; }

bool StrictlyIncreasing(const int* numbers, int count) {
    for (int i = 1; i < count; ++i) {
        if (numbers[i - 1] >= numbers[i]) return false;
    }
    return true;
}

// The tables are indexed by number, so a number outside them would read past
// their ends.
bool WithinTable(const int* numbers, int count, int slots) {
    return numbers[0] >= 0 && numbers[count - 1] < slots;
}

} // namespace

void Help_ResetTexts() {
    for (const char*& text : HelpText) text = nullptr;
    initialized = 0;
    SlotNumber = StartSlotNumber;
}

const char* Help_Text(HelpSlot slot) {
    int n = static_cast<int>(slot);
    if (n < 1 || n > SlotCount) return "Help text missing from the language file.";
    if (!Str_IsBlank(HelpText[n])) return HelpText[n];
    std::snprintf(Fallback[n], sizeof Fallback[n],
                  "%s number %d is missing from the language file.", TableOf(n), SlotNumber[n]);
    return Fallback[n];
}

const char* Help_MessageOr(int number, const char* english) {
    if (number < 0 || number >= Lang_MessageSlots) return english;
    const char* text = MessageText.messages[number];
    return Str_IsBlank(text) ? english : text;
}

int InitHelp_Messages(char* const* messages, int m1, int m2, int m3, int m4, int m5, int m6, int m7,
                      int m8, int m9, char* const* errors, int e1, int e2, int e3, int e4) {
    const int m[MessageSlots] = {m1, m2, m3, m4, m5, m6, m7, m8, m9};
    const int e[SlotCount - MessageSlots] = {e1, e2, e3, e4};
    bool valid = messages != nullptr && errors != nullptr && StrictlyIncreasing(m, MessageSlots) &&
                 StrictlyIncreasing(e, SlotCount - MessageSlots) &&
                 WithinTable(m, MessageSlots, Lang_MessageSlots) &&
                 WithinTable(e, SlotCount - MessageSlots, Lang_ErrorSlots);
    if (!valid) {
        Msg_Show("Internal Help Error: Invalid parameters passed to InitHelp_Messages.");
        return -1;
    }
    for (int i = 0; i < MessageSlots; ++i) {
        SlotNumber[1 + i] = m[i];
        HelpText[1 + i] = messages[m[i]];
    }
    for (int i = 0; i < SlotCount - MessageSlots; ++i) {
        SlotNumber[1 + MessageSlots + i] = e[i];
        HelpText[1 + MessageSlots + i] = errors[e[i]];
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (Str_IsBlank(HelpText[slot])) {
            Msg_Show("Internal Help Error: %s Number %d is null.",
                     slot <= MessageSlots ? "Message" : "Error", SlotNumber[slot]);
        }
    }
    initialized = 1;
    return 0;
}
