// The language loader over a file of the fuzzer's bytes.
#include "lang/lang.h"
#include "platform/headless/headless.h"
#include "support.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Headless::Reset();
    std::string path = Fuzz_WriteFile("fuzz.ost", data, size);
    char section[] = "Tavrino";
    Lang_Load(path.c_str(), section);
    Headless::ClearConsole();
    return 0;
}
