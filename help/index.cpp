#include "help/help.h"

HelpScreen* Index_Load(HelpMenu*, TextFile*, const char*) { return nullptr; }
int Index_Write(HelpMenu*, HelpScreen*, int64_t, const char*) { return 0; }
bool Index_PathFor(const char*, char* out, int size) {
    if (size > 0) out[0] = '\0';
    return false;
}
