#include "ui/key.h"

#include "platform/platform.h"
#include "shell/shell.h"

int16_t Key_Extended = 0;
const uint8_t Key_ScanTable[133] = {};

int16_t Key_ReadBios(int16_t* scan) {
    KeyPair k = Plat_ReadKey();
    if (k.ch == 0 && k.scan == 0) {
        Key_BreakCheck();
        return 0;
    }
    if (k.ch != 0) return k.ch;
    *scan = k.scan;
    return 0;
}

void Key_BreakCheck() { Plat_StdinStatus(); }

KeyCode Key_Get() {
    Key_Extended = 0;
    int16_t scan = 0;
    int16_t v = Key_ReadBios(&scan);
    return v >= 32 && v != 127 ? v : KEY_NONE;
}
