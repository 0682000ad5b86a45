#include "help/help.h"

int Help_Load(const char*) { return -2; }
int Help_ShowIntro() { return 0; }
int Help_AddMenuLine(const char*, int) { return 0; }
HelpMenu* Help_NewMenu(const char*) { return nullptr; }
int Help_AddScreen(int64_t) { return -6; }
HelpScreen* Help_ReadScreenHead(int64_t) { return nullptr; }
int64_t Help_CheckOffset(const char*, int64_t offset) { return offset; }
int Str_DisplayWidth(const char*) { return 0; }
