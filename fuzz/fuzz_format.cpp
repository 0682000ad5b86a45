// The message formatter with a format text from the fuzzer and fixed typed
// arguments: whatever the text, the output stays within its 255 characters
// (a byte that continues a UTF-8 sequence starts none) and four bytes each.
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
        size_t characters = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            bool continues = (static_cast<unsigned char>(out[i]) & 0xC0) == 0x80 && i > 0;
            if (!continues) ++characters;
        }
        if (characters > 255 || out.size() > 4 * 255) std::abort();
    }
    return 0;
}
