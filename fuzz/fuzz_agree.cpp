// The readers of each format agree on any input: the bytes before a line
// "@@LANG@@" are a help file, those after it a language file (see
// tests/guard/agree.h for what must agree). A disagreement aborts with what
// differs.
#include "guard/agree.h"
#include "support.h"

#include "platform/headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Expect(const std::string& problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "fuzz_agree: %s\n", problem.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_StartViewer();
    Headless::ClearRefreshes();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view lang;
    bool withLang = false;
    std::string_view help = Fuzz_Split(all, "@@LANG@@", &lang, &withLang);
    uint32_t seed = 0;
    for (unsigned char c : help.substr(0, 16)) seed = seed * 31 + c;
    Expect(Agree_Help(Fuzz_Dir(), help, seed));
    if (withLang) Expect(Agree_Lang(Fuzz_Dir(), lang));
    Headless::ClearConsole();
    return 0;
}
