#include "ui/msg.h"

std::string Msg_Format(const char* format, const MsgArg* args, int count) {
    (void)args;
    (void)count;
    std::string out = format == nullptr ? "" : format;
    if (out.size() > 255) out.resize(255);
    return out;
}
