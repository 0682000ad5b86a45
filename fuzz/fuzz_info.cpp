// The info reader on bytes from the fuzzer: undone as gzip when they are one,
// read as the nodes of a manual, checked, made into a help file, and that
// file loaded and every page of it read, as a manual is opened.
#include "base/diag.h"
#include "help/help.h"
#include "help/info.h"
#include "help/infocheck.h"
#include "help/infohelp.h"
#include "support.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    std::string bytes(reinterpret_cast<const char*>(data), size), text, why;
    if (!Info_Decompress(bytes, &text, &why)) text = bytes;
    Info_LooksLike(text);
    InfoManual manual;
    Info_ParseFile(text, 0, &manual);
    Info_Finish(&manual);
    for (const InfoNode& node : manual.nodes) Info_NodeText(manual, node);
    DiagList diag;
    InfoCheck_Manual(manual, &diag);
    std::string made = InfoHelp_Make(manual, "fuzz", InfoHelpTexts{});
    std::string path =
        Fuzz_WriteFile("info.hlp", reinterpret_cast<const uint8_t*>(made.data()), made.size());
    std::strncpy(HelpState.helpPath, path.c_str(), sizeof HelpState.helpPath - 1);
    HelpState.madeFromInfo = true;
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
