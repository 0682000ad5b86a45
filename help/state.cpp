#include "help/help.h"

HelpRecord HelpState;

int Help_Free() { return -1; }
HelpMenu* Help_FindMenu(const char*) { return nullptr; }
HelpScreen* Help_FindScreen(const char*) { return nullptr; }
