// The help loader with its screen index, then a walk and a named screen, over
// a help file and an index from the fuzzer's bytes (split at the first line
// "@@INDEX@@"). Every dialog is answered, so every run ends.
#include "help/help.h"
#include "platform/headless/headless.h"
#include "support.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view Split = "\n@@INDEX@@\n";

void RunViewer(const std::string& path) {
    Headless::PushKey(13, 28); // past the intro page
    Headless::PushKey(0, 80);  // Down, Enter: into the first item
    Headless::PushKey(13, 28);
    Help_Run(path.c_str(), 0);
    Help_RunTopic("Colours", path.c_str());
    Help_Free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    Headless::ClearRefreshes();
    Headless::ClearConsole();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t cut = all.find(Split);
    std::string_view help = all.substr(0, cut);
    std::string_view index =
        cut == std::string_view::npos ? std::string_view() : all.substr(cut + Split.size());
    std::string path =
        Fuzz_WriteFile("tavrino.hlp", reinterpret_cast<const uint8_t*>(help.data()), help.size());
    if (cut != std::string_view::npos) {
        Fuzz_WriteFile("tavrino.cks", reinterpret_cast<const uint8_t*>(index.data()), index.size());
    } else {
        std::remove((Fuzz_Dir() + "/tavrino.cks").c_str());
    }
    RunViewer(path);
    return 0;
}
