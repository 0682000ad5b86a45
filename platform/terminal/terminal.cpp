// The terminal backend over ncursesw (first compiling bodies).
#include "platform/platform.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {
std::array<uint8_t, 4000> Page{};
int Mode = 3;
} // namespace

VideoModePage Plat_ReadMode() { return {Mode, 0}; }
void Plat_SetMode(int mode) { Mode = mode; }
void Plat_SetCursorShape(uint8_t, uint8_t) {}
void Plat_SetCursorPos(int, int) {}
void Plat_SelectPage(int) {}
uint8_t* Plat_VideoPage(unsigned) { return Page.data(); }
void Plat_VideoUpdated() {}
KeyPair Plat_ReadKey() { return {27, 1}; }
void Plat_StdinStatus() {}
void Plat_SetBreakRoutine(BreakRoutine) {}
bool Plat_Exists(const char* path) {
    struct stat st {};
    return path != nullptr && stat(path, &st) == 0;
}
std::string Plat_ProgramPath(const char* argv0) { return argv0 == nullptr ? std::string() : argv0; }
const char* Plat_GetEnv(const char* name) { return std::getenv(name); }
const char* Plat_DataDir() { return TAVRINO_DATA_DIR; }
void Plat_ConsoleOut(const char* text) { std::fputs(text, stdout); }
void Plat_ConsoleErr(const char* text) { std::fputs(text, stderr); }
void Plat_Exit(int code) { std::exit(code); }
void Plat_PortOut(uint16_t, uint8_t) {}
uint8_t Plat_PortIn(uint16_t) { return 0; }
uint16_t Plat_TickCount() { return 0; }
void Plat_TickIdle() {}
void* Plat_Alloc(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }
void Plat_Free(void* block) { std::free(block); }
unsigned long Plat_FreeMemory() { return 65535; }
