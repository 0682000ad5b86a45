// The screen index on its own: a fixed help file and an index from the fuzzer.
// The seeds in fuzz/seeds/index are indexes this file's own full pass wrote
// (fuzz/make_seeds.sh), so mutations start past the menu check; the file has a
// screen no item names and one that shares its name, for the orphan report.
#include "help/help.h"
#include "platform/headless/headless.h"
#include "support.h"

#include <cstring>

namespace {

const char HelpFile[] = "::LAST_LINE\nEnter: next  Esc: leave\n"
                        "::MENU\nContents\nQuit\nStarting\nSettings\n"
                        "::MENU\nSettings\nBack\nColours\nStarting\n"
                        "::SCREEN\nStarting\nFirst line.\nSecond\tline.\n"
                        "::SCREEN\nColours\nOne line.\n"
                        "::SCREEN\nStarting\nA duplicate.\n"
                        "::SCREEN\nUnlisted\nNamed by no item.\n"
                        "::END\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    Headless::ClearRefreshes();
    Headless::ClearConsole();
    static const std::string path = Fuzz_WriteFile(
        "index.hlp", reinterpret_cast<const uint8_t*>(HelpFile), sizeof HelpFile - 1);
    Fuzz_WriteFile("index.cks", data, size);
    std::strncpy(HelpState.helpPath, path.c_str(), sizeof HelpState.helpPath - 1);
    if (Help_Load(HelpState.helpPath) == 0) {
        for (HelpScreen* s = HelpState.screenHead; s != nullptr; s = s->next) {
            Help_ReadScreenLines(s);
            Help_FreeScreenLines(s);
        }
        HelpState.loaded = 1;
        Help_Free();
    }
    return 0;
}
