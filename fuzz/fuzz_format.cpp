// The message formatter with a format text from the fuzzer and fixed typed
// arguments: whatever the text, the output stays within its 255 characters.
#include "ui/msg.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string format(reinterpret_cast<const char*>(data), size);
    const MsgArg args[] = {Msg_Arg(42), Msg_Arg("help.hlp"), Msg_Arg(-7L), Msg_Arg(3u),
                           Msg_Arg('x')};
    for (int count = 0; count <= 5; count += 5) {
        std::string out = Msg_Format(format.c_str(), args, count);
        if (out.size() > 255) std::abort();
    }
    return 0;
}
