// Language selection: config.dez and a language file from the fuzzer, split at
// a line "@@LANG@@", with the bundled english.ost beside them as the fallback.
// Line 6 of the seeds names the fuzzed file ("fuzzlang"); the other names the
// fuzzer writes there find no file or the fallback.
#include "base/path.h"
#include "base/str.h"
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    Headless::Reset();
    Headless::SetEndlessKeys(true);
    // The search list starts with the working directory; a config.dez there
    // would be found before the fuzzed one. (A chdir would break the relative
    // corpus paths libFuzzer reads later.)
    if (Plat_Exists("config.dez"))
        std::fprintf(stderr,
                     "fuzz_select: config.dez in the working directory hides the fuzzed one\n");
    Fuzz_WriteText("english.ost", Fuzz_SourceFile("data/english.ost"));
    unsetenv("KORAM");
    std::string argv0 = Fuzz_Dir() + "/tavrino";
    Path_Init(argv0.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view language;
    std::string_view config = Fuzz_Split(all, "@@LANG@@", &language);
    Fuzz_WriteText("config.dez", config);
    Fuzz_WriteText("fuzzlang.ost", language);
    // The fallback always loads, so the selection always comes back.
    if (Lang_Select("Tavrino") != 0) std::abort();
    if (Lang_Text(LangTable::Errors, 1) == nullptr) std::abort();
    Headless::ClearConsole();
    return 0;
}
