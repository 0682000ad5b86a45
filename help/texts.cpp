#include "help/help.h"

int16_t initialized = 0;
const char* HelpText[14] = {};

const char* Help_Text(HelpSlot slot) {
    const char* t = HelpText[slot];
    return t != nullptr ? t : "";
}

int InitHelp_Messages(char* const*, int, int, int, int, int, int, int, int, int, char* const*, int,
                      int, int, int) {
    initialized = 1;
    return 0;
}
