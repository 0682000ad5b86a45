// The menu walk and the pager over the bundled manual, driven by the fuzzer's
// keys (one byte per key, Fuzz_PushKeys); the queue answers Esc once they run
// out. The manual is loaded through its index after the first run, as on every
// start but the first.
#include "help/help.h"
#include "platform/headless/headless.h"
#include "support.h"

#include <cstdlib>

namespace {

const std::string& ManualPath() {
    static const std::string path = [] {
        std::string p = Fuzz_WriteText("tavrino.hlp", Fuzz_SourceFile("data/tavrino.hlp"));
        Fuzz_Remove("tavrino.cks");
        // The first load writes the index; Esc at the intro page ends it.
        Help_Run(p.c_str(), 0);
        Help_Free();
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    const std::string& path = ManualPath();
    Headless::ClearRefreshes();
    Headless::ClearConsole();
    Fuzz_PushKeys(std::string_view(reinterpret_cast<const char*>(data), size));
    if (Help_Run(path.c_str(), 0) != 0) std::abort(); // the manual always loads
    Help_Free();
    Fuzz_DrainKeys();
    Headless::ClearRefreshes();
    return 0;
}
